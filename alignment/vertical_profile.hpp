// The vertical profile cards: the profile grade line of the roadway as grade
// lines joined by symmetric parabolic vertical curves centred on the points of
// vertical intersection (PVI). Card "3" gives the PVI stations, card "4" the
// starting elevation, the grades in percent and the vertical curve lengths.
#pragma once

#include "alignment/alignment_model.hpp"
#include "problem/problem_context.hpp"

namespace deckgeom {

// Reads cards "3" and "4", echoes them and reduces them to the profile
// pieces. Error 4 for a wrong card "3"; error 5 for a wrong card "4" or a
// negative vertical curve length.
void read_vertical_profile(ProblemContext& problem, AlignmentModel& model);

}  // namespace deckgeom
