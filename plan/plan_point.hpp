// A point of the plan: X and Y in feet, in the frame of the alignment (origin
// at the centre of the main segment, X east and Y north as the drawings show
// it). Every record that has a position in plan holds one.
#pragma once

namespace deckgeom {

struct PlanPoint {
  double x = 0.0;  // ft
  double y = 0.0;  // ft
};

}  // namespace deckgeom
