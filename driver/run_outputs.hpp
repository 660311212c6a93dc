// The outputs beside the report that a run was asked for, open for writing,
// with the tally of its problems: told of the run's events by the phases
// (through observer()) and the card reader (through card_watcher()), then
// finished.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cards/card_trace.hpp"
#include "driver/deck_phases.hpp"
#include "driver/output_table.hpp"
#include "driver/progress.hpp"
#include "outputs/output_events.hpp"

namespace deckgeom {

// Counts the problems of a run and those that ended with an error line.
class ProblemTally : public Output {
 public:
  void problem_done(const ProblemDone& event) override {
    ++problems;
    if (event.failure != nullptr) ++failed;
  }
  int problems = 0;
  int failed = 0;
};

class RunOutputs {
 public:
  // Opens the outputs of `requests`; failures throw FileError. The events
  // carry the problem data of `phases`.
  // `progress`, when given, is told of the events too and of each output
  // being finished.
  RunOutputs(const DeckPhases& phases, std::span<const OutputRequest> requests, const OutputOpening& opening,
             ProgressMeter* progress = nullptr)
      : events_(phases.alignment_model(), phases.span_state()),
        opened_(open_outputs(requests, opening)),
        progress_(progress) {
    events_.add(tally_);
    if (progress_ != nullptr) events_.add(*progress_);
    for (OpenedOutput& o : opened_) events_.add(*o.output);
    for (const OutputRequest& r : requests) {
      labels_.push_back("finishing " + std::string(r.row->flag) + (r.value.empty() ? "" : " " + r.value));
    }
  }

  RunObserver& observer() { return events_; }
  CardWatcher* card_watcher() { return events_.card_watcher(); }
  // The run stopped before the end of its deck.
  void run_stopped(const RunStopped& stop) { events_.run_stopped(stop); }
  // Completes every output file; write errors throw FileError.
  void finish() {
    // The tally and the meter have nothing to finish: the outputs, in the
    // order added, each said on the progress line first.
    for (std::size_t k = 0; k < opened_.size(); ++k) {
      if (progress_ != nullptr) progress_->stage(labels_[k]);
      opened_[k].output->finish();
    }
  }
  const ProblemTally& tally() const { return tally_; }

 private:
  ProblemTally tally_;
  OutputEvents events_;
  std::vector<OpenedOutput> opened_;
  ProgressMeter* progress_;
  std::vector<std::string> labels_;  // "finishing --csv points.csv" for each of opened_
};

}  // namespace deckgeom
