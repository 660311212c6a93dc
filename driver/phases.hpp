// What the problem driver hands a problem's cards to: the alignment phase
// (the roadway alignment cards) and the span phase (lines, spans, bents,
// T-lines and the computed reports). A phase that rejects the problem throws
// ProblemError with the error number printed in the report's error line.
#pragma once

#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {

class Phases {
 public:
  virtual ~Phases() = default;
  // Reads the alignment cards of the problem; throws ProblemError.
  virtual void alignment(ProblemContext& problem) = 0;
  // Reads and reports the problem's spans up to its last; throws ProblemError.
  virtual void span(ProblemContext& problem) = 0;
};

}  // namespace deckgeom
