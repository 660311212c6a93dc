// The deck a run or a check reads: a card file as punched, or a deck in named
// fields (a TOML file, known by its ".toml" name), which is turned into its
// canonical cards in memory and read as those cards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/line_source.hpp"
#include "named/named_deck.hpp"
#include "driver/platform.hpp"

namespace deckgeom {

// True for the name of a deck in named fields.
bool is_named_deck(const std::string& name);

// The cards of the deck `name` ("-": those on standard input); nullptr when
// the file does not exist. A deck
// in named fields that cannot be turned into cards has each fault said on
// `platform.errors` at its TOML line and column, and throws FatalCardError
// with the status of a card field that does not convert. Read failures
// throw FileError.
// With `source`, a deck in named fields also gives its text and where each
// of its canonical cards stands in it; a card file leaves it empty.
std::unique_ptr<LineSource> open_deck(Platform& platform, const std::string& name, NamedDeckSource* source = nullptr);

}  // namespace deckgeom
