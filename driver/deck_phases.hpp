// The phases of a real run, holding the problem data that lives from one
// problem to the next (the alignment model, the span tables, the points kept
// for distances to the previous line).
#pragma once

#include "alignment/alignment_model.hpp"
#include "driver/phases.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

class DeckPhases : public Phases {
 public:
  void alignment(ProblemContext& problem) override;
  void span(ProblemContext& problem) override;

  // The problem data as the phases left it, for the outputs that draw it.
  const AlignmentModel& alignment_model() const { return alignment_model_; }
  const SpanState& span_state() const { return span_state_; }

 private:
  AlignmentModel alignment_model_;  // overwritten by each problem's alignment cards
  SpanState span_state_;            // lines, bents and span header of the problem's span phase
};

}  // namespace deckgeom
