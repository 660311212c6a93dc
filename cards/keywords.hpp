// The keyword words that cards are compared against: card codes and the
// words of the card fields, each compared whole (shorter keywords are blank
// padded to four characters).
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "cards/word.hpp"

namespace deckgeom {

// Keyword words, compared whole (shorter keywords are blank padded).
namespace kw {
inline constexpr Word one{"1"}, two{"2"}, three{"3"}, four{"4"}, five{"5"}, six{"6"}, seven{"7"}, eight{"8"}, nine{"9"};
inline constexpr Word star{"*"}, a{"A"}, b{"B"}, c{"C"}, t{"T"};
inline constexpr Word lvl{"LVL"}, par{"PAR"}, crd{"CRD"}, arc{"ARC"}, rlg{"RLG"}, pia{"PIA"}, pib{"PIB"}, cor{"COR"},
    stp{"STP"}, ctp{"CTP"}, cos{"COS"}, end{"END"}, yes{"YES"};
inline constexpr Word cont{"CONT"}, cons{"CONS"}, star_word{"STAR"}, blank{"    "}, fini{"FINI"};
inline constexpr Word span{"SPAN"}, coor{"COOR"}, last{"LAST"}, parl{"PARL"}, skew{"SKEW"}, psta{"PSTA"}, same{"SAME"},
    prev{"PREV"}, angl{"ANGL"}, ptpt{"PTPT"}, dist{"DIST"}, prop{"PROP"}, norm{"NORM"};
inline constexpr Word b02{"B02"};
}  // namespace kw

// One keyword of a card field and what it means.
template <class Meaning>
struct KeywordRow {
  Word word;
  Meaning meaning;
};

// A keyword as a card gives it: the word as punched, which the echo and the
// report print, and what it means, none when the word is none of the field's
// keywords (the reader says so when the field is used, with the word).
template <class Meaning>
struct Keyword {
  Word word;
  std::optional<Meaning> meaning;

  bool is(Meaning m) const { return meaning == m; }
};

// Reads the keyword of a field from the field's table of keywords.
template <class Meaning, std::size_t N>
constexpr Keyword<Meaning> parse_keyword(const Word& word, const std::array<KeywordRow<Meaning>, N>& rows) {
  for (const KeywordRow<Meaning>& row : rows) {
    if (row.word == word) return {word, row.meaning};
  }
  return {word, std::nullopt};
}

}  // namespace deckgeom
