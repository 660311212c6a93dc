// The values of a deck as the plain-words cause of a problem error shows
// them to a designer: lengths and stations to the report's four decimals,
// card words in quotes as punched, angles as degrees-minutes-seconds.
#pragma once

#include <string>
#include <string_view>

#include "cards/printable.hpp"
#include "cards/word.hpp"

namespace deckgeom {

// A length or station in feet (or any card value) to `decimals` places; a
// value too large for that shows in exponent form, one that is no finite
// number as "not a number" or "infinite".
std::string fixed(double value, int decimals = 4);

// A card word in double quotes without its trailing blanks ("XYZ"); a blank
// word shows as one quoted blank (" ").
std::string quoted(const Word& word);

// An angle punched as degrees, minutes and seconds, each field as the report
// echoes it (whole degrees and minutes, seconds to two places): 5-30-00.00.
std::string dms_text(double degrees, double minutes, double seconds);

}  // namespace deckgeom
