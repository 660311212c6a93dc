// Where one of the span's bents (its supports) crosses the survey line.
#pragma once

namespace deckgeom {

// A bent's crossing with the survey line.
struct BentCrossing {
  double bent_sta = 0.0;         // ft
  double bent_skew = 0.0;        // bent direction minus the radial direction there, rad
  double bent_slope_norm = 0.0;  // sqrt(A² + 1) of the bent line
};

}  // namespace deckgeom
