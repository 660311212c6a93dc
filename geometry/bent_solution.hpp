// The bent solution of a span: every longitudinal line (girder, beam or edge
// line) located on the span's back bent and ahead bent, lines that depend on
// the bents given their plan form for this span (a chord, a circle, a parallel
// through a bent point), taper spirals re-anchored at the back bent, and each
// line's length between its two bent points. Feet and radians.
#pragma once

#include "alignment/alignment_model.hpp"
#include "tables/span_state.hpp"

namespace deckgeom {

// Solves every line 1..num_lines of the span tables on the bents in TLINE
// entries 21 (back) and 22 (ahead), a line's reference line before the line:
// writes line_span_state, the span kind (form.kind), line_solved,
// line_length, line_back and line_ahead, the plan form of the lines this span
// fixes and the back-bent anchor of taper spirals. Throws ProblemError: 8 for
// a line that refers to a line which itself refers to another, or a parallel
// (PAR, PIA, PIB) whose reference line is not straight in this span; 10 for
// an RLG line met with a negative C column (RLG rule) on the back bent, or on
// the ahead bent when the back bent's rule is greater than 0; 15 when a bent
// misses a line or a point cannot be located; 16 for inconsistent tables.
void solve_bents(const AlignmentModel& model, SpanState& span);

}  // namespace deckgeom
