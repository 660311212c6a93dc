// The finished elevation of the deck surface at a station and an offset: the
// profile grade elevation at the station, changed across the roadway by the
// crown (level, parabolic) or by the lanes with their cross slopes
// (superelevation), with a flag for points outside the cross-section.
// Stations, offsets and elevations in feet, slopes in feet per foot.
#pragma once

#include <array>
#include <optional>

#include "alignment/alignment_model.hpp"

namespace deckgeom {

// A group of three lanes side by side: the inside group (lanes 1-3, from
// lane edge 1) or the outside group (lanes 4-6, from lane edge 5).
struct LaneGroup {
  int first_lane = 1;
  int last_lane = 3;
  int first_edge = 1;

  constexpr bool operator==(const LaneGroup&) const = default;
};
inline constexpr LaneGroup kInsideLanes{1, 3, 1};
inline constexpr LaneGroup kOutsideLanes{4, 6, 5};

struct DeckElevation {
  double elev = 0.0;             // finished elevation, ft
  bool outside_section = false;  // beyond the lane edges or the parabola's half-width
  // With lanes: the group the offset falls in, and the cross slope and the
  // rise (lane width times slope) of each of its three lanes at the station,
  // in lane order. Without lanes the inside group and zeros.
  LaneGroup lanes = kInsideLanes;
  std::array<double, 3> lane_slope{};  // ft/ft
  std::array<double, 3> lane_rise{};   // ft
};

// The mark the reports print beside an elevation: '*' for a point outside
// the cross-section, a blank inside it.
inline char section_mark(const DeckElevation& at) { return at.outside_section ? '*' : ' '; }

// The profile grade elevation at station_ft, ft. Error 13 off the profile.
double profile_grade_elevation(const Profile& profile, double station_ft);
// The same without an error: none where profile_grade_elevation fails.
std::optional<double> try_profile_grade_elevation(const Profile& profile, double station_ft);

// Elevation at station_ft and offset_ft (offset signed as locate_point gives
// it). The model is only read: the lane group and the lane slopes in use at
// the point come back in the result. Errors 17, 13.
DeckElevation elevation_at(const AlignmentModel& model, double station_ft, double offset_ft);
// The same without an error: none where elevation_at fails (off the
// alignment, off the profile or the superelevation table, inconsistent
// tables).
std::optional<DeckElevation> try_elevation_at(const AlignmentModel& model, double station_ft, double offset_ft);

}  // namespace deckgeom
