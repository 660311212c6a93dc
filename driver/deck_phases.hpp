// The phases of a real run, holding the problem data that lives from one
// problem to the next (the alignment model, the span tables, the points kept
// for distances to the previous line).
#pragma once

#include "driver/phases.hpp"

namespace deckgeom {

class DeckPhases : public Phases {
 public:
  void alignment(ProblemContext& problem) override;
  void span(ProblemContext& problem) override;
};

}  // namespace deckgeom
