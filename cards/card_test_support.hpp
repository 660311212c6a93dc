// Test helpers for card decks: a card punched field by field, as a designer
// fills in a coding form column by column, and a deck of such cards as the
// text of a card file, one card a line.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace deckgeom::testing {

// A card: column 1 holds the code; at(col, text) punches text from column col.
class Card {
 public:
  explicit Card(std::string code) : text_(std::move(code)) {}
  Card& at(std::size_t column, const std::string& text) {
    if (text_.size() < column - 1 + text.size()) text_.resize(column - 1 + text.size(), ' ');
    text_.replace(column - 1, text.size(), text);
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// The text of a card file holding `cards` in order, each ended by a line feed.
inline std::string deck(const std::vector<Card>& cards) {
  std::string text;
  for (const Card& c : cards) text += c.str() + "\n";
  return text;
}

}  // namespace deckgeom::testing
