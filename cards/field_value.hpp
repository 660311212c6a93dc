// The value a traced card field was read as, in words a designer checks a
// punched card against: a word in quotes, an integer, a number in its
// shortest exact decimal form with the card's implied decimals applied. The
// annotated listing and the page of the run both show fields this way.
#pragma once

#include <string>

#include "cards/card_trace.hpp"
#include "cards/edit_layout.hpp"

namespace deckgeom {

// The value of `field`, read with the layout item `item` ("\"SKEW\"", "12",
// "0.0005", or "not a number").
std::string field_value_text(const EditItem& item, const FieldTrace& field);

}  // namespace deckgeom
