// The conversions that write a deck rather than run one: a card deck into
// its named form (TOML) and back, and the alignment cards of a problem from
// the road designer's LandXML.
//
//   deckgeom --to-toml CARD_FILE [OUT]
//   deckgeom --to-cards TOML_FILE [OUT]
//   deckgeom --alignment-from-landxml FILE [--alignment NAME] --from STATION --to STATION [--ref STATION] [OUT]
//
// OUT left out (or "-") is standard output. A file OUT is written whole or
// not at all, and never over its input or over a card deck.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/platform.hpp"
#include "errors/error_numbers.hpp"

namespace deckgeom {

// True when the command line asks for a conversion (its first word is one
// of the three options above).
bool is_conversion(const std::vector<std::string>& args);

// Runs the conversion the command line asks for; its exit status. A usage
// error is said on standard error with the pointer to the help (status 2).
ExitStatus run_conversion(Platform& platform, const std::vector<std::string>& args);

// The --help lines of the conversions.
std::string conversion_usage_lines();

}  // namespace deckgeom
