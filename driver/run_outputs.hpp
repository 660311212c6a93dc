// The outputs beside the report that a run was asked for, open for writing,
// with the tally of its problems: told of the run's events by the phases
// (through observer()) and the card reader (through card_watcher()), then
// finished.
#pragma once

#include <span>
#include <vector>

#include "cards/card_trace.hpp"
#include "driver/deck_phases.hpp"
#include "driver/output_table.hpp"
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
  RunOutputs(const DeckPhases& phases, std::span<const OutputRequest> requests, const OutputOpening& opening)
      : events_(phases.alignment_model(), phases.span_state()), opened_(open_outputs(requests, opening)) {
    events_.add(tally_);
    for (OpenedOutput& o : opened_) events_.add(*o.output);
  }

  RunObserver& observer() { return events_; }
  CardWatcher* card_watcher() { return events_.card_watcher(); }
  // The run stopped before the end of its deck.
  void run_stopped(const RunStopped& stop) { events_.run_stopped(stop); }
  // Completes every output file; write errors throw FileError.
  void finish() { events_.finish(); }
  const ProblemTally& tally() const { return tally_; }

 private:
  ProblemTally tally_;
  OutputEvents events_;
  std::vector<OpenedOutput> opened_;
};

}  // namespace deckgeom
