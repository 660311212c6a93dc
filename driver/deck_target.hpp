// Whether a file a run is about to replace is a card deck. Swapped names
// ("deckgeom sample.rpt sample.cards") or a slip in an output name would
// otherwise replace a deck by a report or a drawing; a deck is known by its
// first card, the title card that opens its first problem.
#pragma once

#include <cstddef>
#include <string>

namespace deckgeom {

// At most this many bytes are read: a title card is 80 columns, and a file
// whose first line runs longer is read no further.
inline constexpr std::size_t deck_first_line_limit = 4096;

// True when `name` is a regular file whose first line reads as a first title
// card ("*" in column 1, "B02" in columns 2-4). Only the first line is read,
// up to deck_first_line_limit bytes. A file that does not exist, cannot be
// read, or is no regular file (a folder, a device, a pipe: nothing is read
// from those) does not read as a deck.
bool reads_as_card_deck(const std::string& name);

}  // namespace deckgeom
