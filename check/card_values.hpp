// The values of a card's fields as the program reads them, for the deck
// check's rules: a number, a blank, a word.
#pragma once

#include <optional>
#include <string>

#include "cards/card_trace.hpp"

namespace deckgeom {

// The value field i of the card was read as; nullopt for a text field or
// characters that are no number.
std::optional<double> field_number(const CardTrace& card, std::size_t i);

// The value, a blank or unreadable field reading 0.
double field_value(const CardTrace& card, std::size_t i);

bool field_blank(const CardTrace& card, std::size_t i);

// The field's characters without the blanks after them.
std::string field_word(const CardTrace& card, std::size_t i);

// A number's characters without the blanks among and around them.
std::string packed_text(const std::string& text);

// Column where field i begins; 1 when the card has no such field.
int field_column(const CardTrace& card, std::size_t i);

// A short form of a number for messages: "%.4g".
std::string short_number(double v);

}  // namespace deckgeom
