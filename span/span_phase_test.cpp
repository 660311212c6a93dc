#include "span/span_phase.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "alignment/alignment_phase.hpp"
#include "alignment/alignment_test_support.hpp"
#include "driver/deck_phases.hpp"
#include "driver/problem_driver.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;

// One roadway for every problem: stations 1000 to 2000, reference point 1500
// with its radial toward +Y, so the survey line is Y = 10000 run toward +X
// with station 1500 at X = 0; a single +2% grade from elevation 100 at 1000;
// level crown. A point (x, 10000 + d) has station 1500 + x, offset d and
// elevation 110 + 0.02 x.
const std::vector<Card> kRoadway = {
    Card("1").at(2, "1000.").at(12, "2000.").at(22, "1500.").at(32, "90"),
    Card("2"),
    Card("3").at(2, "1000."),
    Card("4").at(2, "100.").at(10, "2."),
    Card("5").at(2, "LVL"),
};
const std::vector<Card> kOneLine = {Card("7").at(2, " 1").at(4, "CRD"), Card("7").at(2, " 2").at(4, "END")};

Card title(const std::string& no, const std::string& text) { return Card("*").at(2, "B02").at(5, no).at(9, text); }
Card coor(const std::string& count, const std::string& mode, const std::string& span_title,
          const std::string& repeat = "") {
  return Card("8").at(2, "COOR").at(7, "P1").at(9, count).at(13, mode).at(18, span_title).at(74, repeat);
}
Card point(const std::string& no, const std::string& label, const std::string& x, const std::string& y) {
  return Card("C").at(3, no).at(5, label).at(9, x).at(19, y);
}

// Report lines, each with its carriage-control character, worked out from
// the layouts of the page header, the echoes and the coordinate page.
using Lines = std::vector<std::string>;

Lines problem_top(const std::string& no, const std::string& text) {
  std::string title72 = text;
  title72.resize(72, ' ');
  return {
      "0"
      "14-DEC-26" +
          blanks(34) + "KESTREL DEPARTMENT OF TRANSPORTATION" + blanks(26) + "PROB. NO. " + no,
      " 13:05:09" + blanks(22) + "DESIGN SERVICES DIVISION - BUREAU OF SPANS & DECK LAYOUT GROUP",
      " " + blanks(40) + "COMPUTED LAYOUT OF BRIDGE DECK GEOMETRIES", blanks(50) + "REVISED:  JUNE 30, 2008",
      "0" + blanks(24) + title72,
      // Location, horizontal curve, vertical curve and crown echoes.
      "0", "", blanks(26) + "LOCATION DATA", "", "   BACK STA.   AHEAD STA.    REF. STA.    REF. ANGLE   REF. DIST.",
      "", "   1000.0000    2000.0000    1500.0000   90- 0- 0.00       0.0000", "0", "",
      blanks(22) + "HORIZONTAL CURVE DATA", "", " CURVE NO. 1    P.C. STA.  CURVE NO. 2    P.T. STA.  CURVE NO. 3", "",
      "  0- 0- 0.00       0.0000   0- 0- 0.00       0.0000   0- 0- 0.00", "0", "", blanks(16) + "VERTICAL CURVE DATA",
      "", "  PVI Z STA.   PVI 1 STA.   PVI 2 STA.", "", "   1000.0000       0.0000       0.0000",
      "0 EL. PVI Z   % GR. Z-1    LVC 1    % GR. 1-2    LVC 2    % GR. 2-3", "",
      "  100.0000    2.000000     0.000    0.000000     0.000    0.000000", "0", "",
      blanks(40) + "CROWN AND LANE DEFINITIONS", "",
      " CODE  S.R.INS.   S.R. 1   INS.PIV.   S.R. 2    S.R. 3   S.R.OUTS.  S.R. 4   OUTS.PIV.  S.R. 5    S.R. 6", "",
      "  LVL    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000"};
}

