/*
 * Finds a field of a traced card by its index and gives it as a number, text or column. Each
 * lookup by index has an answer for a field the card lacks, so the rules can ask without checking
 * the card's length first.
 */
#include "check/card_values.hpp"

#include <cstdio>

#include "cards/card_reader.hpp"

namespace deckgeom {

std::optional<double> field_number(const CardTrace& card, std::size_t i) {
  std::size_t seen = 0;
  for (const EditItem& item : card.format->layout.items()) {
    if (!item.is_field()) continue;
    // The index counts fields only; other layout items are passed over, so that i matches
    // card.fields.
    if (seen++ != i) continue;
    if (i >= card.fields.size()) return std::nullopt;
    if (item.kind == EditKind::i) {
      if (const auto v = convert_integer_field(card.fields[i].text)) return static_cast<double>(*v);
      return std::nullopt;
    }
    if (item.kind == EditKind::f) return convert_real_field(card.fields[i].text, item.d);
    return std::nullopt;
  }
  return std::nullopt;
}

double field_value(const CardTrace& card, std::size_t i) { return field_number(card, i).value_or(0.0); }

// A field the card does not have counts as blank.
bool field_blank(const CardTrace& card, std::size_t i) {
  return i >= card.fields.size() || card.fields[i].text.find_first_not_of(' ') == std::string::npos;
}

std::string field_word(const CardTrace& card, std::size_t i) {
  if (i >= card.fields.size()) return {};
  std::string text = card.fields[i].text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string packed_text(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

int field_column(const CardTrace& card, std::size_t i) {
  return i < card.fields.size() ? card.fields[i].first_column : 1;
}

// Four significant digits are kept, so 19.456 gives "19.46" and 12346 gives "1.235e+04".
std::string short_number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

}  // namespace deckgeom
