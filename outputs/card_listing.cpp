#include "outputs/card_listing.hpp"

#include <cstdio>

#include "cards/card_formats.hpp"
#include "cards/fatal_error.hpp"
#include "outputs/card_fields.hpp"

namespace deckgeom {
namespace {

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string columns_text(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

void CardListing::card_read(const CardTrace& card) {
  char number[16];
  std::snprintf(number, sizeof number, "%6ld", card.line);
  text_.assign(number);
  text_ += " |" + plain_characters(card.text) + "\n";
  if (card.format == nullptr) {
    text_ += "       |   passed over after a problem error\n";
    sink_.write(text_);
    return;
  }
  text_ += "       |   " + std::string(card.format->name) + "\n";
  for (const ShownField& field : shown_fields(card)) {
    // A text of several words is one row, left out when blank; of a
    // repeated number (the skip flags) only those punched.
    if ((field.whole_text || field.repeated) && field.blank) continue;
    text_ += "       |   " + padded(columns_text(field.first_column, field.last_column), 8) + padded(field.name, 24) +
             field.value + "\n";
  }
  sink_.write(text_);
}

}  // namespace deckgeom
