/*
 * Runs the whole alignment phase over small decks and compares the report bytes, the error number
 * and the resulting model. Two tests go through run_step, which reads one card past the phase to
 * show where reading stopped. The third goes through run_deck, where an error becomes a report
 * line and a second problem follows in the same deck. The card constants form one valid deck and
 * the echo tables hold its report lines, so a change to a card's numbers needs the same change in
 * its echo.
 */
#include "alignment/alignment_phase.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "alignment/alignment_test_support.hpp"
#include "driver/problem_driver.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;

// The reference station 1500 lies between the end stations, as the main segment must hold it. No
// reference distance is punched, and the echo shows that blank as 0.0000.
const Card kLocation = Card("1").at(2, "1000.").at(12, "2000.").at(22, "1500.").at(32, "90");
// Blank curve fields read as zero, which makes the main segment a tangent.
const Card kCurves = Card("2");
// Only PVI 1 is given. With the 200 ft LVC 1 of the next card its curve runs from 1200 - 100 =
// 1100 to 1200 + 100 = 1300, inside the alignment.
const Card kPvis = Card("3").at(2, "1000.").at(12, "1200.");
const Card kGrades = Card("4").at(2, "100.").at(10, "2.").at(19, "200.").at(26, "-2.");
// The blank code selects lanes. Edges 0, 12, 24 and 36 give three 12 ft lanes with the pivot on
// the first edge; the outside edges are blank, hence equal, so there is no outside group.
const Card kLanes = Card("5").at(5, "0.").at(13, "12.").at(21, "0.").at(29, "24.").at(37, "36.");
const Card kStar = Card("6").at(2, "STAR").at(7, "1000.").at(17, ".25");
const Card kFini = Card("6").at(2, "FINI").at(7, "2000.").at(17, ".25");
// Belongs to the span phase and must stay unread. Its first four columns, "7 1 ", are what
// run_step returns as the next card.
const Card kLines = Card("7").at(2, " 1");

// The echo lines of the deck above, card by card.
const std::vector<std::string> kLocationEcho = {"0",
                                                "",
                                                blanks(26) + "LOCATION DATA",
                                                "",
                                                "   BACK STA.   AHEAD STA.    REF. STA.    REF. ANGLE   REF. DIST.",
                                                "",
                                                "   1000.0000    2000.0000    1500.0000   90- 0- 0.00       0.0000"};
const std::vector<std::string> kCurveEcho = {"0",
                                             "",
                                             blanks(22) + "HORIZONTAL CURVE DATA",
                                             "",
                                             " CURVE NO. 1    P.C. STA.  CURVE NO. 2    P.T. STA.  CURVE NO. 3",
                                             "",
                                             "  0- 0- 0.00       0.0000   0- 0- 0.00       0.0000   0- 0- 0.00"};
const std::vector<std::string> kProfileEcho = {"0",
                                               "",
                                               blanks(16) + "VERTICAL CURVE DATA",
                                               "",
                                               "  PVI Z STA.   PVI 1 STA.   PVI 2 STA.",
                                               "",
                                               "   1000.0000    1200.0000       0.0000",
                                               "0 EL. PVI Z   % GR. Z-1    LVC 1    % GR. 1-2    LVC 2    % GR. 2-3",
                                               "",
                                               "  100.0000    2.000000   200.000   -2.000000     0.000    0.000000"};
const std::vector<std::string> kCrownEcho = {
    "0",
    "",
    blanks(40) + "CROWN AND LANE DEFINITIONS",
    "",
    " CODE  S.R.INS.   S.R. 1   INS.PIV.   S.R. 2    S.R. 3   S.R.OUTS.  S.R. 4   OUTS.PIV.  S.R. 5    S.R. 6",
    "",
    "     "
    "    0.0000"
    "   12.0000"
    "    0.0000"
    "   24.0000"
    "   36.0000"
    "    0.0000"
    "    0.0000"
    "    0.0000"
    "    0.0000"
    "    0.0000"};
