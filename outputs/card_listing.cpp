#include "outputs/card_listing.hpp"

#include <cstdio>

#include "cards/field_value.hpp"
#include "cards/fatal_error.hpp"

namespace deckgeom {
namespace {

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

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
  const CardFormat& format = *card.format;
  std::vector<const EditItem*> items;
  for (const EditItem& item : format.layout.items()) {
    if (item.is_field()) items.push_back(&item);
  }
  text_ += "       |   " + std::string(format.name) + "\n";
  std::size_t i = 0;
  for (const CardFieldGroup& group : format.groups) {
    const std::size_t end = std::min(i + static_cast<std::size_t>(group.count), card.fields.size());
    const std::string name = group.heading.empty() ? std::string(group.meaning) : std::string(group.heading);
    if (group.count > 1 && items[i]->kind == EditKind::a) {
      // A text of several words: one row for all of them.
      std::string words;
      for (std::size_t k = i; k < end; ++k) words += card.fields[k].text;
      if (!blank(words)) {
        text_ += "       |   " + padded(columns_text(card.fields[i].first_column, card.fields[end - 1].last_column), 8) +
                 padded(name, 24) + "\"" + plain_characters(words) + "\"\n";
      }
    } else {
      for (std::size_t k = i; k < end; ++k) {
        // Of a repeated number (the skip flags) only those punched.
        if (group.count > 1 && blank(card.fields[k].text)) continue;
        std::string field_name = name;
        if (group.count > 1) field_name += " " + std::to_string(k - i + 1);
        text_ += "       |   " + padded(columns_text(card.fields[k].first_column, card.fields[k].last_column), 8) +
                 padded(field_name, 24) + field_value_text(*items[k], card.fields[k]) + "\n";
      }
    }
    i += static_cast<std::size_t>(group.count);
  }
  sink_.write(text_);
}

}  // namespace deckgeom
