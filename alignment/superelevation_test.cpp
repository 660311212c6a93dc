/*
 * Feeds card decks built from strings to read_superelevation and checks four results: the error
 * number, the report text, the next unread card and the values left in the model. A deck is made
 * card by card, closed with a line card and run against a fresh model whose lane widths and pivot
 * parts are fixed. Accepted constant and tabular decks come first, then the row limit and the
 * refused sequences. Slopes are punched and echoed in inches per foot but stored in feet per foot,
 * so the expected slopes are the punched numbers divided by 12.
 */
#include "alignment/superelevation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "alignment/alignment_test_support.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;

// Card "6": description word, free character, station, six slopes (in/ft).
Card row(const std::string& desc, const std::string& sta, const std::array<const char*, 6>& slopes = {},
         const std::string& free_char = "") {
  Card card("6");
  card.at(2, desc).at(6, free_char).at(7, sta);
  // Slope fields start at columns 17, 23, 29, 35, 41 and 47. A null entry, which a shortened or
  // omitted list leaves, punches nothing; an empty string still goes through at().
  for (std::size_t j = 0; j < 6; ++j)
    if (slopes[j] != nullptr) card.at(17 + 6 * j, slopes[j]);
  return card;
}

// The superelevation cards, then the first line card ("7") that follows them.
std::string deck_of(std::vector<Card> cards) {
  // The "7" card is a sentinel: finding it as the next card after a good deck proves that the
  // reader stopped right behind "CONS" or "FINI". The vector is taken by value, so a caller can go
  // on editing its own list.
  cards.push_back(Card("7"));
  return deck(cards);
}

// Lanes of 12 ft; the inside pivot at the far edge of lane 1, the outside
// pivot at the far edge of lane 5.
AlignmentModel lane_model(int groups) {
  AlignmentModel model;
  Crown& c = model.crown;
  // The reader changes crown_kind for "CONS" alone, so starting from lanes_table lets the tests
  // tell the two outcomes apart.
  c.crown_kind = CrownKind::lanes_table;
  c.lane_groups = groups;
  c.lane_width = {12, 12, 12, 12, 12, 12};
  c.lane_pivot_part = {12, 0, 0, 12, 12, 0};
  // The reader adds to pivot_rise instead of assigning it, so the sums must start from zero.
  c.pivot_rise = {0, 0};
  return model;
}

const std::string kTitle = blanks(27) + "SUPERELEVATION DATA";
const std::string kHeadings = " DESC.   AT STATION   S.E. 1   S.E. 2   S.E. 3   S.E. 4   S.E. 5   S.E. 6";

TEST(SuperelevationCards, ConstantSuperelevation) {
  AlignmentModel model = lane_model(1);
  // The station is left blank and echoes as 0.0000, since a "CONS" card returns before any station
  // comparison.
  const auto r =
      run_step(deck_of({row("CONS", "", {"-.25", ".5", "", "1.2", "", ""}, "X")}), model, read_superelevation);
  EXPECT_EQ(r.error_no, 0);
  EXPECT_EQ(r.next, "7   ");
  // "0" A5 A1 F13.4 6F9.4: the word after one blank, the free character.
  EXPECT_EQ(r.bytes, report_bytes({"0", "", kTitle, "", kHeadings,
                                   "0 CONSX"
                                   "       0.0000"
                                   "  -0.2500"
                                   "   0.5000"
                                   "   0.0000"
                                   "   1.2000"
                                   "   0.0000"
                                   "   0.0000"}));
  const Crown& c = model.crown;
  const Superelevation& se = model.superelevation;
  EXPECT_EQ(c.crown_kind, CrownKind::lanes_constant);
  EXPECT_DOUBLE_EQ(entry(se.lane_slope, 1), -0.25 / 12.0);
  EXPECT_DOUBLE_EQ(entry(se.lane_rise, 1), -0.25);
  EXPECT_DOUBLE_EQ(entry(se.lane_slope, 2), 0.5 / 12.0);
  EXPECT_DOUBLE_EQ(entry(se.lane_rise, 2), 0.5);
  EXPECT_DOUBLE_EQ(entry(c.pivot_rise, 1), -0.25);  // only lane 1 lies before the pivot
  EXPECT_EQ(entry(c.pivot_rise, 2), 0.0);           // one group: the outside lanes are not set
  // Lane 4 was punched 1.2, but with one group only lanes 1 to 3 are reduced to a constant slope
  // and rise.
  EXPECT_EQ(entry(se.lane_slope, 4), 0.0);
}

