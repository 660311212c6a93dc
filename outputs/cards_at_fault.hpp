// The cards of the problem being run that can still be at fault, so that
// the page can show the card an error names as it was punched: the
// problem's title and alignment cards, its set of longitudinal lines (a new
// set replaces the old) and the open span's cards (a new span header drops
// those of the span before). At most a few hundred are kept.
#pragma once

#include <map>

#include "cards/card_trace.hpp"

namespace deckgeom {

class CardsAtFault {
 public:
  // Keeps a card read with a format; a first title card begins a problem
  // and drops the cards of the one before.
  void card_read(const CardTrace& card);
  // The problem ended: none of its cards can be at fault any more.
  void clear();
  // The card at a line of the card file; null when it is not kept.
  const CardTrace* at_line(long line) const;

 private:
  std::map<long, CardTrace> cards_;  // by line in the card file
  bool line_set_closed_ = false;     // a span header came after the last line card
};

}  // namespace deckgeom
