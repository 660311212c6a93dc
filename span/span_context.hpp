// The problem data the span phase works on: the alignment model, which the
// span phase only reads, and the span tables it fills. The span phase looks
// lines up in the tables by number and hands the geometry their records.
#pragma once

#include "alignment/alignment_model.hpp"
#include "tables/span_state.hpp"

namespace deckgeom {

struct SpanContext {
  const AlignmentModel& model;
  SpanState& span;
};

}  // namespace deckgeom
