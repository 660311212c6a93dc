/*
 * Checks the crown card step and the lane group reduction it relies on. Most tests build a card
 * "5" with crown(), put a card "6" behind it and run the step through run_crown; finding "6   "
 * next shows that exactly one card was consumed. The lane group test calls build_lane_group
 * directly, without the edge order checks that the card step makes first.
 */
#include "alignment/crown_lanes.hpp"

#include <gtest/gtest.h>

#include <array>

#include "alignment/alignment_test_support.hpp"
#include "cards/keywords.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;

// Card "5" with its ten numbers in card order: S.R.INS., S.R. 1, INS.PIV.,
// S.R. 2, S.R. 3, S.R.OUTS., S.R. 4, OUTS.PIV., S.R. 5, S.R. 6.
Card crown(const std::string& code, const std::array<const char*, 10>& numbers) {
  // The first five numbers have fields of eight columns and the last five of seven, so the last
  // field, from column 73, ends at column 79. An empty string leaves its field blank, which reads
  // as zero.
  static constexpr std::size_t columns[10] = {5, 13, 21, 29, 37, 45, 52, 59, 66, 73};
  Card card("5");
  card.at(2, code);
  for (std::size_t i = 0; i < 10; ++i) card.at(columns[i], numbers[i]);
  return card;
}

struct CrownRun {
  int error_no;
  bool lanes;
  std::string bytes;
  std::string next;
};

// The step passed to run_step returns nothing, so the lambda carries the result out by reference.
// If the step throws, the assignment is not reached and lanes stays false.
CrownRun run_crown(const Card& card, AlignmentModel& model) {
  bool lanes = false;
  const auto r = run_step(deck({card, Card("6")}), model,
                          [&](ProblemContext& p, AlignmentModel& m) { lanes = read_crown_and_lanes(p, m); });
  return {r.error_no, lanes, r.bytes, r.next};
}

const std::string kHeadings =
    " CODE  S.R.INS.   S.R. 1   INS.PIV.   S.R. 2    S.R. 3   S.R.OUTS.  S.R. 4   OUTS.PIV.  S.R. 5    S.R. 6";

TEST(CrownCard, EchoAndTwoLaneGroups) {
  AlignmentModel model;
  const auto r =
      run_crown(crown("LAN", {"-36.", "-24.", "-12.", "-12.", "0.", "0.", "12.", "12.", "24.", "36."}), model);
  EXPECT_EQ(r.error_no, 0);
  EXPECT_TRUE(r.lanes);
  EXPECT_EQ(r.next, "6   ");
  // 2X A3, ten F10.4 in card order, as read.
  const std::string values =
      "  LAN"
      "  -36.0000"
      "  -24.0000"
      "  -12.0000"
      "  -12.0000"
      "    0.0000"
      "    0.0000"
      "   12.0000"
      "   12.0000"
      "   24.0000"
      "   36.0000";
  EXPECT_EQ(r.bytes, report_bytes({"0", "", blanks(40) + "CROWN AND LANE DEFINITIONS", "", kHeadings, "", values}));

  const Crown& c = model.crown;
  EXPECT_EQ(c.crown_code, Word("LAN"));
  EXPECT_EQ(c.crown_kind, CrownKind::lanes_table);
  EXPECT_EQ(c.lane_groups, 2);
  // The pivots stand third and eighth on the card and are left out here. The groups touch at 0,
  // which is allowed.
  EXPECT_EQ(c.lane_edge, (std::array<double, 8>{-36, -24, -12, 0, 0, 12, 24, 36}));
  EXPECT_EQ(c.pivot, (std::array<double, 2>{-12, 12}));
  EXPECT_EQ(c.lane_width, (std::array<double, 6>{12, 12, 12, 12, 12, 12}));
  // Pivot -12 is where lane 3 begins, so lanes 1 and 2 count in full and lane 3 not at all. Pivot
  // 12 is where lane 4 ends, so only lane 4 counts in the outside group.
  EXPECT_EQ(c.lane_pivot_part, (std::array<double, 6>{12, 12, 0, 12, 0, 0}));
  EXPECT_EQ(c.pivot_rise, (std::array<double, 2>{0, 0}));
}

TEST(CrownCard, LevelAndParabolic) {
  AlignmentModel level;
  const auto lvl = run_crown(crown("LVL", {"", "", "", "", "", "", "", "", "", ""}), level);
  EXPECT_EQ(lvl.error_no, 0);
  EXPECT_FALSE(lvl.lanes);  // no superelevation card follows
  EXPECT_EQ(level.crown.crown_kind, CrownKind::level);

  // Half-width 12 (sign ignored), 3 inches of drop 12 ft from the crown:
  // coefficient 3 / (144 · 12) ft/ft², drop 0.25 ft at the half-width.
  AlignmentModel par;
  const auto r = run_crown(crown("PAR", {"", "-12.", "0.", "12.", "3.", "", "", "", "", ""}), par);
  EXPECT_EQ(r.error_no, 0);
  EXPECT_FALSE(r.lanes);
  const Crown& c = par.crown;
  EXPECT_EQ(c.crown_kind, CrownKind::parabolic);
  // Only the sign is dropped here, so the value is exact; the next two come from divisions and
  // products and are compared with a rounding tolerance.
  EXPECT_EQ(entry(c.lane_edge, 2), 12.0);
  EXPECT_DOUBLE_EQ(entry(c.lane_edge, 3), 0.001736111111111111);
  EXPECT_DOUBLE_EQ(entry(c.lane_edge, 4), 0.25);
  EXPECT_EQ(entry(c.pivot, 1), 0.0);
  // The echo shows the numbers as read.
  const std::string values =
      "  PAR"
      "    0.0000"
      "  -12.0000"
      "    0.0000"
      "   12.0000"
      "    3.0000"
      "    0.0000"
      "    0.0000"
      "    0.0000"
      "    0.0000"
      "    0.0000";
  EXPECT_EQ(r.bytes, report_bytes({"0", "", blanks(40) + "CROWN AND LANE DEFINITIONS", "", kHeadings, "", values}));
}

