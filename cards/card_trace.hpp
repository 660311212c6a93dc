// A card as the reader took it: the line as punched, which card format read
// it, and for each field its columns and characters. The annotated listing
// and the deck check work from these traces.
#pragma once

#include <string>
#include <vector>

#include "cards/card_formats.hpp"

namespace deckgeom {

struct FieldTrace {
  int first_column = 0;  // from 1
  int last_column = 0;   // the field's last column (before a comma cut it short: the comma's column)
  std::string text;      // the field's characters, blank padded to its width (up to a comma)
  bool comma = false;    // a comma ended the field early
};

struct CardTrace {
  long line = 0;                       // line number in the card file, from 1
  std::string text;                    // the card as punched (without its line end)
  const CardFormat* format = nullptr;  // none for a card passed over after a problem error
  std::vector<FieldTrace> fields;      // one per field of the format's layout
};

// Told of every card the reader reads.
class CardWatcher {
 public:
  virtual ~CardWatcher() = default;
  virtual void card_read(const CardTrace& card) = 0;
};

}  // namespace deckgeom
