#include "driver/deck_phases.hpp"

namespace deckgeom {

void DeckPhases::alignment(ProblemContext&) {}

void DeckPhases::span(ProblemContext&) {}

}  // namespace deckgeom