Lines lines_page(const std::string& dr13) {
  return {"1" + blanks(31) + "LONGITUDINAL LINES", "",
          "  NO. TYPE  REF.    DR / X1     STA./ Y1   TR / R / X2       Y2      SK.  REMARKS",
          "0  1   CRD    0" + dr13 + "       0.0000       0.0000       0.0000   0" + blanks(3 + 31), "0  2   END"};
}

Lines coordinate_page(const std::string& no, const std::string& text) {
  std::string title56 = text;
  title56.resize(56, ' ');
  return {"1" + blanks(15) + "COORDINATE OUTPUT DATA" + blanks(3) + title56 + blanks(2) + "PROB. NO. " + no, "",
          "  COOR      STATION    ELEVATION   DT TO ML       X           Y       PT.  REMARKS"};
}

// "0 P" I3 I7 "+" I1 F6.4 F11.4 A1 F10.4 2F12.4 2X A4 2X 5A4.
const std::string kRowP1 = "0 P  1     15+00.0000   110.0000     0.0000      0.0000  10000.0000  P1  " + blanks(22);
const std::string kRowP2 = "0 P  2     12+50.0000   105.0000    12.0000   -250.0000  10012.0000  P2  " + blanks(22);
const std::string kRowP3 = "0 P  3     19+00.0000   118.0000   -10.0000    400.0000   9990.0000  P3  " + blanks(22);

std::string error_line(const std::string& number3, const std::string& no) {
  return "0ERROR" + number3 + " PROB. NO. " + no;
}

TEST(SpanPhase, DeckOfCoordinateRequestsRunsEndToEnd) {
  std::vector<Card> deck;
  auto add = [&](const std::vector<Card>& cards) { deck.insert(deck.end(), cards.begin(), cards.end()); };
  // 0001: two requests; the first asks for new lines ("YES"), the second is the last.
  add({title("0001", "COOR ON A TANGENT")});
  add(kRoadway);
  add(kOneLine);
  add({coor("  2", "", "FIRST POINTS", "YES"), point(" 1", "P1", "0.", "10000."), point(" 2", "P2", "-250.", "10012."),
       Card("7").at(2, " 1").at(4, "CRD").at(9, "12."), Card("7").at(2, " 2").at(4, "END"),
       coor("  1", "LAST", "LAST POINT"), point(" 3", "P3", "400.", "9990.")});
  // 0002: a "P" card where a point card belongs; the stray "C" card is skipped.
  add({title("0002", "POINT CARD MISSING")});
  add(kRoadway);
  add(kOneLine);
  add({coor("  2", "LAST", ""), point(" 1", "P1", "0.", "10000."), Card("P").at(3, " 2"), point(" 9", "", "0.", "0.")});
  // 0003: a request for no points.
  add({title("0003", "NO POINTS")});
  add(kRoadway);
  add(kOneLine);
  add({coor("  0", "LAST", ""), point(" 1", "P1", "0.", "10000.")});
  // 0004: the second point lies before the back station (station 900).
  add({title("0004", "BEFORE THE BACK STATION")});
  add(kRoadway);
  add(kOneLine);
  add({coor("  2", "LAST", ""), point(" 1", "P1", "0.", "10000."), point(" 2", "P2", "-600.", "10000.")});
  // 0005: a line card where the span header belongs; the "9" card ends the run.
  add({title("0005", "NO SPAN HEADER")});
  add(kRoadway);
  add(kOneLine);
  add({Card("7").at(2, " 1").at(4, "CRD"), Card("9"), title("0006", "NOT READ")});

  const std::string text = testing::deck(deck);
  StringLineSource source(text);
  CardReader cards(source, "/d/deck.cards");
  StringSink sink;
  ReportWriter report(sink);
  DeckPhases phases;
  run_deck(cards, report, RunStamp{"14-DEC-26", "13:05:09"}, phases);
  report.close();

  std::vector<Lines> expected = {
      problem_top("0001", "COOR ON A TANGENT"),
      lines_page("       0.0000"),
      coordinate_page("0001", "FIRST POINTS"),
      {kRowP1, kRowP2},
      lines_page("      12.0000"),
      coordinate_page("0001", "LAST POINT"),
      {kRowP3},
      problem_top("0002", "POINT CARD MISSING"),
      lines_page("       0.0000"),
      coordinate_page("0002", ""),
      {kRowP1, error_line(" 14", "0002")},
      problem_top("0003", "NO POINTS"),
      lines_page("       0.0000"),
      coordinate_page("0003", ""),
      {error_line(" 12", "0003")},
      problem_top("0004", "BEFORE THE BACK STATION"),
      lines_page("       0.0000"),
      coordinate_page("0004", ""),
      {kRowP1, error_line(" 17", "0004")},
      problem_top("0005", "NO SPAN HEADER"),
      lines_page("       0.0000"),
      {error_line("  9", "0005")},
  };
  StringSink expected_sink;
  ReportWriter expected_report(expected_sink);
  for (const Lines& block : expected)
    for (const std::string& line : block) expected_report.write_line(line);
  expected_report.close();
  EXPECT_EQ(sink.bytes(), expected_sink.bytes());
}

