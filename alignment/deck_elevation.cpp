#include "alignment/deck_elevation.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "alignment/table_entry.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {

namespace {

// How a failure to give an elevation ends: thrown as the problem's error (the
// throwing forms), or answered with no value (the try_ forms). The cause is
// built only when it is thrown.
struct ThrowFailure {
  template <class Cause>
  [[noreturn]] void operator()(const Cause& cause) const {
    throw cause();
  }
};
struct QuietFailure {
  template <class Cause>
  void operator()(const Cause&) const {}
};

// The interval of a table of stations that serves station s: i from 1 to
// `intervals`, the first whose end station sta(i + 1) lies at or beyond s
// (the first station belongs to interval 1). A station before the table's
// first or beyond its last is error 13; `table` names the table in the
// cause and `first_station` its first station.
template <std::size_t N, class Fail>
std::optional<int> interval_at(const std::array<double, N>& sta, int intervals, double s, const char* table,
                               const char* first_station, const Fail& fail) {
  if (s < entry(sta, 1)) {
    fail([&] {
      return ProblemError(ErrorNo::station_off_profile, "the station " + fixed(s) + " lies before " + table +
                                                            ", which starts at " + first_station +
                                                            fixed(entry(sta, 1)));
    });
    return std::nullopt;
  }
  int i = 1;
  while (s > entry(sta, i + 1)) {
    if (i >= intervals) {
      fail([&] {
        return ProblemError(ErrorNo::station_off_profile, "the station " + fixed(s) + " lies beyond " + table +
                                                              ", which ends at station " + fixed(entry(sta, i + 1)));
      });
      return std::nullopt;
    }
    ++i;
  }
  return i;
}

// The piece that serves s is the one that ends at or beyond it (the first
// station belongs to piece 1).
template <class Fail>
std::optional<double> grade_elevation(const Profile& profile, double s, const Fail& fail) {
  if (profile.profile_pieces < 1 || profile.profile_pieces > static_cast<int>(profile.profile_elev.size())) {
    fail([&] {
      return ProblemError(ErrorNo::internal_check,
                          "internal check failed: a profile of " + std::to_string(profile.profile_pieces) + " pieces");
    });
    return std::nullopt;
  }
  const std::optional<int> piece =
      interval_at(profile.profile_sta, profile.profile_pieces, s, "the profile", "PVI Z, station ", fail);
  if (!piece) return std::nullopt;
  const int i = *piece;
  const double d = s - entry(profile.profile_sta, i);
  return entry(profile.profile_elev, i) + (entry(profile.profile_grade, i) + entry(profile.profile_curv, i) * d) * d;
}

// Lane j of the group in a per-group array of the result (lane order).
double& lane_at(std::array<double, 3>& per_lane, const LaneGroup& group, int j) {
  return entry(per_lane, j - group.first_lane + 1);
}

// The slope and rise of the group's lanes at station s from the
// superelevation table, into the result; returns `rise` plus the group's rise
// from its first edge to its pivot, ft.
template <class Fail>
std::optional<double> table_lane_slopes(const AlignmentModel& model, double s, double rise, DeckElevation& result,
                                        const Fail& fail) {
  const Superelevation& se = model.superelevation;
  const Crown& crown = model.crown;
  if (se.se_intervals < 1 || se.se_intervals > static_cast<int>(se.se_rate.size())) {
    fail([&] {
      return ProblemError(ErrorNo::internal_check, "internal check failed: a superelevation table of " +
                                                       std::to_string(se.se_intervals) + " intervals");
    });
    return std::nullopt;
  }
  const std::optional<int> row =
      interval_at(se.se_sta, se.se_intervals, s, "the superelevation table", "station ", fail);
  if (!row) return std::nullopt;
  const int r = *row;
  const double d = s - entry(se.se_sta, r);
  const LaneGroup& group = result.lanes;
  for (int j = group.first_lane; j <= group.last_lane; ++j) {
    double& slope = lane_at(result.lane_slope, group, j);
    slope = se.slope_at(j, r) + se.rate_at(j, r) * d;
    rise += entry(crown.lane_pivot_part, j) * slope;
    lane_at(result.lane_rise, group, j) = entry(crown.lane_width, j) * slope;
  }
  return rise;
}

// The constant superelevation's slope and rise of the group's lanes, as the
// superelevation card set them, into the result.
void constant_lane_slopes(const Superelevation& se, DeckElevation& result) {
  const LaneGroup& group = result.lanes;
  for (int j = group.first_lane; j <= group.last_lane; ++j) {
    lane_at(result.lane_slope, group, j) = entry(se.lane_slope, j);
    lane_at(result.lane_rise, group, j) = entry(se.lane_rise, j);
  }
}

// Lanes: from the pivot down to the group's first edge, then outward across
// the lanes to the offset x. False when it fails.
template <class Fail>
bool lane_elevation(const AlignmentModel& model, double s, double x, DeckElevation& result, const Fail& fail) {
  const Crown& crown = model.crown;

  double rise = entry(crown.pivot_rise, 1);
  if (crown.lane_groups == 2) {
    if (x - entry(crown.lane_edge, kOutsideLanes.first_edge) < 0.0) {
      result.lanes = kInsideLanes;
    } else {
      result.lanes = kOutsideLanes;
      rise = entry(crown.pivot_rise, 2);
    }
  } else if (crown.lane_groups == 1) {
    result.lanes = kInsideLanes;
  } else {
    fail([&] {
      return ProblemError(ErrorNo::internal_check, "internal check failed: " + std::to_string(crown.lane_groups) +
                                                       " lane groups, neither 1 nor 2");
    });
    return false;
  }
  const LaneGroup& group = result.lanes;

  if (crown.crown_kind == CrownKind::lanes_table) {
    const std::optional<double> table_rise = table_lane_slopes(model, s, rise, result, fail);
    if (!table_rise) return false;
    rise = *table_rise;
  } else {
    constant_lane_slopes(model.superelevation, result);
  }
  result.elev -= rise;  // now the elevation of the group's first edge

  int j = group.first_lane;
  int m = group.first_edge;
  double e = x - entry(crown.lane_edge, m);
  if (e < 0.0) {
    result.outside_section = true;  // before the first edge: that edge's elevation
    return true;
  }
  if (e == 0.0) return true;
  for (;;) {
    if (x - entry(crown.lane_edge, m + 1) <= 0.0) {
      result.elev += lane_at(result.lane_slope, group, j) * e;
      return true;
    }
    result.elev += lane_at(result.lane_rise, group, j);
    ++j;
    ++m;
    if (j > group.last_lane) {
      result.outside_section = true;  // beyond the last edge: that edge's elevation
      return true;
    }
    e = x - entry(crown.lane_edge, m);
  }
}

template <class Fail>
std::optional<DeckElevation> deck_elevation(const AlignmentModel& model, double station_ft, double offset_ft,
                                            const Fail& fail) {
  DeckElevation result;
  const double s = station_ft;
  const double x = offset_ft;

  // Written so that a station that is not a number is refused too.
  if (!(s >= model.location.back_sta && s <= model.location.ahead_sta)) {
    fail([&] {
      if (s < model.location.back_sta) {
        return ProblemError(ErrorNo::station_off_alignment, "the station " + fixed(s) +
                                                                " lies before the back station " +
                                                                fixed(model.location.back_sta) + " of the alignment");
      }
      if (s > model.location.ahead_sta) {
        return ProblemError(ErrorNo::station_off_alignment, "the station " + fixed(s) +
                                                                " lies beyond the ahead station " +
                                                                fixed(model.location.ahead_sta) + " of the alignment");
      }
      return ProblemError(ErrorNo::station_off_alignment, "the station is not a number: no elevation can be given");
    });
    return std::nullopt;
  }
  const std::optional<double> grade = grade_elevation(model.profile, s, fail);
  if (!grade) return std::nullopt;
  result.elev = *grade;

  const Crown& crown = model.crown;
  switch (crown.crown_kind) {
    case CrownKind::level:
      break;
    case CrownKind::parabolic: {
      const double e = std::fabs(x - entry(crown.pivot, 1));  // distance from the crown, ft
      if (e - entry(crown.lane_edge, 2) >= 0.0) {
        result.elev -= entry(crown.lane_edge, 4);
        result.outside_section = true;
      } else {
        result.elev -= entry(crown.lane_edge, 3) * e * e;
      }
      break;
    }
    case CrownKind::lanes_table:
    case CrownKind::lanes_constant:
      if (!lane_elevation(model, s, x, result, fail)) return std::nullopt;
      break;
    case CrownKind::none:
      fail([&] {
        return ProblemError(ErrorNo::internal_check, "internal check failed: crown kind " +
                                                         std::to_string(static_cast<int>(crown.crown_kind)) +
                                                         " is none of the known");
      });
      return std::nullopt;
  }
  return result;
}

}  // namespace

double profile_grade_elevation(const Profile& profile, double station_ft) {
  return *grade_elevation(profile, station_ft, ThrowFailure{});
}

std::optional<double> try_profile_grade_elevation(const Profile& profile, double station_ft) {
  return grade_elevation(profile, station_ft, QuietFailure{});
}

DeckElevation elevation_at(const AlignmentModel& model, double station_ft, double offset_ft) {
  return *deck_elevation(model, station_ft, offset_ft, ThrowFailure{});
}

std::optional<DeckElevation> try_elevation_at(const AlignmentModel& model, double station_ft, double offset_ft) {
  return deck_elevation(model, station_ft, offset_ft, QuietFailure{});
}

}  // namespace deckgeom
