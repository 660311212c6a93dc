// A card as punched, for the page of the run: the card's characters under a
// ruler of column numbers, each field's columns shaded and named (hovering
// shows the field and the value read), the columns at fault outlined, and a
// table of the punched fields with their columns, names and the values the
// program took, as the annotated listing gives them.
#pragma once

#include <string>

#include "cards/card_trace.hpp"

namespace deckgeom {

// Columns at fault on a card, from 1; none when first is 0.
struct FaultColumns {
  int first = 0;
  int last = 0;
};

// HTML elements (a pre and a table) showing the card.
std::string punched_card_html(const CardTrace& card, FaultColumns fault = {});

}  // namespace deckgeom
