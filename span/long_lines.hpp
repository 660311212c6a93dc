// The longitudinal lines of a span (beam and girder lines, edge lines,
// chords): the line cards "7" up to their END card, echoed on the
// LONGITUDINAL LINES page, each line prepared in plan and then resolved
// against the lines it refers to. One set serves every span that follows it
// until a span header asks for a new set.
#pragma once

#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"
#include "geometry/span_point.hpp"
#include "span/span_context.hpp"

namespace deckgeom {

// Entry to the span phase of a problem, before its first set of lines: the
// problem's first span is next, and side_segs records whether the alignment
// is its main segment alone (1) or has a back or ahead segment (2).
void start_span_phase(SpanContext& ctx);

// Reads, echoes, prepares and resolves one set of longitudinal lines into
// ctx.span (lines 1 to num_lines; later entries are left as they were).
// Throws ProblemError 8 for bad line data and 16 for an internal
// inconsistency, after the rows of the cards read so far.
void read_lines(ProblemContext& problem, SpanContext& ctx);

}  // namespace deckgeom
