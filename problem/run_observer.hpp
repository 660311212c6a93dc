// What a run tells the outputs beside the report (point files, XML, plan
// drawings, the plain-words error lines) while it runs: each problem's
// alignment once read, the heading of each span as it begins, every computed
// row, the end of each span, and the end of each problem, with the error that
// ended it if any. The report itself does not depend on it.
#pragma once

#include <string>

#include "cards/word.hpp"
#include "problem/result_record.hpp"
#include "problem/span_heading.hpp"
#include "problem/title_state.hpp"

namespace deckgeom {

// The error that ended a problem, with what is known of its cause.
struct ProblemFailure {
  Word problem_no;
  int error_no = 0;
  long card_line = 0;  // line number in the card file of the card at fault (often the last card read)
  std::string cause;   // the cause in plain words; empty when none was given
  int column = 0;      // first column of the field at fault on that card, from 1; 0: the card as a whole
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A problem whose alignment cards are all read: the alignment model now
  // holds its survey line and profile, unchanged until its spans are done.
  virtual void alignment_read(const TitleState&) {}
  // A span (or coordinate request) whose header has just been read, before
  // any of its rows.
  virtual void span_begins(const SpanHeading&) {}
  // A computed row, just before the report prints it.
  virtual void row(const ResultRecord&) {}
  // A span (or coordinate request) whose rows are all computed.
  virtual void span_done() {}
  // The end of a problem: failure is null when it ran to its end.
  virtual void problem_done(const Word& problem_no, const ProblemFailure* failure) {
    (void)problem_no;
    (void)failure;
  }
};

// The observer of a run with no outputs beside the report.
RunObserver& no_observer();

}  // namespace deckgeom
