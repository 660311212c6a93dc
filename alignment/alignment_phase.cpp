/*
 * Reads the cards in deck order into one shared model; the superelevation step runs only when the
 * crown step returns true, which it does for lanes.
 */
#include "alignment/alignment_phase.hpp"

#include "alignment/crown_lanes.hpp"
#include "alignment/horizontal_curves.hpp"
#include "alignment/location.hpp"
#include "alignment/superelevation.hpp"
#include "alignment/vertical_profile.hpp"

namespace deckgeom {

void read_alignment(ProblemContext& problem, AlignmentModel& model) {
  read_location(problem, model);
  read_horizontal_curves(problem, model);
  read_vertical_profile(problem, model);
  if (read_crown_and_lanes(problem, model)) read_superelevation(problem, model);
}

}  // namespace deckgeom
