// The summary of the run on its page: the counts of problems, spans,
// coordinate requests, points and problems that ended in an error, and the
// table of contents, a line per problem with a link to each of its spans.
// Both are only known at the end of the run; what is kept for them is a few
// dozen bytes per span.
#pragma once

#include <string>

namespace deckgeom {

// The problem whose section of the page is open, for its line of the contents.
struct HtmlOpenProblem {
  std::string anchor;        // "p3"
  std::string label;         // "Problem 0201 &#8212; SR 47 ...", escaped
  int error_no = 0;          // the error that ended it; 0 when none
  bool stopped_run = false;  // its error stopped the run (a card it could not read)
  int spans = 0;             // spans and coordinate requests written
  std::string links;         // a link to each of them by its identifier
};

// How the run ended, as the summary says it.
struct HtmlRunEnd {
  bool stopped = false;          // a card it could not read stopped the run
  bool stopped_problem = false;  // ... while a problem was being run
};

class HtmlSummary {
 public:
  void span_written(bool coordinate_request, long points);
  void problem_failed() { ++failed_; }
  // The problem's line of the contents; it is counted.
  void problem_closed(const HtmlOpenProblem& problem);
  // The summary section, with the contents.
  std::string html(HtmlRunEnd end) const;

 private:
  std::string contents_;
  int problems_ = 0;
  int failed_ = 0;
  int spans_ = 0;
  int coordinate_requests_ = 0;
  long points_ = 0;
};

}  // namespace deckgeom
