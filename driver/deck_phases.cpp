/*
 * Passes the members that outlive a problem to each phase, so the span phase works with the
 * alignment last read.
 */
#include "driver/deck_phases.hpp"

#include "alignment/alignment_phase.hpp"
#include "span/span_phase.hpp"

namespace deckgeom {

void DeckPhases::alignment(ProblemContext& problem) { read_alignment(problem, alignment_model_); }

void DeckPhases::span(ProblemContext& problem) {
  SpanContext ctx{alignment_model_, span_state_};
  run_span_phase(problem, ctx);
}

}  // namespace deckgeom
