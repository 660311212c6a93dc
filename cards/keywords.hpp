// The keyword words that cards are compared against: card codes and the
// words of the card fields, each compared whole (shorter keywords are blank
// padded to four characters).
#pragma once

#include "cards/word.hpp"

namespace deckgeom {

// Keyword words, compared whole (shorter keywords are blank padded).
namespace kw {
inline constexpr Word one{"1"}, two{"2"}, three{"3"}, four{"4"}, five{"5"}, six{"6"}, seven{"7"}, eight{"8"},
    nine{"9"};
inline constexpr Word star{"*"}, a{"A"}, b{"B"}, c{"C"}, t{"T"};
inline constexpr Word lvl{"LVL"}, par{"PAR"}, crd{"CRD"}, arc{"ARC"}, rlg{"RLG"}, pia{"PIA"}, pib{"PIB"},
    cor{"COR"}, stp{"STP"}, ctp{"CTP"}, cos{"COS"}, end{"END"}, yes{"YES"};
inline constexpr Word cont{"CONT"}, cons{"CONS"}, star_word{"STAR"}, blank{"    "}, fini{"FINI"};
inline constexpr Word span{"SPAN"}, coor{"COOR"}, last{"LAST"}, parl{"PARL"}, skew{"SKEW"}, psta{"PSTA"},
    same{"SAME"}, prev{"PREV"}, angl{"ANGL"}, ptpt{"PTPT"}, dist{"DIST"}, prop{"PROP"}, norm{"NORM"};
inline constexpr Word b02{"B02"};
}  // namespace kw

}  // namespace deckgeom
