// The bridge from the phases to the outputs beside the report: the phases
// tell a narrow observer of their progress (problem/run_observer.hpp) and the
// card reader its watcher of each card; this turns both into the events of
// Output, each with its data (the alignment model, the span's lines, the
// row's printed values formatted once), and hands them to every output in the
// order added. It is the one place that reads the phases' tables while the
// run goes.
#pragma once

#include <vector>

#include "alignment/alignment_model.hpp"
#include "cards/card_trace.hpp"
#include "outputs/output.hpp"
#include "problem/run_observer.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

class OutputEvents : public RunObserver, public CardWatcher {
 public:
  // `model` and `span` are the run's alignment model and span tables, which
  // the phases fill.
  OutputEvents(const AlignmentModel& model, const SpanState& span) : model_(model), span_(span) {}

  void add(Output& output) {
    outputs_.push_back(&output);
    if (output.reads_cards()) card_readers_.push_back(&output);
  }

  // The watcher for the card reader: none when no output reads cards.
  CardWatcher* card_watcher() { return card_readers_.empty() ? nullptr : this; }

  void alignment_read(const TitleState& title) override {
    const AlignmentRead event{title, model_};
    for (Output* o : outputs_) o->alignment_read(event);
  }
  void span_begins(const SpanHeading& heading) override {
    for (Output* o : outputs_) o->span_begins(heading);
  }
  void row(const ResultRecord& rec) override {
    const RowEvent event(rec, lines(), printed_);
    for (Output* o : outputs_) o->row(event);
  }
  void span_done() override {
    const SpanDone event{lines()};
    for (Output* o : outputs_) o->span_done(event);
  }
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override {
    const ProblemDone event{problem_no, failure};
    for (Output* o : outputs_) o->problem_done(event);
  }
  void card_read(const CardTrace& card) override {
    for (Output* o : card_readers_) o->card_read(card);
  }
  void run_stopped(const RunStopped& stop) {
    for (Output* o : outputs_) o->run_stopped(stop);
  }
  // Finishes every output in the order added; the first write error stops it.
  void finish() {
    for (Output* o : outputs_) o->finish();
  }

 private:
  SpanLines lines() const { return SpanLines{span_.lines, span_.tlines}; }

  const AlignmentModel& model_;
  const SpanState& span_;
  std::vector<Output*> outputs_;
  std::vector<Output*> card_readers_;  // those of outputs_ that read cards
  PrintedPoint printed_;               // the row's printed values, their room kept
};

}  // namespace deckgeom
