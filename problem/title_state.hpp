// The title cards of the problem being run: the card and program codes, the
// problem number and the words of the title, as the driver last read them.
#pragma once

#include <array>
#include <string>

#include "cards/word.hpp"

namespace deckgeom {

struct TitleState {
  Word card_code;                    // column 1 of the last card read by the driver
  Word program_code;                 // columns 2-4 of the last first title card
  Word problem_no;                   // columns 5-8 of the last first title card
  std::array<Word, 20> title_words;  // title text

  // The title's words joined, blanks on either side removed.
  std::string title_text() const {
    std::string text;
    for (const Word& w : title_words) text += w.str();
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
};

}  // namespace deckgeom
