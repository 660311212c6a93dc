// The alignment phase of a problem: the six alignment cards read in their
// fixed order (location, horizontal curves, the two vertical profile cards,
// crown and lanes, and for lanes the superelevation cards), each echoed in
// the report as soon as its code is accepted, reduced into the alignment model.
#pragma once

#include "alignment/alignment_model.hpp"
#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {

// Reads the problem's alignment cards into `model`, which keeps what this
// problem does not set. Throws ProblemError (2 to 7, 16) at the first failing
// check, after the echoes of the cards read so far.
void read_alignment(ProblemContext& problem, AlignmentModel& model);

}  // namespace deckgeom
