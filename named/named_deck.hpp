// The deck in named fields: a card deck written as TOML, every field under
// the name the card-format table gives it, and back.
//
// The shape. A [[problem]] for each problem of the deck, holding its cards in
// deck order as [[problem.card]] tables; each card names its kind and then
// its fields in card order, one a line, a blank field left out:
//
//   [[problem]]
//
//   [[problem.card]]
//   kind = "grade"
//   el_pvi_z_ft = 1045.2
//   gr_z_1_pct = -2.5
//   lvc_1_ft = 400.0
//
// Keywords, titles and remarks are strings ("type = \"ARC\""), numbers are
// numbers, a repeated numeric field (the six cross slopes, the thirty skip
// flags) one array. A card the program refuses or passes over (a problem
// that fails on a card, and the cards after it up to the next problem) is
// kept as its text: kind = "as_punched", text = "...". The "9" card and any
// lines after it, never read, are [end].
//
// Why the cards stay in order rather than grouped into alignment, lines and
// spans: which card comes next is decided by values on the cards before it
// (the crown kind, the STAR and FINI rows, END, the span's count of T-line
// or point cards, a PTPT COOR T-line, LAST and YES), and a deck that breaks
// the rules (the wrong number of T-lines, a refused card) must still come
// back to the very cards it came from. An ordered list of named cards holds
// every deck exactly, reads top to bottom like the deck itself, and a change
// of one field is a one-line diff; the kind of every card is checked against
// the cards before it when the cards are made, so a card out of place is an
// error at its TOML line, not a different deck.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace deckgeom {

struct TomlFromCards {
  std::string toml;
  // "FILE:LINE:COLUMN: warning: ..." for every card text that would not
  // come back as punched in a way that matters: a comma that ends a field
  // early, a number punched in exponent form, a value that the canonical
  // card cannot punch without an exponent, or cannot punch at all.
  std::vector<std::string> warnings;
};

// The named form of the card deck `cards` (the text of a card file, named
// `file_name` in the warnings).
TomlFromCards cards_to_toml(const std::string& cards, std::string_view file_name);

// Where a card of the canonical deck stands in the TOML: the line and column
// of its [[problem.card]] header (or [end]).
struct TomlPlace {
  long line = 0;
  long column = 0;
};

struct CardsFromToml {
  std::string cards;  // the canonical card deck; empty when there are errors
  // "FILE:LINE:COLUMN: error: ..." located at the TOML value at fault, in
  // TOML order.
  std::vector<std::string> errors;
  std::vector<TomlPlace> card_places;  // one per line of `cards`
};

// The canonical card deck of the TOML text `toml` (named `file_name` in the
// errors): every number right-justified in its field with its decimal point
// where the field has room for it, words and remarks from their first
// column, each line ended by a line feed.
CardsFromToml toml_to_cards(const std::string& toml, std::string_view file_name);

// A deck by name as a run read it: its text and where each of its canonical
// cards stands in it, so that a card can be shown as the designer wrote it.
struct NamedDeckSource {
  std::string toml;
  std::vector<TomlPlace> card_places;  // one per canonical card line

  // The TOML lines of the canonical card at `card_line` (from 1): from its
  // table's header up to the next card's; empty when there is none.
  std::string lines_of_card(long card_line) const;
  // The first TOML line of those, from 1; 0 when there is none.
  long first_line_of_card(long card_line) const;
};

}  // namespace deckgeom
