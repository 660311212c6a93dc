// Resolving the longitudinal lines that are given relative to another line
// (RLG, PAR, PIA, PIB) or to the survey line (CRD, ARC) as far as that can be
// done before any bent is known: two sweeps over the set, each in line order.
// A line whose reference is fixed later in the first sweep is fixed in the
// second; what is still open after both is solved per span from the bents.
#pragma once

#include "geometry/span_point.hpp"
#include "span/span_context.hpp"

namespace deckgeom {

// Runs the two sweeps over lines 1 to span.num_lines. Throws ProblemError 8
// for a reference beyond the set, a PAR line whose reference is a taper
// spiral or a circle, or a taper spiral that cannot be placed; 16 for an
// inconsistent table or alignment model.
void resolve_line_references(SpanContext& ctx);

}  // namespace deckgeom