Card span_header(const std::string& mode) { return Card("8").at(2, "SPAN").at(7, "S1").at(9, "  0").at(13, mode); }
Card bent(const std::string& letter, const std::string& type, const std::string& station,
          const std::string& sta_norm = "") {
  return Card(letter).at(5, type).at(9, station).at(27, sta_norm);
}

// Runs the alignment and span phases of one problem on `span`, kept from the
// problems before, as the driver does.
testing::StepResult run_problem(SpanState& span, const std::vector<Card>& span_cards) {
  const std::string text = testing::deck(kRoadway) + testing::deck(span_cards);
  AlignmentModel model;
  return testing::run_step(text, model, [&](ProblemContext& p, AlignmentModel& m) {
    read_alignment(p, m);
    SpanContext ctx{m, span};
    run_span_phase(p, ctx);
  });
}

// Span after span on the same lines: a SAME back bent in the second span
// takes over the first span's ahead bent; "LAST" ends the phase.
TEST(SpanPhase, SpansFollowOneAnother) {
  SpanState span;
  std::vector<Card> cards = kOneLine;
  cards.insert(cards.end(), {span_header(""), bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300."),
                             span_header("LAST"), bent("B", "SAME", ""), bent("A", "PARL", "1300.", "50."), Card("9")});
  const auto run = run_problem(span, cards);
  ASSERT_EQ(run.error_no, 0);
  EXPECT_EQ(run.next, "9   ");
  EXPECT_EQ(span.span_ordinal, 2);
  EXPECT_NEAR(span.bent(Bent::back).bent_sta, 1300.0, 1e-9);
  EXPECT_NEAR(span.bent(Bent::ahead).bent_sta, 1350.0, 1e-9);
}

// Each problem's span phase starts afresh: a SAME back bent after a
// coordinate request alone has no ahead bent of its own problem to take over,
// though the problem before left one in the tables.
TEST(SpanPhase, SameBentNeedsAnAheadBentOfItsOwnProblem) {
  SpanState span;
  std::vector<Card> first = kOneLine;
  first.insert(first.end(), {span_header("LAST"), bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300.")});
  ASSERT_EQ(run_problem(span, first).error_no, 0);

  std::vector<Card> second = kOneLine;
  second.insert(second.end(), {coor("  1", "", ""), point(" 1", "P1", "0.", "10000."), span_header("LAST"),
                               bent("B", "SAME", ""), bent("A", "SKEW", "1400.")});
  const auto run = run_problem(span, second);
  EXPECT_EQ(run.error_no, 10);
  EXPECT_EQ(run.next, "A   ");
}

}  // namespace
}  // namespace deckgeom
