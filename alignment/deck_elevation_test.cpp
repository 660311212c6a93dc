#include "alignment/deck_elevation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "problem/problem_error.hpp"

namespace deckgeom {
namespace {

// Alignment 900 to 1400; profile from 1000: +2% grade to a 200 ft vertical
// curve centred at 1200, then -2% to the end. Grade elevations: 102.0 at
// 1100, 103.0 at 1200 (1.0 below the PVI at 104.0), 102.0 at 1300.
AlignmentModel profiled_model(CrownKind crown_kind) {
  AlignmentModel m;
  m.location.back_sta = 900.0;
  m.location.ahead_sta = 1400.0;
  Profile& p = m.profile;
  p.profile_pieces = 3;
  p.profile_sta = {1000.0, 1100.0, 1300.0, 1400.0, 0.0, 0.0};
  p.profile_elev = {100.0, 102.0, 102.0, 0.0, 0.0};
  p.profile_grade = {0.02, 0.02, -0.02, 0.0, 0.0};
  p.profile_curv = {0.0, -0.0001, 0.0, 0.0, 0.0};
  m.crown.crown_kind = crown_kind;
  return m;
}

int error_of(const AlignmentModel& model, double station, double offset) {
  try {
    elevation_at(model, station, offset);
  } catch (const ProblemError& e) {
    return e.error_no();
  }
  return 0;
}

struct GradeCase {
  std::string name;
  double station, elev;
};

TEST(DeckElevation, LevelCrownFollowsTheProfile) {
  AlignmentModel model = profiled_model(CrownKind::level);
  const GradeCase cases[] = {
      {"ProfileStart", 1000.0, 100.0}, {"OnGrade", 1050.0, 101.0},  {"CurveStart", 1100.0, 102.0},
      {"CurveMiddle", 1200.0, 103.0},  {"CurveEnd", 1300.0, 102.0}, {"AlignmentEnd", 1400.0, 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (double offset : {-50.0, 0.0, 37.5}) {
      const DeckElevation at = elevation_at(model, c.station, offset);
      EXPECT_NEAR(at.elev, c.elev, 1e-9);
      EXPECT_EQ(section_mark(at), ' ');
    }
  }
}

TEST(DeckElevation, StationsOutsideAlignmentOrProfile) {
  AlignmentModel model = profiled_model(CrownKind::level);
  EXPECT_EQ(error_of(model, 890.0, 0.0), 17);  // 10 ft below BACK_STA
  EXPECT_EQ(error_of(model, 1400.001, 0.0), 17);
  EXPECT_EQ(error_of(model, std::numeric_limits<double>::quiet_NaN(), 0.0), 17);
  EXPECT_EQ(error_of(model, 999.0, 0.0), 13);  // on the alignment, before the profile
  model.profile.profile_sta[3] = 1350.0;       // a profile that ends short of the alignment
  EXPECT_EQ(error_of(model, 1350.0, 0.0), 0);
  EXPECT_EQ(error_of(model, 1350.001, 0.0), 13);
}

TEST(DeckElevation, ParabolicCrown) {
  // Crown at offset 0, half-width 12 ft, a drop of 3 inches at 12 ft from
  // the crown: coefficient 3 / (12·12·12) = 0.001736111 ft/ft², drop 0.25 ft.
  AlignmentModel model = profiled_model(CrownKind::parabolic);
  model.crown.pivot[0] = 0.0;
  model.crown.lane_edge[1] = 12.0;
  model.crown.lane_edge[2] = 3.0 / (12.0 * 12.0 * 12.0);
  model.crown.lane_edge[3] = model.crown.lane_edge[2] * 12.0 * 12.0;
  EXPECT_NEAR(model.crown.lane_edge[2], 0.001736111111, 1e-12);
  EXPECT_NEAR(model.crown.lane_edge[3], 0.25, 1e-15);
  struct Case {
    std::string name;
    double offset, drop;
    char flag;
  };
  const Case cases[] = {
      {"AtCrown", 0.0, 0.0, ' '},         {"HalfWayRight", 6.0, 0.0625, ' '},
      {"HalfWayLeft", -6.0, 0.0625, ' '}, {"JustInsideEdge", 11.99, 0.001736111111 * 11.99 * 11.99, ' '},
      {"AtRightEdge", 12.0, 0.25, '*'},   {"AtLeftEdge", -12.0, 0.25, '*'},
      {"BeyondEdge", 30.0, 0.25, '*'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DeckElevation at = elevation_at(model, 1050.0, c.offset);
    EXPECT_NEAR(at.elev, 101.0 - c.drop, 1e-9);
    EXPECT_EQ(section_mark(at), c.flag);
  }
}

// Inside lanes between edges 0, 12, 24, 36 with the inside pivot at 12 and
// cross slopes -0.02, +0.02, +0.04; outside lanes between edges 40, 52, 52,
// 64 (the middle one of zero width) with the outside pivot at 52 and slopes
// +0.05, +0.10, -0.01. Constant superelevation: the rises are set once.
AlignmentModel two_group_model() {
  AlignmentModel m = profiled_model(CrownKind::lanes_constant);
  Crown& c = m.crown;
  c.lane_groups = 2;
  c.lane_edge = {0.0, 12.0, 24.0, 36.0, 40.0, 52.0, 52.0, 64.0};
  c.pivot = {12.0, 52.0};
  c.lane_width = {12.0, 12.0, 12.0, 12.0, 0.0, 12.0};
  c.lane_pivot_part = {12.0, 0.0, 0.0, 12.0, 0.0, 0.0};
  Superelevation& se = m.superelevation;
  se.lane_slope = {-0.02, 0.02, 0.04, 0.05, 0.10, -0.01};
  for (int j = 0; j < 6; ++j) se.lane_rise[j] = c.lane_width[j] * se.lane_slope[j];
  c.pivot_rise = {12.0 * -0.02, 12.0 * 0.05};
  return m;
}

TEST(DeckElevation, LaneWalkWithTwoGroups) {
  const AlignmentModel model = two_group_model();
  struct Case {
    std::string name;
    double offset, rise;  // elevation above the grade elevation 101.0
    char flag;
    int group_first_lane;
  };
  const Case cases[] = {
      {"OnFirstEdge", 0.0, 0.24, ' ', 1},
      {"JustBeforeFirstEdge", -0.01, 0.24, '*', 1},
      {"InFirstLane", 6.0, 0.12, ' ', 1},
      {"AtInsidePivot", 12.0, 0.0, ' ', 1},
      {"InSecondLane", 18.0, 0.12, ' ', 1},
      {"OnLastInsideEdge", 36.0, 0.72, ' ', 1},
      {"BeyondLastInsideEdge", 36.01, 0.72, '*', 1},
      {"BetweenGroups", 39.99, 0.72, '*', 1},
      {"OnOutsideFirstEdge", 40.0, -0.6, ' ', 4},
      {"AtOutsidePivot", 52.0, 0.0, ' ', 4},
      {"PastZeroWidthLane", 58.0, -0.06, ' ', 4},
      {"BeyondLastEdge", 70.0, -0.12, '*', 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DeckElevation at = elevation_at(model, 1050.0, c.offset);
    EXPECT_NEAR(at.elev, 101.0 + c.rise, 1e-9);
    EXPECT_EQ(section_mark(at), c.flag);
    EXPECT_EQ(at.lanes.first_lane, c.group_first_lane);
    EXPECT_EQ(at.lanes.last_lane, c.group_first_lane + 2);
    EXPECT_EQ(at.lanes.first_edge, c.group_first_lane == 1 ? 1 : 5);
    // The constant slopes of the group the point lies in, as used.
    const std::array<double, 3> slopes =
        c.group_first_lane == 1 ? std::array{-0.02, 0.02, 0.04} : std::array{0.05, 0.10, -0.01};
    EXPECT_EQ(at.lane_slope, slopes);
  }
}

// One inside lane 12 ft wide (the other two of zero width) pivoting at its
// far edge, under a table: 0 at 1000, 0.24 in/ft (0.02 ft/ft) at 1100,
// -0.12 in/ft (-0.01 ft/ft) at 1200. The slope changes by 0.0002 per foot
// over the first interval, -0.0003 over the second.
AlignmentModel table_model() {
  AlignmentModel m = profiled_model(CrownKind::lanes_table);
  Crown& c = m.crown;
  c.lane_groups = 1;
  c.lane_edge = {0.0, 12.0, 12.0, 12.0, 0.0, 0.0, 0.0, 0.0};
  c.pivot = {12.0, 0.0};
  c.lane_width = {12.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  c.lane_pivot_part = {12.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  Superelevation& se = m.superelevation;
  se.se_intervals = 2;
  se.se_sta = {1000.0, 1100.0, 1200.0};
  se.slope_at(1, 1) = 0.0;
  se.slope_at(1, 2) = 0.24 / 12.0;
  se.slope_at(1, 3) = -0.12 / 12.0;
  se.rate_at(1, 1) = (se.slope_at(1, 2) - se.slope_at(1, 1)) / 100.0;
  se.rate_at(1, 2) = (se.slope_at(1, 3) - se.slope_at(1, 2)) / 100.0;
  return m;
}

TEST(DeckElevation, SuperelevationTable) {
  const AlignmentModel model = table_model();
  EXPECT_NEAR(model.superelevation.rate_at(1, 1), 0.0002, 1e-15);
  struct Case {
    std::string name;
    double station, slope, grade;
  };
  const Case cases[] = {
      {"FirstRow", 1000.0, 0.0, 100.0},   {"MidFirstInterval", 1050.0, 0.01, 101.0},
      {"SecondRow", 1100.0, 0.02, 102.0}, {"MidSecondInterval", 1150.0, 0.005, 102.75},
      {"LastRow", 1200.0, -0.01, 103.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The grade elevation holds at the pivot (12); the first edge lies one
    // lane's rise below it.
    const DeckElevation at_pivot = elevation_at(model, c.station, 12.0);
    EXPECT_NEAR(at_pivot.elev, c.grade, 1e-9);
    EXPECT_EQ(at_pivot.lanes, kInsideLanes);
    EXPECT_NEAR(at_pivot.lane_slope[0], c.slope, 1e-15);
    EXPECT_NEAR(at_pivot.lane_rise[0], 12.0 * c.slope, 1e-14);
    const DeckElevation at_edge = elevation_at(model, c.station, 0.0);
    EXPECT_NEAR(at_edge.elev, c.grade - 12.0 * c.slope, 1e-9);
    const DeckElevation mid = elevation_at(model, c.station, 3.0);
    EXPECT_NEAR(mid.elev, c.grade - 9.0 * c.slope, 1e-9);
    EXPECT_EQ(section_mark(mid), ' ');
  }
  // The table's pivot rise is worked out per point; the stored one stays zero.
  EXPECT_EQ(model.crown.pivot_rise[0], 0.0);
  EXPECT_EQ(error_of(model, 999.999, 0.0), 13);
  EXPECT_EQ(error_of(model, 1200.001, 0.0), 13);
}

}  // namespace
}  // namespace deckgeom

namespace deckgeom {
namespace {

// The forms without an error answer none exactly where the throwing forms
// end the problem, and otherwise the same elevation.
TEST(DeckElevation, TryFormsAnswerNoneWhereTheErrorWouldEnd) {
  struct Case {
    std::string name;
    AlignmentModel model;
    double station;
    int error_no;  // of elevation_at; 0 when it gives an elevation
  };
  AlignmentModel short_profile = profiled_model(CrownKind::level);
  short_profile.profile.profile_sta[3] = 1350.0;
  AlignmentModel no_crown = profiled_model(CrownKind::none);
  AlignmentModel no_groups = table_model();
  no_groups.crown.lane_groups = 0;
  AlignmentModel no_intervals = table_model();
  no_intervals.superelevation.se_intervals = 0;
  AlignmentModel no_pieces = profiled_model(CrownKind::level);
  no_pieces.profile.profile_pieces = 6;
  const Case cases[] = {
      {"OnTheProfile", profiled_model(CrownKind::level), 1200.0, 0},
      {"BeforeTheAlignment", profiled_model(CrownKind::level), 890.0, 17},
      {"BeyondTheAlignment", profiled_model(CrownKind::level), 1400.001, 17},
      {"NotANumber", profiled_model(CrownKind::level), std::numeric_limits<double>::quiet_NaN(), 17},
      {"BeforeTheProfile", profiled_model(CrownKind::level), 999.0, 13},
      {"BeyondAShortProfile", short_profile, 1350.001, 13},
      {"ProfilePiecesOutOfRange", no_pieces, 1200.0, 16},
      {"NoCrownKind", no_crown, 1200.0, 16},
      {"NoLaneGroups", no_groups, 1150.0, 16},
      {"NoSuperelevationIntervals", no_intervals, 1150.0, 16},
      {"BeyondTheSuperelevationTable", table_model(), 1250.0, 13},
      {"OnTheSuperelevationTable", table_model(), 1150.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(error_of(c.model, c.station, 12.0), c.error_no);
    const std::optional<DeckElevation> at = try_elevation_at(c.model, c.station, 12.0);
    ASSERT_EQ(at.has_value(), c.error_no == 0);
    if (at) {
      EXPECT_EQ(at->elev, elevation_at(c.model, c.station, 12.0).elev);
    }
  }
}

TEST(DeckElevation, TryProfileGradeElevation) {
  struct Case {
    std::string name;
    double station;
    std::optional<double> elev;
  };
  const Case cases[] = {
      {"CurveMiddle", 1200.0, 103.0},
      {"ProfileEnd", 1400.0, 100.0},
      {"BeforeTheProfile", 999.0, std::nullopt},
      {"BeyondTheProfile", 1400.5, std::nullopt},
  };
  const AlignmentModel model = profiled_model(CrownKind::level);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> elev = try_profile_grade_elevation(model.profile, c.station);
    ASSERT_EQ(elev.has_value(), c.elev.has_value());
    if (elev) {
      EXPECT_NEAR(*elev, *c.elev, 1e-9);
    }
  }
}

}  // namespace
}  // namespace deckgeom
