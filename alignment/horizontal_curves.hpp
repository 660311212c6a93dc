// The horizontal curve card: the survey line in plan as up to three
// consecutive segments, each a circular curve (given by its degree of curve,
// arc definition) or a tangent. The main segment runs from the P.C. to the
// P.T. and holds the reference point; the back and ahead segments join it on a
// common tangent. All curves turn the same way (clockwise, X right, Y up).
#pragma once

#include "alignment/alignment_model.hpp"
#include "problem/problem_context.hpp"

namespace deckgeom {

// Radius in feet of a degree of curve given in radians per 100 ft of arc.
double curve_radius_ft(double degree_rad_per_100ft);

// Reads the horizontal curve card, echoes it, and reduces it (with the
// reference angle and distance of the location card) to the segment table.
// Error 3 for a wrong card, P.C. after P.T., a negative degree of curve or a
// degree given for an absent back or ahead segment; error 2 when the
// reference station lies outside the main segment.
void read_horizontal_curves(ProblemContext& problem, AlignmentModel& model);

}  // namespace deckgeom