TEST(CrownCard, LaneGroupWidthsAndPivotParts) {
  struct Case {
    const char* name;
    std::array<double, 4> edges;
    double pivot;
    std::array<double, 3> widths;
    std::array<double, 3> parts;
  };
  // In the last case lane 1 ends at 2, before the pivot at 5, and counts in full; lane 2 starts at
  // 2 and contributes 5 - 2 = 3; lane 3 starts at 14, beyond the pivot, and gives 0.
  const Case cases[] = {
      {"zero-width middle lane, pivot on it", {0, 12, 12, 24}, 12, {12, 0, 12}, {12, 0, 0}},
      {"pivot before the first edge", {0, 12, 24, 36}, -5, {12, 12, 12}, {0, 0, 0}},
      {"pivot beyond the last edge", {0, 12, 24, 36}, 40, {12, 12, 12}, {12, 12, 12}},
      {"pivot inside lane 2", {-10, 2, 14, 20}, 5, {12, 12, 6}, {12, 3, 0}},
  };
  for (const Case& c : cases) {
    // Each case runs on edges 1 to 4 with lanes 1 to 3, then on edges 5 to 8 with lanes 4 to 6, as
    // both groups must reduce alike.
    for (const int group : {1, 2}) {
      Crown crown;
      const int e0 = group == 1 ? 1 : 5;
      const int j0 = group == 1 ? 1 : 4;
      for (int i = 0; i < 4; ++i) entry(crown.lane_edge, e0 + i) = c.edges[static_cast<std::size_t>(i)];
      build_lane_group(crown, e0, j0, c.pivot);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entry(crown.lane_width, j0 + i), c.widths[static_cast<std::size_t>(i)]) << c.name << group;
        EXPECT_EQ(entry(crown.lane_pivot_part, j0 + i), c.parts[static_cast<std::size_t>(i)]) << c.name << group;
      }
    }
  }
}

TEST(CrownCard, ChecksInOrder) {
  struct Case {
    const char* name;
    Card card;
    int error_no;
    // Compared only when the card is accepted; the 0 in the failing rows is a filler.
    int lane_groups;
    // False only for the wrong card, because the echo is written after the card code is accepted
    // but before the values are checked.
    bool echoed = true;
  };
  // Reversed inside edges give 7, not 6, because the ends (24 >= 0) are compared before the lane
  // widths. The negative inside lane passes that test (0 < 24) and fails on lane 2, 6 - 12 = -6.
  // Outside edges 30 and 30 mean no outside group, and an unknown code such as XYZ still defines
  // lanes.
  const Case cases[] = {
      {"wrong code", Card("6").at(2, "LVL"), 6, 0, false},
      {"parabolic crown without its distance", crown("PAR", {"", "12.", "", "", "3.", "", "", "", "", ""}), 6, 0},
      {"blank code, blank numbers", crown("", {"", "", "", "", "", "", "", "", "", ""}), 7, 0},
      {"inside edges reversed", crown("", {"24.", "12.", "", "6.", "0.", "", "", "", "", ""}), 7, 0},
      {"negative inside lane", crown("", {"0.", "12.", "", "6.", "24.", "", "", "", "", ""}), 6, 0},
      {"outside edges reversed", crown("", {"0.", "12.", "", "12.", "24.", "36.", "", "", "", "30."}), 6, 0},
      {"groups overlap", crown("", {"0.", "12.", "", "12.", "24.", "20.", "26.", "", "30.", "40."}), 6, 0},
      {"negative outside lane", crown("", {"0.", "12.", "", "12.", "24.", "24.", "30.", "", "27.", "40."}), 6, 0},
      {"one group, outside blank", crown("", {"0.", "12.", "", "12.", "24.", "", "", "", "", ""}), 0, 1},
      {"one group, equal outside edges", crown("XYZ", {"0.", "12.", "", "12.", "24.", "30.", "", "", "", "30."}), 0, 1},
      {"groups touching", crown("", {"0.", "12.", "", "12.", "24.", "24.", "30.", "", "36.", "40."}), 0, 2},
  };
  for (const Case& c : cases) {
    // A new model for each case keeps the lane group count of an earlier card from passing the
    // check.
    AlignmentModel model;
    const auto r = run_crown(c.card, model);
    EXPECT_EQ(r.error_no, c.error_no) << c.name;
    EXPECT_EQ(r.bytes.find("CROWN AND LANE DEFINITIONS") != std::string::npos, c.echoed) << c.name;
    EXPECT_EQ(r.next, "6   ") << c.name;
    if (c.error_no == 0) {
      EXPECT_TRUE(r.lanes) << c.name;
      EXPECT_EQ(model.crown.lane_groups, c.lane_groups) << c.name;
    }
  }
}

}  // namespace
}  // namespace deckgeom
