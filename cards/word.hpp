// A word: four characters, blank padded on the right. Card codes, keywords,
// remarks and title text are held as words and always compared whole, so the
// code "1" read from one column is "1" followed by three blanks.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace deckgeom {

struct Word {
  std::array<char, 4> chars{' ', ' ', ' ', ' '};

  Word() = default;
  // The first four characters of text, padded with blanks.
  constexpr Word(std::string_view text) {  // NOLINT: implicit on purpose, words read like keywords
    for (std::size_t i = 0; i < 4; ++i) chars[i] = i < text.size() ? text[i] : ' ';
  }
  constexpr Word(const char* text) : Word(std::string_view(text)) {}  // NOLINT

  static constexpr Word of_char(char c) {
    Word w;
    w.chars[0] = c;
    return w;
  }

  constexpr char operator[](std::size_t i) const { return chars[i]; }
  constexpr bool operator==(const Word&) const = default;
  std::string str() const { return std::string(chars.data(), chars.size()); }
};

}  // namespace deckgeom
