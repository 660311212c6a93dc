// Whether a line of text is the first title card of a problem: the card that
// opens every problem of a deck has "*" in column 1 and the program code
// "B02" in columns 2-4. A file whose first line is such a card is a card
// deck, and a run must never write its report or an output over it.
#pragma once

#include <string_view>

namespace deckgeom {

// True when `line` (one line, without its line end; a CR before it is not
// part of the card) reads as a first title card: read with the first title
// card's own layout, column 1 holds "*" and columns 2-4 hold "B02", exactly
// as the run tests the card that opens a problem.
bool is_title_card(std::string_view line);

}  // namespace deckgeom
