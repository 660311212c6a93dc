// The crown and lane card: the roadway cross-section, i.e. how the deck
// elevation at an offset from the survey line differs from the profile grade
// elevation. Level ("LVL"), a parabolic crown ("PAR"), or lanes: an inside and
// an optional outside group of three lanes, each group turning about a pivot
// offset where the profile grade elevation holds. Offsets in feet.
#pragma once

#include "alignment/alignment_model.hpp"
#include "problem/problem_context.hpp"

namespace deckgeom {

// Derives the widths and pivot parts of the three lanes of one group from its
// first edge e0 (1 or 5), first lane j0 (1 or 4) and pivot offset. Error 6
// when a lane has a negative width.
void build_lane_group(Crown& crown, int e0, int j0, double pivot_ft);

// Reads card "5", echoes it and reduces it. Returns true for a lane crown,
// whose superelevation cards follow; false for a level or parabolic crown.
// Error 6 for a wrong card, a parabolic crown without its drop distance or
// lane edges out of order; error 7 when the inside lanes have no extent.
bool read_crown_and_lanes(ProblemContext& problem, AlignmentModel& model);

}  // namespace deckgeom
