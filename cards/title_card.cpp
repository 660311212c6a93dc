#include "cards/title_card.hpp"

#include <string>

#include "cards/card_formats.hpp"
#include "cards/card_reader.hpp"
#include "cards/keywords.hpp"
#include "cards/line_source.hpp"

namespace deckgeom {

bool is_title_card(std::string_view line) {
  // The line is read as the run reads it, through the card reader and the
  // first title card's layout: its card code is field 0, the program code
  // field 1. Letter fields always convert, so the read cannot fail.
  StringLineSource source{std::string(line)};
  CardReader reader{source, std::string()};
  const auto card = reader.read(card_format(CardKind::first_title).layout, EndOfCards::allowed);
  return card && card->word(0) == kw::star && card->word(1) == kw::b02;
}

}  // namespace deckgeom
