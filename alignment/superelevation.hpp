// The superelevation cards of a lane crown: the cross slope of each of the
// six lanes, either constant along the whole alignment ("CONS") or as a table
// of rows by station ("STAR", intermediate rows, "FINI") between which each
// slope varies linearly. Slopes are punched in inches per foot.
#pragma once

#include "alignment/alignment_model.hpp"
#include "problem/problem_context.hpp"

namespace deckgeom {

// Writes the section heading, then reads, echoes and reduces the
// superelevation cards. Error 7 for any card that breaks the sequence.
void read_superelevation(ProblemContext& problem, AlignmentModel& model);

}  // namespace deckgeom
