// The fixed-point text of a report value: the exact binary value of a double
// rounded to a number of decimals (ties to even), as every Fw.d field prints
// it. A fast path in integer arithmetic serves the values a report holds;
// std::to_chars serves the rest. Both give the same characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace deckgeom {

// The room given for the text: 309 integer digits of the largest double, the
// point and the decimals of any layout.
inline constexpr std::size_t fixed_point_room = 400;

// Writes the digits of `magnitude` (finite, not negative) with `decimals`
// decimals (0 or more) to out, which has fixed_point_room characters; returns
// the end of the text, or nullptr when the text does not fit the room. No
// point is written when decimals is 0.
char* fixed_point_digits(char* out, double magnitude, int decimals);

// The fast path alone: magnitude * 10^decimals rounded exactly to an integer
// (ties to even) in `scaled`, when decimals is 0 to 9 and the result stays
// below 10^18; false otherwise.
bool scaled_fixed_point(double magnitude, int decimals, std::uint64_t& scaled);

}  // namespace deckgeom
