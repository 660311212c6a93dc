// The walk of a card deck: which card each line of the card file is, found
// the way the program reads the deck. The card that comes next depends on
// values already read: the continuation word of a title, the crown kind
// (lanes call for superelevation cards, a level or parabolic crown does
// not), the superelevation words STAR and FINI, the END of a line set, the
// SPAN or COOR request and its count of T-line or point cards, a PTPT COOR
// T-line (its second point on a card of its own), LAST and YES. A card the
// program would refuse (a wrong card code, a keyword it does not know, a
// field that is not a number) ends the problem there, as in a run: the cards
// up to the next problem's first title card are passed over and walked as
// cards "as punched". A problem that fails for a reason of its geometry is
// walked on as if it did not fail; the program passes over those cards and
// reads only their column 1, which every form of the deck keeps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cards/card_formats.hpp"
#include "cards/card_reader.hpp"
#include "cards/card_trace.hpp"

namespace deckgeom {

enum class WalkKind {
  card,        // a card of a known format (format below)
  as_punched,  // a card kept as its text: refused, or passed over after a refused card
  end_card,    // the "9" card that ends the run
  after_end,   // a line after the end card, never read
};

struct WalkedCard {
  WalkKind kind = WalkKind::card;
  const CardFormat* format = nullptr;  // WalkKind::card: the format that reads it
  bool ahead_bent = false;             // a bent card: the ahead bent (else the back bent)
  int problem = 0;                     // the problem it belongs to, from 0 (-1 after the end card)
  std::string text;                    // the line as punched
  std::optional<CardValues> values;    // WalkKind::card: what the format reads
  CardTrace trace;                     // WalkKind::card: the fields as punched
  // WalkKind::as_punched: why the card is not read as a card of its kind,
  // the card expected there (none when passed over) and the field at fault.
  std::string reason;
  const CardFormat* expected = nullptr;
  int fault_field = -1;
};

// The cards of a card file's text, one per line, as the program reads them.
std::vector<WalkedCard> walk_deck(const std::string& text);

}  // namespace deckgeom
