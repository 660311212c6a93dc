// The card words inside a result record's printed text: a record holds the
// remarks and the type of its row as the report prints them, four
// characters to a word, and the report layouts print words.
#pragma once

#include <cstddef>
#include <string_view>

#include "cards/word.hpp"

namespace deckgeom {

// The word of the text that starts at character `at`: blank padded where
// the text ends before it, blank when it starts beyond the end.
inline Word word_at(std::string_view text, std::size_t at) {
  return Word(at < text.size() ? text.substr(at, 4) : std::string_view());
}

}  // namespace deckgeom
