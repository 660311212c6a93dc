// The outputs a run writes beside its report, asked for on the command line:
// each one is told of every row, span and problem end, in that order.
#pragma once

#include <vector>

#include "outputs/printed_row_observer.hpp"
#include "problem/run_observer.hpp"

namespace deckgeom {

class OutputSet : public RunObserver {
 public:
  void add(RunObserver& output) { outputs_.push_back({&output, nullptr}); }
  // An output of printed values: told of each row with the printed text,
  // formatted once for all of them.
  void add(PrintedRowObserver& output) {
    outputs_.push_back({&output, &output});
    ++printed_outputs_;
  }

  void alignment_read(const TitleState& title) override {
    for (const Output& o : outputs_) o.observer->alignment_read(title);
  }
  void span_begins(const SpanHeading& heading) override {
    for (const Output& o : outputs_) o.observer->span_begins(heading);
  }
  void row(const ResultRecord& rec) override {
    if (printed_outputs_ > 0) printed_ = printed_point(rec);
    for (const Output& o : outputs_) {
      if (o.printed != nullptr) o.printed->printed_row(rec, printed_);
      else o.observer->row(rec);
    }
  }
  void span_done() override {
    for (const Output& o : outputs_) o.observer->span_done();
  }
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override {
    for (const Output& o : outputs_) o.observer->problem_done(problem_no, failure);
  }

 private:
  struct Output {
    RunObserver* observer;
    PrintedRowObserver* printed;  // the same output when it takes printed values, else null
  };
  std::vector<Output> outputs_;
  int printed_outputs_ = 0;
  PrintedPoint printed_;  // the row's printed values, their room kept
};

}  // namespace deckgeom