TEST(SuperelevationCards, ConstantSuperelevationWithTwoGroups) {
  AlignmentModel model = lane_model(2);
  ASSERT_EQ(
      run_step(deck_of({row("CONS", "", {"", "", "", "1.2", "-2.4", "6."})}), model, read_superelevation).error_no, 0);
  const Superelevation& se = model.superelevation;
  EXPECT_DOUBLE_EQ(entry(se.lane_slope, 4), 0.1);
  EXPECT_DOUBLE_EQ(entry(se.lane_rise, 5), -2.4);
  EXPECT_DOUBLE_EQ(entry(se.lane_rise, 6), 6.0);
  // Lanes 4 and 5 each count their full 12 ft: 12 · 0.1 + 12 · (-0.2) = -1.2. Lane 6 has a pivot
  // part of 0, so its 6 ft rise stays out.
  EXPECT_DOUBLE_EQ(entry(model.crown.pivot_rise, 2), 1.2 - 2.4);
  EXPECT_EQ(entry(model.crown.pivot_rise, 1), 0.0);
}

TEST(SuperelevationCards, Table) {
  AlignmentModel model = lane_model(2);
  const auto r = run_step(
      deck_of({row("STAR", "1000.", {"0.", "", "", "", "", "-1.2"}), row("", "1050.", {".12", "", "", "", "", ""}, "*"),
               row("FINI", "1100.", {".24", "", "", "", "", ".12"})}),
      model, read_superelevation);
  EXPECT_EQ(r.error_no, 0);
  EXPECT_EQ(r.next, "7   ");
  EXPECT_EQ(r.bytes, report_bytes({"0", "", kTitle, "", kHeadings,
                                   "0 STAR "
                                   "    1000.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "  -1.2000",
                                   "0"
                                   "     "
                                   "*"
                                   "    1050.0000"
                                   "   0.1200"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000",
                                   "0 FINI "
                                   "    1100.0000"
                                   "   0.2400"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.0000"
                                   "   0.1200"}));
  const Superelevation& se = model.superelevation;
  EXPECT_EQ(model.crown.crown_kind, CrownKind::lanes_table);
  // Three rows bound two intervals; the count is the number of the "FINI" row less one.
  EXPECT_EQ(se.se_intervals, 2);
  // Plain subscripts count from 0, while entry, slope_at and rate_at count rows and lanes from 1.
  EXPECT_EQ(se.se_sta[0], 1000.0);
  EXPECT_EQ(se.se_sta[2], 1100.0);
  EXPECT_DOUBLE_EQ(se.slope_at(1, 3), 0.02);
  EXPECT_DOUBLE_EQ(se.rate_at(1, 1), 0.0002);  // 0.01 ft/ft over 50 ft
  EXPECT_DOUBLE_EQ(se.rate_at(1, 2), 0.0002);
  // Lane 6 climbs from -1.2 to 0 in/ft, that is 0.1 ft/ft, over the first 50 ft, then by 0.12
  // in/ft, or 0.01 ft/ft, over the next 50.
  EXPECT_DOUBLE_EQ(se.rate_at(6, 1), 0.1 / 50.0);
  EXPECT_DOUBLE_EQ(se.rate_at(6, 2), 0.01 / 50.0);
  // Halfway through the first interval, at station 1025, the slope is 0 + 0.0002 · 25.
  EXPECT_DOUBLE_EQ(se.slope_at(1, 1) + se.rate_at(1, 1) * 25.0, 0.005);
}

TEST(SuperelevationCards, TwoRowTable) {
  // "STAR" at 1000 with 0.0, "FINI" at 1100 with 0.24 in/ft: 0.0002 ft/ft per
  // foot, so 0.01 ft/ft at station 1050.
  AlignmentModel model = lane_model(1);
  ASSERT_EQ(run_step(deck_of({row("STAR", "1000.", {"0."}), row("FINI", "1100.", {".24"})}), model, read_superelevation)
                .error_no,
            0);
  const Superelevation& se = model.superelevation;
  EXPECT_EQ(se.se_intervals, 1);
  EXPECT_DOUBLE_EQ(se.rate_at(1, 1), 0.0002);
  EXPECT_DOUBLE_EQ(se.slope_at(1, 1) + se.rate_at(1, 1) * (1050.0 - 1000.0), 0.01);
}

