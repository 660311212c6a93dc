// A number written with the fewest digits that read back as the same double,
// character for character as std::to_chars(out, end, value) writes it. Most
// numbers of a drawing are printed values, with four decimals at most; those
// take a quick exact path, and every other number goes to std::to_chars.
#pragma once

namespace deckgeom {

// Room that shortest_text needs at `out`.
inline constexpr int kShortestTextRoom = 32;

// Writes `value` (finite) at out; returns the end of the text.
char* shortest_text(char* out, double value);

}  // namespace deckgeom
