// A card's fields as a designer checks them against the punched card: every
// field of the card's layout, except that a text punched over several words
// and parts (a remark, a title: "DIAP" "HRAG" "M   " as the layout reads
// them) is one field, whole, over all its columns. The annotated listing and
// the page of the run both show a card's fields this way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cards/card_trace.hpp"

namespace deckgeom {

struct ShownField {
  std::size_t first = 0;  // the first and last field of the layout it holds
  std::size_t last = 0;
  int first_column = 0;  // from 1
  int last_column = 0;
  std::string name;         // "REMARKS", "SKIP 5" for one of a repeated number
  std::string title;        // as a diagnostic names it: "REMARKS of a T-line card"
  std::string value;        // as read: "\"DIAPHRAGM   \"", "12", "0.0005"
  bool whole_text = false;  // a text of several words taken together
  bool repeated = false;    // one of a repeated number (the skip flags)
  bool blank = false;       // nothing punched in its columns
};

// The fields of a card read with a format (none for a card passed over).
std::vector<ShownField> shown_fields(const CardTrace& card);

}  // namespace deckgeom