TEST(SuperelevationCards, TenRowsAtMost) {
  std::vector<Card> cards{row("STAR", "1000.")};
  // Eight blank rows at 1010 to 1080 between "STAR" and "FINI" make exactly ten cards, hence nine
  // intervals.
  for (int i = 1; i <= 8; ++i) cards.push_back(row("", std::to_string(1000 + 10 * i) + "."));
  AlignmentModel ten = lane_model(1);
  cards.push_back(row("FINI", "1090."));
  const auto ok = run_step(deck_of(cards), ten, read_superelevation);
  EXPECT_EQ(ok.error_no, 0);
  EXPECT_EQ(ten.superelevation.se_intervals, 9);
  EXPECT_EQ(ok.next, "7   ");

  AlignmentModel blank_tenth = lane_model(1);
  // The tenth card is now a middle row with a valid, increasing station, so the missing "FINI" is
  // what stops the reader; the "FINI" pushed next comes one card too late.
  cards.back() = row("", "1090.");
  cards.push_back(row("FINI", "1100."));
  const auto bad = run_step(deck_of(cards), blank_tenth, read_superelevation);
  EXPECT_EQ(bad.error_no, 7);
  EXPECT_EQ(bad.next, "6FIN");                                    // the eleventh card is left for the error recovery
  EXPECT_NE(bad.bytes.find("    1090.0000"), std::string::npos);  // the tenth card was echoed
}

TEST(SuperelevationCards, Errors) {
  struct Case {
    const char* name;
    std::vector<Card> cards;
    std::size_t echoed;  // card echoes written before the error
  };
  // The card code is checked before the echo and everything else after it, so a card with a wrong
  // code is not counted in echoed but any other faulty card is. Every later card keeps an
  // increasing station except in the two station cases, so each row fails for the reason it names.
  // "CONT" and "fini" show that a near match or lower case is not accepted as a keyword.
  const Case cases[] = {
      {"wrong code on the first card", {Card("7").at(2, "CONS")}, 0},
      {"wrong code on a later card", {row("STAR", "1000."), Card("5").at(2, "FINI")}, 1},
      {"first word blank", {row("", "1000."), row("FINI", "1100.")}, 1},
      {"first word FINI", {row("FINI", "1000.")}, 1},
      {"first word unknown", {row("CONT", "1000.")}, 1},
      {"CONS on the second card", {row("STAR", "1000."), row("CONS", "1100.")}, 2},
      {"STAR on the second card", {row("STAR", "1000."), row("STAR", "1100.")}, 2},
      {"equal stations", {row("STAR", "1000."), row("FINI", "1000.")}, 2},
      {"decreasing stations", {row("STAR", "1000."), row("", "1100."), row("FINI", "1050.")}, 3},
      {"unknown word on a later card", {row("STAR", "1000."), row("fini", "1100.")}, 2},
  };
  for (const Case& c : cases) {
    AlignmentModel model = lane_model(1);
    const auto r = run_step(deck_of(c.cards), model, read_superelevation);
    EXPECT_EQ(r.error_no, 7) << c.name;
    // The heading, then one "0" line per echoed card.
    std::size_t zero_lines = 0;
    // A "0" in the first position of a report line puts out an extra LF; behind the LF that ends
    // the line before, it forms the pair counted here.
    for (std::size_t at = r.bytes.find("\n\n"); at != std::string::npos; at = r.bytes.find("\n\n", at + 2))
      ++zero_lines;
    EXPECT_EQ(zero_lines, c.echoed) << c.name;  // the heading's "0" line opens the report: a single LF
    // The title loses its first blank because that position is the carriage control. The compared
    // length is 5 line-end characters plus the title less one, hence size() + 4.
    EXPECT_EQ(r.bytes.substr(0, kTitle.size() + 4), "\n\r\n\r\n" + kTitle.substr(1)) << c.name;
  }
}

}  // namespace
}  // namespace deckgeom
