// The finished elevation of the deck surface at a station and an offset: the
// profile grade elevation at the station, changed across the roadway by the
// crown (level, parabolic) or by the lanes with their cross slopes
// (superelevation), with a flag for points outside the cross-section.
// Stations, offsets and elevations in feet, slopes in feet per foot.
#pragma once

#include "alignment/alignment_model.hpp"

namespace deckgeom {

inline constexpr char kInsideCrossSection = ' ';
inline constexpr char kOutsideCrossSection = '*';

struct DeckElevation {
  double elev = 0.0;                     // finished elevation, ft
  char elev_flag = kInsideCrossSection;  // '*' outside the cross-section
};

// Elevation at station_ft and offset_ft (offset signed as locate_point gives
// it). With lanes it writes the lane group in use into model.crown (two
// groups only) and, with a superelevation table, the current lane_slope and
// lane_rise of that group's lanes into model.superelevation. Errors 17, 13.
DeckElevation elevation_at(AlignmentModel& model, double station_ft, double offset_ft);

}  // namespace deckgeom
