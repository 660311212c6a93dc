// The location card: the back and ahead stations that bound the roadway, the
// reference station whose point anchors the plan frame, and the reference
// angle and distance that place that point in X-Y. Also the reduction of a
// card angle in degrees, minutes and seconds to radians.
#pragma once

#include "alignment/alignment_model.hpp"
#include "problem/problem_context.hpp"

namespace deckgeom {

// Radians of an angle punched as degrees, minutes and seconds, each field
// added with its own sign (degrees −5, minutes 30 is −4.5 degrees).
double dms_to_rad(const DmsAngle& angle);

// Reads the location card, echoes it and keeps its values in the model.
// Error 2 when the card is not a location card (nothing echoed).
void read_location(ProblemContext& problem, AlignmentModel& model);

}  // namespace deckgeom
