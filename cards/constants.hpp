// The angle constants used by every angle computation of a problem, and the
// keyword words that cards are compared against. The angle constants are the
// values our reports have always been computed with: PI and HALFPI sit two
// units in the last place above the doubles nearest pi and pi/2, DEG2RAD one
// unit above the double nearest pi/180. Changing them changes printed digits.
#pragma once

#include "cards/word.hpp"

namespace deckgeom {

inline constexpr double PI = 3.141592653589794;
inline constexpr double HALFPI = 1.570796326794897;
inline constexpr double DEG2RAD = 0.0174532925199433;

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