const std::vector<std::string> kSuperelevationEcho = {
    "0",
    "",
    blanks(27) + "SUPERELEVATION DATA",
    "",
    " DESC.   AT STATION   S.E. 1   S.E. 2   S.E. 3   S.E. 4   S.E. 5   S.E. 6",
    "0 STAR     1000.0000   0.2500   0.0000   0.0000   0.0000   0.0000   0.0000",
    "0 FINI     2000.0000   0.2500   0.0000   0.0000   0.0000   0.0000   0.0000"};

// One writer takes all the echoes, as in the phase itself, so the lines of successive cards join
// up as they do in the report.
std::string bytes_of(const std::vector<std::vector<std::string>>& echoes) {
  StringSink sink;
  ReportWriter report(sink);
  for (const auto& echo : echoes)
    for (const std::string& line : echo) report.write_line(line);
  return sink.bytes();
}

TEST(AlignmentPhase, ReadsTheSixCardsInOrderAndStopsBeforeTheSpanCards) {
  AlignmentModel model;
  const auto r =
      run_step(deck({kLocation, kCurves, kPvis, kGrades, kLanes, kStar, kFini, kLines}), model, read_alignment);
  EXPECT_EQ(r.error_no, 0);
  EXPECT_EQ(r.next, "7 1 ");
  EXPECT_EQ(r.bytes, bytes_of({kLocationEcho, kCurveEcho, kProfileEcho, kCrownEcho, kSuperelevationEcho}));
  EXPECT_EQ(model.crown.crown_kind, CrownKind::lanes_table);
  // The STAR and FINI rows bound a single interval.
  EXPECT_EQ(model.superelevation.se_intervals, 1);
  // A grade line, the vertical curve at PVI 1 and a second grade line.
  EXPECT_EQ(model.profile.profile_pieces, 3);
  EXPECT_TRUE(model.segment(kMainSeg).is_tangent());
  // At a reference angle of 90 degrees the radius points along Y, so the tangent runs along X and
  // is held as Y of X.
  EXPECT_EQ(model.segment(kMainSeg).form.kind, PlanKind::line_y_of_x);
}

// The deck holds no card "6", so an attempt to read one would meet the lines card and fail with
// error 7. The same numbers serve both codes: LVL ignores them, while PAR needs the nonzero S.R. 2
// because it divides by its square.
TEST(AlignmentPhase, LevelAndParabolicCrownsReadNoSuperelevationCard) {
  for (const char* code : {"LVL", "PAR"}) {
    AlignmentModel model;
    const Card crown = Card("5").at(2, code).at(13, "12.").at(29, "12.").at(37, "3.");
    const auto r = run_step(deck({kLocation, kCurves, kPvis, kGrades, crown, kLines}), model, read_alignment);
    EXPECT_EQ(r.error_no, 0) << code;
    EXPECT_EQ(r.next, "7 1 ") << code;
    EXPECT_EQ(r.bytes.find("SUPERELEVATION"), std::string::npos) << code;
  }
}

// The alignment phase alone in the problem driver (the span phase reads nothing).
class AlignmentOnlyPhases : public Phases {
 public:
  void alignment(ProblemContext& problem) override { read_alignment(problem, model); }
  void span(ProblemContext&) override {}
  // Kept as a member so that it lasts through both problems of a deck and can be examined after
  // the run.
  AlignmentModel model;
};

