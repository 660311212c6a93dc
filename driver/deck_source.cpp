/*
 * Opens a deck as a source of card lines, whatever form it is stored in. Standard input and card
 * files are passed through as they are; a TOML deck is read whole, converted, and served from
 * memory.
 */
#include "driver/deck_source.hpp"

#include <optional>

#include "cards/fatal_error.hpp"
#include "named/named_deck.hpp"

namespace deckgeom {

bool is_named_deck(const std::string& name) {
  // The match is exact and needs something before the suffix: neither "A.TOML" nor ".toml" alone
  // is a named deck.
  constexpr std::string_view suffix = ".toml";
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::unique_ptr<LineSource> open_deck(Platform& platform, const std::string& name, NamedDeckSource* source) {
  if (names_standard_stream(name)) return platform.files.open_standard_input();
  if (!is_named_deck(name)) return platform.files.open_cards(name);
  const std::optional<std::string> text = platform.files.read_input(name);
  if (!text) return nullptr;
  CardsFromToml deck = toml_to_cards(*text, name);
  if (!deck.errors.empty()) {
    // Every fault is written before the throw, since the exception carries only one summary line.
    for (const std::string& error : deck.errors) platform.errors.write(error + "\n");
    throw FatalCardError(ExitStatus::conversion, "the deck in named fields " + name + " cannot be turned into cards");
  }
  if (source != nullptr) *source = NamedDeckSource{*text, std::move(deck.card_places)};
  return std::make_unique<StringLineSource>(std::move(deck.cards));
}

}  // namespace deckgeom
