/*
 * Shows a card field as the value it was read as, converting its text again by the kind of its
 * layout item; any kind but a and i is taken as a real.
 */
#include "cards/field_value.hpp"

#include <charconv>

#include "cards/card_reader.hpp"
#include "cards/fatal_error.hpp"

namespace deckgeom {

std::string field_value_text(const EditItem& item, const FieldTrace& field) {
  if (item.kind == EditKind::a) return "\"" + plain_characters(field.text) + "\"";
  if (item.kind == EditKind::i) {
    const auto v = convert_integer_field(field.text);
    return v ? std::to_string(*v) : "not a number";
  }
  const auto v = convert_real_field(field.text, item.d);
  if (!v) return "not a number";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, *v);
  return std::string(buffer, result.ptr);
}

}  // namespace deckgeom