// A whole run through the problem driver: each error line follows exactly
// the echoes written before its check, and the next problem starts afresh.
TEST(AlignmentPhase, ErrorLinesFollowTheEchoesOfTheCardsRead) {
  struct Case {
    const char* name;
    std::vector<Card> cards;
    int error_no;
    std::string last_line;  // the report text right above the error line
  };
  // Report text of the line above the error (its carriage control dropped).
  const std::string curve_values = kCurveEcho.back().substr(1);
  const std::string grade_values = kProfileEcho.back().substr(1);
  // The blank code under 2X A3 takes five columns; the first is the carriage control, which leaves
  // four.
  std::string crown_blank_values = "    ";
  for (int i = 0; i < 10; ++i) crown_blank_values += "    0.0000";
  // A wrong card leaves the echo of the card before it as the last line, while a bad value is
  // reported below the echo of its own card. When card 6 is missing the last line is the
  // superelevation heading, since that is written before the first row is accepted. The lane crown
  // without width has both end edges at 0, and 0 >= 0 gives error 7.
  const Case cases[] = {
      {"card 2 where card 1 belongs", {kCurves}, 2, blanks(24) + "TITLE" + blanks(67)},
      {"reference station beyond the P.T.",
       {kLocation, Card("2").at(10, "1000.").at(28, "1400.")},
       2,
       " 0- 0- 0.00    1000.0000   0- 0- 0.00    1400.0000   0- 0- 0.00"},
      {"P.C. after P.T.",
       {kLocation, Card("2").at(10, "1400.").at(28, "1000.")},
       3,
       " 0- 0- 0.00    1400.0000   0- 0- 0.00    1000.0000   0- 0- 0.00"},
      {"card 3 missing", {kLocation, kCurves, Card("4")}, 4, curve_values},
      {"card 4 missing", {kLocation, kCurves, kPvis, kLanes}, 5, "  1000.0000    1200.0000       0.0000"},
      {"negative LVC 1",
       {kLocation, kCurves, kPvis, Card("4").at(19, "-1.")},
       5,
       "   0.0000    0.000000    -1.000    0.000000     0.000    0.000000"},
      {"card 5 missing", {kLocation, kCurves, kPvis, kGrades, Card("6")}, 6, grade_values},
      {"lane crown without width", {kLocation, kCurves, kPvis, kGrades, Card("5")}, 7, crown_blank_values},
      {"card 6 missing",
       {kLocation, kCurves, kPvis, kGrades, kLanes, kLines},
       7,
       "DESC.   AT STATION   S.E. 1   S.E. 2   S.E. 3   S.E. 4   S.E. 5   S.E. 6"},
      {"STAR on the second superelevation card",
       {kLocation, kCurves, kPvis, kGrades, kLanes, kStar, kStar},
       7,
       " STAR     1000.0000   0.2500   0.0000   0.0000   0.0000   0.0000   0.0000"},
  };
  for (const Case& c : cases) {
    // The second problem uses a level crown so that it needs no superelevation cards and ends in a
    // crown kind that none of the failing decks sets.
    std::string text = "*B020012TITLE\n" + deck(c.cards) + "*B020013NEXT\n" +
                       deck({kLocation, kCurves, kPvis, kGrades, Card("5").at(2, "LVL")}) + "9\n";
    StringLineSource source(text);
    CardReader cards(source, "t.cards");
    StringSink sink;
    ReportWriter report(sink);
    AlignmentOnlyPhases phases;
    run_deck(cards, report, RunStamp{"14-DEC-26", "13:05:09"}, phases);
    // The error number fills three columns, so a one-digit number takes two blanks before it.
    const std::string error_line =
        "\n\nERROR" + std::string(c.error_no < 10 ? "  " : " ") + std::to_string(c.error_no) + " PROB. NO. 0012\r";
    const std::size_t at = sink.bytes().find(error_line);
    ASSERT_NE(at, std::string::npos) << c.name;
    const std::string before = sink.bytes().substr(0, at);
    // A report line is stored as a line feed, its text and a carriage return. The two extra
    // characters compared make sure that the whole line matches and not just its end.
    EXPECT_EQ(before.substr(before.size() - c.last_line.size() - 2), "\n" + c.last_line + "\r") << c.name;
    // The next problem runs its alignment phase in full, without an error.
    const std::string after = sink.bytes().substr(at + error_line.size());
    EXPECT_NE(after.find("PROB. NO. 0013"), std::string::npos) << c.name;
    EXPECT_NE(after.find("CROWN AND LANE DEFINITIONS"), std::string::npos) << c.name;
    EXPECT_EQ(after.find("ERROR"), std::string::npos) << c.name;
    // The model is shared by both problems, so this shows that the second one replaced whatever
    // crown the first had left.
    EXPECT_EQ(phases.model.crown.crown_kind, CrownKind::level) << c.name;
  }
}

}  // namespace
}  // namespace deckgeom
