// The last point that the span output report measured on a transverse line,
// from which the next line's point on it is measured ("DT TO PP").
#pragma once

#include "plan/plan_point.hpp"

namespace deckgeom {

struct PrevPoint {
  PlanPoint at;  // ft
};

}  // namespace deckgeom
