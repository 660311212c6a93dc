// The angle constants used by every angle computation of a problem. They are
// the values our reports have always been computed with: PI and HALFPI sit
// two units in the last place above the doubles nearest pi and pi/2, DEG2RAD
// one unit above the double nearest pi/180. Changing them changes printed
// digits.
#pragma once

namespace deckgeom {

inline constexpr double PI = 3.141592653589794;
inline constexpr double HALFPI = 1.570796326794897;
inline constexpr double DEG2RAD = 0.0174532925199433;

}  // namespace deckgeom
