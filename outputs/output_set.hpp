// The outputs a run writes beside its report, asked for on the command line:
// each one is told of every row, span and problem end, in that order.
#pragma once

#include <vector>

#include "problem/run_observer.hpp"

namespace deckgeom {

class OutputSet : public RunObserver {
 public:
  void add(RunObserver& output) { outputs_.push_back(&output); }

  void alignment_read(const TitleState& title) override {
    for (RunObserver* o : outputs_) o->alignment_read(title);
  }
  void span_begins(const SpanHeading& heading) override {
    for (RunObserver* o : outputs_) o->span_begins(heading);
  }
  void row(const ResultRecord& rec) override {
    for (RunObserver* o : outputs_) o->row(rec);
  }
  void span_done() override {
    for (RunObserver* o : outputs_) o->span_done();
  }
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override {
    for (RunObserver* o : outputs_) o->problem_done(problem_no, failure);
  }

 private:
  std::vector<RunObserver*> outputs_;
};

}  // namespace deckgeom
