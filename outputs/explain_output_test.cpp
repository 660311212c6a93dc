/*
 * Compares the exact text that --explain leaves on the error console with the line expected for a
 * fault. The tables of cases build small decks from one helper per card kind and run them through
 * the problem driver; a card's place in the deck fixes the line number its message must name.
 * States that no card can bring about are made by changing the tables between phases, or by
 * calling a geometry function on a hand-built fixture and reading the error it throws. Adding a
 * card to a shared helper shifts the line numbers expected by the cases built on it.
 */
#include "outputs/explain_output.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "alignment/alignment_phase.hpp"
#include "outputs/output_events.hpp"
#include "outputs/output_test_support.hpp"
#include "alignment/alignment_test_support.hpp"
#include "plan/angle_constants.hpp"
#include "cards/keywords.hpp"
#include "driver/deck_phases.hpp"
#include "driver/problem_driver.hpp"
#include "geometry/bent_solution.hpp"
#include "geometry/crossing.hpp"
#include "alignment/deck_elevation.hpp"
#include "alignment/plan_alignment_test_support.hpp"
#include "geometry/span_test_support.hpp"
#include "geometry/taper_spiral.hpp"
#include "span/bents.hpp"
#include "span/coordinate_rows.hpp"
#include "span/line_preparation.hpp"
#include "span/line_resolution.hpp"
#include "span/long_lines.hpp"
#include "span/span_header.hpp"
#include "span/span_rows.hpp"
#include "span/tlines.hpp"

namespace deckgeom {
namespace {

using testing::Card;
using Deck = std::vector<Card>;

// Standard error as a test sees it.
class CollectedConsole : public Console {
 public:
  // Pieces are joined in the order written, so several failures make one string and an unexpected
  // extra line shows up as a mismatch.
  void write(std::string_view text) override { text_ += text; }
  std::optional<std::string> read_line() override { return std::nullopt; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// What --explain writes for a deck run with `phases`; the card file is
// "bridge.cards" as the designer named it.
std::string explain(const Deck& deck, Phases& phases) {
  // Card n of the deck becomes line n of the text, the number the messages give. The reader gets a
  // full path and the output below a short name, so the tests also show that a message uses the
  // name handed to ExplainOutput.
  const std::string text = testing::deck(deck);
  StringLineSource source(text);
  CardReader cards(source, "/home/designer/bridge.cards");
  StringSink sink;
  ReportWriter report(sink);
  CollectedConsole errors;
  ExplainOutput output(errors, "bridge.cards");
  // The line needs no table of the phases.
  const AlignmentModel model;
  const SpanState span;
  OutputEvents events(model, span);
  // The output has to be added before run_deck, since it hears of a failed problem only through
  // these events.
  events.add(output);
  run_deck(cards, report, RunStamp{"14-DEC-26", "13:05:09"}, phases, events);
  return errors.text();
}

// New phases for each deck, so no tables carry over from one case to the next.
std::string explain(const Deck& deck) {
  DeckPhases phases;
  return explain(deck, phases);
}

// The problem data as a test may change it between the phases.
struct Tables {
  AlignmentModel& model;
  SpanState& span;
};

// The phases of one problem run piece by piece, with a chance to put the
// tables into a state that no deck reaches: for the checks that guard
// against a fault in the program rather than in the cards.
class AdjustedPhases : public Phases {
 public:
  std::function<void(Tables&)> before_solution;  // after the bent cards
  // For a coordinate request this runs right after the header card, just before the rows are
  // reported; before_solution is not reached then.
  std::function<void(Tables&)> before_output;    // after the T-line cards

  void alignment(ProblemContext& problem) override { read_alignment(problem, model_); }
  // The steps follow the order of the cards: the line set, the header that decides between
  // coordinates and a span, the bents, the T-lines. The bents are solved before the T-line cards
  // are read, so a fault in the bents is reported ahead of one in a T-line. Changing the order
  // would read cards out of turn and change which error comes first.
  void span(ProblemContext& problem) override {
    SpanContext ctx{model_, span_};
    Tables tables{model_, span_};
    start_span_phase(ctx);
    read_lines(problem, ctx);
    read_span_header(problem, span_.header);
    if (span_.header.request == SpanRequest::coordinates) {
      // An empty std::function throws when it is called, so each hook is tested first.
      if (before_output) before_output(tables);
      report_coordinate_rows(problem, ctx);
      return;
    }
    write_span_input_page(problem, span_.header);
    read_bents(problem, ctx);
    if (before_solution) before_solution(tables);
    solve_bents(ctx.model, ctx.span);
    read_tlines(problem, ctx);
    if (before_output) before_output(tables);
    report_span_rows(problem, ctx);
  }

 private:
  AlignmentModel model_;
  SpanState span_;
};

// The cards of a deck. Line 1 of every deck is the title card of problem
// 0012; the roadway cards follow on lines 2 to 6, the span cards from line 7.
Card title() { return Card("*").at(2, "B02").at(5, "0012").at(9, "EXPLAIN"); }

// Stations 1000 to 2000, reference point 1500 with its radial toward +Y: the
// survey line is Y = 10000 run toward +X with station 1500 at X = 0, so the
// point (x, 10000 + d) has station 1500 + x and offset d. Profile from
// elevation 100 at 1000.
Card location() { return Card("1").at(2, "1000.").at(12, "2000.").at(22, "1500.").at(32, "90"); }
// A blank "2" card means no curvature, with the P.C. at the back station 1000 and the P.T. at the
// ahead station 2000: the main segment takes up the whole alignment, and there is no back or ahead
// segment.
Card tangent() { return Card("2"); }
// A 20-degree curve alone, centred on the origin (radius 100 / (20 DEG2RAD)
// = 286.4789 ft); the radial is 90 degrees at 1500.
Card curve() { return Card("2").at(20, "20"); }
// PVI Z is where the profile starts. The default equals the back station, so the profile covers
// the alignment from its beginning; a later value such as 1100 leaves station 1050 before the
// profile.
Card pvis(const std::string& pvi_z = "1000.") { return Card("3").at(2, pvi_z); }
Card grades() { return Card("4").at(2, "100.").at(10, "2."); }
Card level() { return Card("5").at(2, "LVL"); }
// One lane group from -24 to 24 ft about its pivot at 0, for superelevation.
Card lanes() { return Card("5").at(5, "-24.").at(13, "0.").at(21, "0.").at(29, "0.").at(37, "24."); }

Deck roadway(const Card& curves = tangent()) { return {title(), location(), curves, pvis(), grades(), level()}; }

Deck operator+(Deck deck, const Deck& more) {
  deck.insert(deck.end(), more.begin(), more.end());
  return deck;
}

// Card "7": NO. (2-3), TYPE (4-6), REF. (7-8), DR / X1 (9-18), STA./ Y1
// (19-28), TR / R / X2 (29-38), Y2 (39-48).
Card line(int no, const std::string& type, const std::string& ref = "", const std::string& dr = "",
          const std::string& sta = "", const std::string& tr = "", const std::string& y2 = "") {
  std::string number = std::to_string(no);
  if (number.size() < 2) number = " " + number;
  return Card("7").at(2, number).at(4, type).at(7, ref).at(9, dr).at(19, sta).at(29, tr).at(39, y2);
}
// Card "8": keyword (2-5), span (7-8), count (9-11), mode (13-16).
Card header(const std::string& count = "  0", const std::string& key = "SPAN", const std::string& mode = "LAST") {
  return Card("8").at(2, key).at(7, "S1").at(9, count).at(13, mode);
}
// Bent card: letter, type (5-8), station (9-18), skew (19-26), STA./NORM. (27-36).
Card bent(const std::string& letter, const std::string& type, const std::string& station,
          const std::string& sta_norm = "") {
  // The skew columns 19-26 are left blank, so on the tangent roadway a SKEW bent stands square to
  // the survey line: one at station 1495 lies along X = -5.
  return Card(letter).at(5, type).at(9, station).at(27, sta_norm);
}
// T card: number (2-3), LINE (4-7), CODE (8-11), bent (12), first value
// (13-22), line (23-24), second value (25-32, the angle DDDMMSSs of SKEW and
// ANGL with four implied decimals).
Card tcard(const std::string& no, const std::string& kind, const std::string& code, const std::string& letter,
           const std::string& value1, const std::string& line1 = "", const std::string& value2 = "") {
  // The second value is an angle for SKEW and ANGL, but a Y for a PTPT T-line given by COOR, whose
  // X is the first value. Left blank it makes the angle zero, which the AngleOfZero case relies
  // on.
  return Card("T").at(2, no).at(4, kind).at(8, code).at(12, letter).at(13, value1).at(23, line1).at(25, value2);
}
// Point card "C": number (3-4), X (9-18), Y (19-28).
Card point(const std::string& x, const std::string& y = "10000.") { return Card("C").at(3, " 1").at(9, x).at(19, y); }
Card superelevation(const std::string& word, const std::string& station) {
  return Card("6").at(2, word).at(7, station);
}

// The span cards of a plain span on the tangent roadway: line 1 a chord
// (lines 7 and 8), the header (9), bents at 1200 (10) and 1300 (11).
Deck plain_span(const std::string& tlines = "  0") {
  return {line(1, "CRD"), line(2, "END"), header(tlines), bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300.")};
}
// A coordinate request for one point, after line 1 (lines 7 to 10).
Deck point_request(const Card& point_card) {
  return {line(1, "CRD"), line(2, "END"), header("  1", "COOR"), point_card};
}

// Spells the line out instead of calling explain_line, so that a change in the message format
// fails the tests. The problem number is fixed at the 0012 that title() punches; a case with
// another number has to write its line in full.
std::string explained(int line_no, int error_no, const std::string& cause) {
  return "bridge.cards:" + std::to_string(line_no) + ": problem 0012: error " + std::to_string(error_no) + ": " +
         cause + "\n";
}

struct ExplainCase {
  std::string name;
  Deck deck;
  std::string line;  // the whole explain line
};

void expect_cases(const std::vector<ExplainCase>& cases) {
  // The whole console text is compared, so a deck that runs without a failure leaves an empty text
  // and fails the case too. EXPECT lets the remaining cases run, and the name tells which one
  // failed.
  for (const ExplainCase& c : cases) EXPECT_EQ(explain(c.deck), c.line) << c.name;
}

// A deck here ends with the card its message names, since the problem is given up there. The
// problem number is known even when the title card is bad, because it stands in columns 5-8: "X"
// followed by "B020012" from column 2 still gives problem 0012.
TEST(Explain, TitleAndAlignmentCards) {
  const Card l1 = location();
  const Card c3 = pvis();
  const Card c4 = grades();
  const std::string hc = "horizontal curve card \"2\": ";
  // The curve card is card 3 of these decks. Its P.C. station starts in column 10 and its P.T. in
  // 28; the degrees of curves no. 1, 2 and 3 start in columns 2, 20 and 38. A back segment exists
  // only if the P.C. lies after the back station: a P.C. of 1200 against 1000 gives one, a blank
  // field does not.
  const auto curves = [&](const Card& c2) { return Deck{title(), l1, c2}; };
  expect_cases({
      {"TitleNotStar",
       {Card("X").at(2, "B020012")},
       explained(1, 1, "first title card: column 1 holds \"X\", not \"*\"")},
      {"ProgramCode",
       {Card("*").at(2, "B030012")},
       explained(1, 1, "first title card: columns 2-4 hold \"B03\", not the program code \"B02\"")},
      {"Continuation",
       {Card("*").at(2, "B020012").at(9, "LONG TITLE").at(77, "CONT"), Card("X").at(2, "MORE")},
       explained(2, 1,
                 "continuation title card: column 1 holds \"X\", not \"*\" (the title card before it ends "
                 "in \"CONT\")")},
      {"LocationCode", {title(), Card("2")}, explained(2, 2, "location card \"1\" expected, but column 1 holds \"2\"")},
      {"ReferenceOutsideMain",
       {title(), Card("1").at(2, "1000.").at(12, "2000.").at(22, "2500.").at(32, "90"), tangent()},
       explained(3, 2,
                 hc + "the reference station 2500.0000 of the location card lies outside the main segment, "
                      "from the P.C. station 1000.0000 to the P.T. station 2000.0000")},
      {"CurveCode", curves(Card("3")),
       explained(3, 3, "horizontal curve card \"2\" expected, but column 1 holds \"3\"")},
      {"PcAfterPt", curves(Card("2").at(10, "1600.").at(28, "1400.")),
       explained(3, 3, hc + "the P.C. station 1600.0000 lies after the P.T. station 1400.0000")},
      {"MainNegative", curves(Card("2").at(20, "-2")),
       explained(3, 3, hc + "curve no. 2 (-2-00-00.00) has a negative degree of curve")},
      {"BackCurveWithoutSegment", curves(Card("2").at(2, "5")),
       explained(3, 3,
                 hc + "curve no. 1 (5-00-00.00) is given, but the alignment has no back segment: the P.C. "
                      "station 1000.0000 does not lie after the back station 1000.0000")},
      {"BackCancelsMain", curves(Card("2").at(2, "-2").at(10, "1200.").at(20, " 2").at(28, "1800.")),
       explained(3, 3,
                 hc + "curve no. 1 (-2-00-00.00) has a negative degree of curve that cancels curve no. 2 "
                      "(2-00-00.00): no back segment is left")},
      {"BackOutweighsMain", curves(Card("2").at(2, "-3").at(10, "1200.").at(28, "1800.")),
       explained(3, 3,
                 hc + "curve no. 1 (-3-00-00.00) has a negative degree of curve that outweighs curve no. 2 "
                      "(0-00-00.00)")},
      {"BackNegative", curves(Card("2").at(2, "-1").at(10, "1200.").at(20, " 3").at(28, "1800.")),
       explained(3, 3, hc + "curve no. 1 (-1-00-00.00) has a negative degree of curve")},
      {"AheadCurveWithoutSegment", curves(Card("2").at(38, "5")),
       explained(3, 3,
                 hc + "curve no. 3 (5-00-00.00) is given, but the alignment has no ahead segment: the P.T. "
                      "station 2000.0000 does not lie before the ahead station 2000.0000")},
      {"AheadCancelsMain", curves(Card("2").at(10, "1200.").at(20, " 2").at(28, "1800.").at(38, "-2")),
       explained(3, 3,
                 hc + "curve no. 3 (-2-00-00.00) has a negative degree of curve that cancels curve no. 2 "
                      "(2-00-00.00): no ahead segment is left")},
      {"AheadOutweighsMain", curves(Card("2").at(10, "1200.").at(28, "1800.").at(38, "-3")),
       explained(3, 3,
                 hc + "curve no. 3 (-3-00-00.00) has a negative degree of curve that outweighs curve no. 2 "
                      "(0-00-00.00)")},
      {"AheadNegative", curves(Card("2").at(10, "1200.").at(20, " 3").at(28, "1800.").at(38, "-1")),
       explained(3, 3, hc + "curve no. 3 (-1-00-00.00) has a negative degree of curve")},
      {"PviCode",
       {title(), l1, tangent(), Card("4")},
       explained(4, 4, "vertical curve card \"3\" expected, but column 1 holds \"4\"")},
      {"GradeCode",
       {title(), l1, tangent(), c3, Card("5")},
       explained(5, 5, "grade card \"4\" expected, but column 1 holds \"5\"")},
      {"FirstCurveLength",
       {title(), l1, tangent(), c3, Card("4").at(2, "100.").at(10, "2.").at(19, "-200.")},
       explained(5, 5, "grade card \"4\": the length LVC 1 of the first vertical curve is -200.000, below zero")},
      {"SecondCurveLength",
       {title(), l1, tangent(), Card("3").at(2, "1000.").at(12, "1500."),
        Card("4").at(2, "100.").at(10, "2.").at(19, "200.").at(35, "-100.")},
       explained(5, 5, "grade card \"4\": the length LVC 2 of the second vertical curve is -100.000, below zero")},
      {"CrownCode",
       {title(), l1, tangent(), c3, c4, Card("6")},
       explained(6, 6, "crown card \"5\" expected, but column 1 holds \"6\"")},
  });
}

TEST(Explain, CrownAndSuperelevationCards) {
  const Deck top{title(), location(), tangent(), pvis(), grades()};
  const std::string cc = "crown card \"5\": ";
  const auto crown = [&](const Card& c5) { return top + Deck{c5}; };
  const auto table = [&](const Deck& rows) { return top + Deck{lanes()} + rows; };
  Deck ten_rows{superelevation("STAR", "1000.")};
  for (int r = 2; r <= 10; ++r) ten_rows.push_back(superelevation("", std::to_string(900 + 100 * r) + "."));
  expect_cases({
      {"ParabolaWithoutDistance", crown(Card("5").at(2, "PAR").at(13, "24.")),
       explained(6, 6,
                 cc + "the parabolic crown has S.R. 2 zero, but S.R. 2 is the distance from the crown at "
                      "which the drop S.R. 3 is reached")},
      {"NegativeLaneWidth", crown(Card("5").at(5, "-24.").at(13, "-30.").at(21, "0.").at(29, "0.").at(37, "24.")),
       explained(6, 6, cc + "lane 1 has a negative width: S.R. 1 at -30.0000 lies before S.R.INS. at -24.0000")},
      {"OutsideGroupReversed", crown(lanes().at(45, "40.").at(73, "30.")),
       explained(6, 6,
                 cc + "the outside lanes run from S.R.OUTS. at 40.0000 back to S.R. 6 at 30.0000, but the "
                      "first may not lie after the last")},
      {"GroupsOverlap", crown(lanes().at(45, "20.").at(52, "30.").at(66, "35.").at(73, "40.")),
       explained(6, 6,
                 cc + "the outside lanes overlap the inside lanes: S.R.OUTS. at 20.0000 lies before S.R. 3 at "
                      "24.0000")},
      {"InsideLanesReversed", crown(Card("5").at(5, "24.")),
       explained(6, 7,
                 cc + "the inside lanes run from S.R.INS. at 24.0000 to S.R. 3 at 0.0000, but the first must "
                      "lie before the last")},
      {"SuperelevationCode", table({Card("7")}),
       explained(7, 7, "superelevation card 1 (\"6\") expected, but column 1 holds \"7\"")},
      {"ConstantAfterStart", table({superelevation("STAR", "1000."), superelevation("CONS", "")}),
       explained(8, 7, "superelevation card 2: \"CONS\" may only stand on the first superelevation card")},
      {"StartTwice", table({superelevation("STAR", "1000."), superelevation("STAR", "1500.")}),
       explained(8, 7, "superelevation card 2: \"STAR\" may only stand on the first superelevation card")},
      {"OpensWithFini", table({superelevation("FINI", "1000.")}),
       explained(7, 7, "superelevation card 1: the table opens with \"FINI\", not \"CONS\" or \"STAR\"")},
      {"StationsGoBack", table({superelevation("STAR", "1500."), superelevation("FINI", "1400.")}),
       explained(8, 7,
                 "superelevation card 2: the station 1400.0000 does not lie after the station 1500.0000 of "
                 "the card before")},
      {"NoFiniByTheTenthCard", table(ten_rows),
       explained(16, 7,
                 "superelevation card 10: no \"FINI\" by the tenth card: a table holds at most ten "
                 "superelevation cards")},
      {"UnknownWord", table({superelevation("STAR", "1000."), superelevation("XYZ", "1500.")}),
       explained(8, 7, "superelevation card 2: the word \"XYZ\" is none of \"CONS\", \"STAR\", \"FINI\" or a blank")},
  });
}

TEST(Explain, LongitudinalLineCards) {
  Deck thirty;
  for (int n = 1; n <= 30; ++n) thirty.push_back(line(n, "CRD"));
  thirty.push_back(line(31, "CRD"));
  const std::string tail_words = "the type \"XYZ\" is none of CRD, ARC, RLG, PAR, PIA, PIB, COR, STP, CTP, COS";
  // The CTP cases go through its conditions in turn: station 1500 of the tangent has no curve
  // centre, on the curve a blank TR is a taper of zero, and a TR of 1.E308 is itself a finite
  // double but gives no finite taper with the radius 286.4789, as doubles end near 1.8e308.
  expect_cases({
      {"LineCode", roadway() + Deck{Card("8")},
       explained(7, 8, "line card 1 (\"7\") expected, but column 1 holds \"8\"")},
      {"LineNumber", roadway() + Deck{line(2, "CRD")},
       explained(7, 8, "line card 1 expected, but the card is numbered 2")},
      {"EndFirst", roadway() + Deck{line(1, "END")},
       explained(7, 8, "line card 1: the set ends (\"END\") before its first line")},
      {"ThirtyFirstLine", roadway() + thirty,
       explained(37, 8,
                 "the card after line card 30 has the type \"CRD\", not \"END\": a set holds at most 30 "
                 "lines")},
      {"NoReference", roadway() + Deck{line(1, "RLG")},
       explained(7, 8,
                 "line card 1: the \"RLG\" line gives the reference line number 0, but lines are numbered "
                 "from 1")},
      {"ReferenceBeyondThirty", roadway() + Deck{line(1, "PAR", "31")},
       explained(7, 8, "line card 1: the \"PAR\" line refers to line 31, but a set holds at most 30 lines")},
      {"ReferenceToItself", roadway() + Deck{line(1, "CRD"), line(2, "PIA", " 2")},
       explained(8, 8, "line card 2: the \"PIA\" line refers to itself (line 2)")},
      {"TaperSpiralOnTangent", roadway() + Deck{line(1, "CTP", "", "", "1500.")},
       explained(7, 8,
                 "line card 1: the CTP line's station 1500.0000 lies on a tangent, but a taper spiral is "
                 "laid about a curve's centre")},
      {"TaperSpiralWithoutTaper", roadway(curve()) + Deck{line(1, "CTP", "", "", "1500.")},
       explained(7, 8, "line card 1: the CTP line's taper TR is 0.0000: no spiral")},
      {"TaperSpiralOverflowing", roadway(curve()) + Deck{line(1, "CTP", "", "", "1500.", "1.E308")},
       explained(7, 8,
                 "line card 1: the CTP line's taper TR 1.000000e+308 on the curve of radius 286.4789 gives "
                 "no finite taper")},
      {"UnknownType", roadway() + Deck{line(1, "XYZ")}, explained(7, 8, "line card 1: " + tail_words)},
      // Found when the set is closed by its END card (line 9): the card at
      // fault is line card 2.
      {"ReferenceBeyondTheSet", roadway() + Deck{line(1, "CRD"), line(2, "RLG", " 5", "10."), line(3, "END")},
       explained(8, 8, "line card 2: the line refers to line 5, but the set has 2 lines")},
      // A COS line is a circle of radius 100 about (0, 9900).
      {"ParallelToACircle",
       roadway() + Deck{line(1, "COS", "", "0.", "1500.", "100."), line(2, "PAR", " 1", "10."), line(3, "END")},
       explained(8, 8,
                 "line card 2: the PAR line refers to line 1, a circle, which has no direction to run parallel "
                 "to")},
      // Found by the bent solution after the ahead bent card (line 13).
      {"ReferenceOfAReference",
       roadway() + Deck{line(1, "CRD"), line(2, "RLG", " 1", "10."), line(3, "RLG", " 2", "10."), line(4, "END"),
                        header(), bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300.")},
       explained(9, 8,
                 "line card 3: the \"RLG\" line refers to line 2, which itself refers to line 1: a reference "
                 "line may not refer to another line")},
      // On the curve the ARC line is the circle of radius 286.4789 about the
      // origin: a PAR line has nothing straight to run along.
      {"ParallelToALineNotStraightInTheSpan",
       roadway(curve()) + Deck{line(1, "ARC"), line(2, "PAR", " 1", "10."), line(3, "END"), header(),
                               bent("B", "SKEW", "1490."), bent("A", "SKEW", "1510.")},
       explained(8, 8,
                 "line card 2: the \"PAR\" line is laid parallel to line 1, which is not straight in this "
                 "span")},
  });
}

TEST(Explain, SpanHeaderAndBentCards) {
  const Deck lines{line(1, "CRD"), line(2, "END")};
  const auto span = [&](const Deck& cards) { return roadway() + lines + cards; };
  expect_cases({
      {"HeaderCode", span({line(1, "CRD")}),
       explained(9, 9, "span header card \"8\" expected, but column 1 holds \"7\"")},
      // Found when the T-lines are to be read, after the bent cards.
      {"NegativeTLineCount", span({header(" -1"), bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300.")}),
       explained(9, 9, "span header card: the number of T-lines is -1, below zero")},
      {"TooManyTLines", span({header(" 21")}),
       explained(9, 11, "span header card: 21 T-lines, but a span holds at most 20")},
      {"Keyword", span({header("  0", "XYZ")}),
       explained(9, 12, "span header card: the keyword \"XYZ\" is neither \"SPAN\" nor \"COOR\"")},
      {"NoPoints", span({header("  0", "COOR")}),
       explained(9, 12,
                 "span header card: \"COOR\" asks for 0 points, but a coordinate request needs at least one "
                 "point card")},
      {"BentLetter", span({header(), bent("A", "SKEW", "1200.")}),
       explained(10, 10, "back bent card: column 1 holds \"A\", not \"B\"")},
      {"BentType", span({header(), bent("B", "XYZ", "1200.")}),
       explained(10, 10,
                 "back bent card: the bent type \"XYZ\" is none of \"SKEW\", \"PSTA\", \"PARL\", \"PREV\", "
                 "\"SAME\"")},
      {"PreviousOnTheBackBent", span({header(), bent("B", "PREV", "1200.")}),
       explained(10, 10, "back bent card: \"PREV\" may only stand on the ahead bent card (parallel to the back bent)")},
      {"PreviousWithoutPlace", span({header(), bent("B", "SKEW", "1200."), bent("A", "PREV", "")}),
       explained(11, 10,
                 "ahead bent card: the \"PREV\" bent gives neither a normal distance (STA./NORM.) nor a "
                 "station: both are zero")},
      {"SameInTheFirstSpan", span({header(), bent("B", "SAME", "")}),
       explained(10, 10,
                 "back bent card: \"SAME\" in the problem's first span: there is no ahead bent of a span "
                 "before to take over")},
      {"SameAfterCoordinatesOnly", span({header("  1", "COOR", ""), point("0."), header(), bent("B", "SAME", "")}),
       explained(12, 10,
                 "back bent card: \"SAME\", but no span of this problem has built an ahead bent to take over "
                 "(only coordinate requests came before)")},
      {"ParallelBentWithoutDistance", span({header(), bent("B", "PARL", "1200.")}),
       explained(10, 16,
                 "back bent card: the normal distance is zero: the side of the line at station 1200.0000 "
                 "that the parallel line lies on cannot be told")},
  });
}

TEST(Explain, TLineCards) {
  const auto tline = [](const Card& t) { return roadway() + plain_span("  1") + Deck{t}; };
  const std::string on_line1 = "T-line card 1: the point on line 1 ";
  // A SKEW T-line is placed by its own station 1250 and may leave the bent letter blank. The PARL,
  // CONS and PTPT cases name a bent to measure from or run parallel to, and "X" is neither "B" nor
  // "A".
  expect_cases({
      {"Code", tline(Card("X")), explained(12, 11, "T-line card 1: column 1 holds \"X\", not \"T\"")},
      {"Number", tline(tcard(" 2", "SKEW", "", "", "1250.")),
       explained(12, 11, "T-line card 1: the card is numbered 2, but T-line 1 comes next")},
      {"AngleTooLarge", tline(tcard(" 1", "SKEW", "", "", "1250.", "", "1.E20")),
       explained(12, 11,
                 "T-line card 1: the angle 1.000000e+20 is too large to read as degrees, minutes and "
                 "seconds")},
      {"AngleOfZero", tline(tcard(" 1", "ANGL", "DIST", "B", "10.", " 1")),
       explained(12, 11,
                 "T-line card 1: the ANGL T-line's angle is zero: it would run along line 1 instead of "
                 "across it")},
      {"ParallelToNoBent", tline(tcard(" 1", "PARL", "NORM", "X", "10.")),
       explained(12, 11,
                 "T-line card 1: the PARL T-line is laid parallel to the bent \"X\", but the bents are "
                 "\"B\" and \"A\"")},
      {"DistanceFromNoBent", tline(tcard(" 1", "CONS", "DIST", "X", "10.")),
       explained(12, 11,
                 "T-line card 1: the CONS DIST distance is measured from the bent \"X\", but the bents are "
                 "\"B\" and \"A\"")},
      {"ProportionFromNoBent", tline(tcard(" 1", "CONS", "PROP", "X", ".5")),
       explained(12, 11,
                 "T-line card 1: the CONS PROP proportion is measured from the bent \"X\", but the bents "
                 "are \"B\" and \"A\"")},
      {"ConstantCode", tline(tcard(" 1", "CONS", "XYZ", "B", "10.")),
       explained(12, 11, "T-line card 1: the CONS T-line's code \"XYZ\" is neither \"DIST\" nor \"PROP\"")},
      {"LineWord", tline(tcard(" 1", "XYZ", "DIST", "B", "10.")),
       explained(12, 11,
                 "T-line card 1: the LINE word \"XYZ\" is none of \"SKEW\", \"ANGL\", \"PARL\", \"CONS\", "
                 "\"PTPT\"")},
      {"PointOnNoLine", tline(tcard(" 1", "PTPT", "DIST", "B", "10.", " 5")),
       explained(12, 11, "T-line card 1: the point is to lie on line 5, but the set has lines 1 to 1")},
      {"PointByNoWord", tline(tcard(" 1", "PTPT", "XYZ", "B", "10.", " 1")),
       explained(12, 11, on_line1 + "is given by the word \"XYZ\", neither \"DIST\" nor \"PROP\"")},
      {"PointFromNoBent", tline(tcard(" 1", "PTPT", "DIST", "X", "10.", " 1")),
       explained(12, 11, on_line1 + "is measured from the bent \"X\", but the bents are \"B\" and \"A\"")},
      // On the curve the ARC line is a circle in the span: it has no
      // direction for an angle to be measured from.
      {"AngleFromALineNotStraight",
       roadway(curve()) + Deck{line(1, "ARC"), line(2, "END"), header("  1"), bent("B", "SKEW", "1490."),
                               bent("A", "SKEW", "1510."), tcard(" 1", "ANGL", "DIST", "B", "10.", " 1", "450.")},
       explained(12, 11,
                 "T-line card 1: the ANGL T-line's angle is measured from line 1, which is not straight in "
                 "this span")},
  });
}

// On this survey line a point's station is 1500 plus its X: -600 gives 900, before the alignment's
// 1000, and 600 gives 2100, beyond 2000; both are error 17. Inside the alignment the profile and
// the superelevation table have ranges of their own, and leaving them is error 13: 1050 lies
// before a profile begun at 1100, and 1100 and 1850 fall outside a table from 1200 to 1800.
TEST(Explain, PointsAndCrossings) {
  // With a lane crown and a superelevation table from 1200 to 1800.
  const Deck banked{title(),
                    location(),
                    tangent(),
                    pvis(),
                    grades(),
                    lanes(),
                    superelevation("STAR", "1200."),
                    superelevation("FINI", "1800.")};
  // Main 1-degree curve from 1200 to 1400 (radial 90 degrees at 1300), a
  // back tangent from 300 and a 10-degree ahead curve to 2300. The point
  // 100 ft from the ahead curve's centre (89.9954, 5155.8348), at -90.5
  // degrees from it, is placed beyond the P.T. by the main curve's formula,
  // within the main segment by the back tangent's and far behind the P.C. by
  // the ahead curve's.
  const Deck three_segments{title(),
                            Card("1").at(2, "300.").at(12, "2300.").at(22, "1300.").at(32, "90"),
                            Card("2").at(10, "1200.").at(20, " 1").at(28, "1400.").at(38, "10"),
                            pvis("300."),
                            grades(),
                            level()};
  const Deck span_of_one_tline{header("  1"), bent("B", "SKEW", "1495."), bent("A", "SKEW", "1505.")};
  expect_cases({
      {"PointCode", roadway() + point_request(Card("P")),
       explained(10, 14, "point card 1: column 1 holds \"P\", not \"C\"")},
      {"BeforeTheBackStation", roadway() + point_request(point("-600.")),
       explained(10, 17,
                 "point card 1: the station 900.0000 lies before the back station 1000.0000 of the "
                 "alignment")},
      {"BeyondTheAheadStation", roadway() + point_request(point("600.")),
       explained(10, 17,
                 "point card 1: the station 2100.0000 lies beyond the ahead station 2000.0000 of the "
                 "alignment")},
      {"BeforeTheProfile",
       Deck{title(), location(), tangent(), pvis("1100."), grades(), level()} + point_request(point("-450.")),
       explained(10, 13,
                 "point card 1: the station 1050.0000 lies before the profile, which starts at PVI Z, "
                 "station 1100.0000")},
      {"BeforeTheSuperelevationTable", banked + point_request(point("-400.")),
       explained(12, 13,
                 "point card 1: the station 1100.0000 lies before the superelevation table, which starts at "
                 "station 1200.0000")},
      {"BeyondTheSuperelevationTable", banked + point_request(point("350.")),
       explained(12, 13,
                 "point card 1: the station 1850.0000 lies beyond the superelevation table, which ends at "
                 "station 1800.0000")},
      {"PointOnNoSegment", three_segments + point_request(point("89.1228", "5055.8386")),
       explained(10, 15,
                 "point card 1: the point (89.1228, 5055.8386) lies on none of the alignment segments: each "
                 "puts its station on another one")},
      // The T-line at 1520 is the line X = 20, beyond the COS circle of
      // radius 10 about (0, 9990) that the bents at 1495 and 1505 cross.
      {"TLineMissesACircle",
       roadway() + Deck{line(1, "COS", "", "0.", "1500.", "10."), line(2, "END")} + span_of_one_tline +
           Deck{tcard(" 1", "SKEW", "", "", "1520.")},
       explained(12, 15,
                 "T-line card 1, crossing line 1: the transverse line misses the circle of radius 10.0000 "
                 "about (0.0000, 9990.0000)")},
      // Line 1 runs along Y = 10010 and the T-line through two points along
      // Y = 10020; the card that follows the T card holds its second point.
      {"TLineParallelToALine",
       roadway() + Deck{line(1, "COR", "", "-100.", "10010.", "100.", "10010."), line(2, "END")} + span_of_one_tline +
           Deck{tcard(" 1", "PTPT", "COOR", "", "-100.", "", "10020."), Card(" ").at(13, "100.").at(25, "10020.")},
       explained(12, 15,
                 "T-line card 1, crossing line 1: the transverse line runs parallel to (or along) the line "
                 "it is to cross")},
      // The T-line square to the survey line at 2100 meets line 1 beyond the
      // ahead station.
      {"TLineBeyondTheAlignment", roadway() + plain_span("  1") + Deck{tcard(" 1", "SKEW", "", "", "2100.")},
       explained(12, 17,
                 "T-line card 1, point of line 1: the station 2100.0000 lies beyond the ahead station "
                 "2000.0000 of the alignment")},
  });
}

// Checks that guard against a fault of the program itself, and values no
// card can hold: the tables are put into that state between the phases.
TEST(Explain, StatesNoDeckReaches) {
  struct Adjusted {
    std::string name;
    Deck deck;
    // Each case sets one hook and leaves the other nullptr, an empty function that AdjustedPhases
    // passes over. The choice depends on which step reads the changed value: solving the bents
    // needs the C rule, while the report needs the skip flags and the profile.
    std::function<void(Tables&)> before_solution;
    std::function<void(Tables&)> before_output;
    std::string line;
  };
  const Deck rlg_span = roadway() + Deck{line(1, "CRD"), line(2, "RLG", " 1", "10."), line(3, "END"),
                                         header(),       bent("B", "SKEW", "1200."),  bent("A", "SKEW", "1300.")};
  const std::string rlg_rule =
      "the C column holds -1, but the RLG line 2 is placed on the bent by a C of 0 "
      "(radially) or more (as a line)";
  const std::vector<Adjusted> cases = {
      {"NegativeLineSkip", roadway() + plain_span(), nullptr, [](Tables& c) { c.span.line(1).line_skip = -1; },
       explained(7, 8,
                 "line card 1: the skip flag SK. is -1, but only 0 (reported) and more (left out) have a "
                 "meaning")},
      {"NegativeRuleOnTheBackBent", rlg_span, [](Tables& c) { c.span.tline(kBackBentEntry).tl_rlg_rule = -1; }, nullptr,
       explained(11, 10, "back bent card: " + rlg_rule)},
      {"NegativeRuleOnTheAheadBent", rlg_span,
       [](Tables& c) {
         c.span.tline(kBackBentEntry).tl_rlg_rule = 1;
         c.span.tline(kAheadBentEntry).tl_rlg_rule = -1;
       },
       nullptr, explained(12, 10, "ahead bent card: " + rlg_rule)},
      {"NegativeRuleAfterARadialBackPoint", rlg_span, [](Tables& c) { c.span.tline(kAheadBentEntry).tl_rlg_rule = -1; },
       nullptr,
       explained(12, 16,
                 "ahead bent card: internal check failed: the C column -1, found after the RLG line 2 was "
                 "placed radially on the back bent")},
      {"NegativeSkipFlagOfABent", roadway() + plain_span(), nullptr,
       [](Tables& c) { c.span.tline(kBackBentEntry).tl_skip[0] = -1; },
       explained(10, 16, "back bent card, point of line 1: internal check failed: the skip flag -1 for line 1")},
      {"ProfileEndingShort", roadway() + point_request(point("400.")), nullptr,
       [](Tables& c) { entry(c.model.profile.profile_sta, 2) = 1800.0; },
       explained(10, 13,
                 "point card 1: the station 1900.0000 lies beyond the profile, which ends at station "
                 "1800.0000")},
  };
  for (const Adjusted& c : cases) {
    // A new object for each case, since the hooks alter tables that live in it.
    AdjustedPhases phases;
    phases.before_solution = c.before_solution;
    phases.before_output = c.before_output;
    EXPECT_EQ(explain(c.deck, phases), c.line) << c.name;
  }
}

// The cause a span operation ends the problem with; empty when it does not.
std::string cause_of(const std::function<void()>& op) {
  // Only a ProblemError is caught; another exception leaves the function and fails the test. The
  // text holds the error number and cause but no card line, which `placed` and `placed_cause`
  // below put in front where it matters.
  try {
    op();
  } catch (const ProblemError& e) {
    return std::to_string(e.error_no()) + ": " + e.cause();
  }
  return "";
}

TEST(Explain, DeepChecksWordWhatTheyKnow) {
  using test_alignments::single_tangent;
  using test_span::SpanFixture;
  std::array<int, 3> table{};
  EXPECT_EQ(cause_of([&] { entry(table, 4); }), "16: internal check failed: entry 4 asked of a table of 3 entries");
  EXPECT_EQ(cause_of([] { main_segment_alone(3); }),
            "16: internal check failed: 3 as the count of alignment segments, neither 1 nor 2");

  // T-line 3 radial at station 1500 (the line X = 0) on the tangent roadway.
  SpanFixture f(single_tangent(90.0));
  TLine& t = f.tline_through(3, 0.0, 10000.0, HALFPI);
  t.tl_card_line = 14;
  // Taken as the station of the line it runs parallel to, its own crossing
  // leaves no side to tell.
  const double crossing_sta = cross_survey_line(f.model, f.transverse(3)).sta;
  // The T-line's own crossing is passed as the station of the line it is parallel to, so both
  // stations are 1500 and their difference is zero. Without a sign there is no side to choose,
  // even though the normal distance of 5 is not zero.
  EXPECT_EQ(cause_of([&] { parallel_side_check(f.model, f.transverse(3), crossing_sta, 5.0, t.form.coef_b, 1.0); }),
            "16: the parallel line at the normal distance 5.0000 crosses the survey line at station 1500.0000, not "
            "off the station 1500.0000 of the line it runs parallel to: its side cannot be told");
  // Lines at 45 degrees held one as Y = X, the other as X = Y.
  PlanForm diagonal{.kind = PlanKind::line_y_of_x, .coef_a = 1.0};
  // Putting Y = X into X = Y + 5 leaves 0 = 5, so the lines never meet. As one form is solved for
  // Y and the other for X, they are parallel when the product of their slopes is 1, here 1 * 1,
  // and not simply when the slopes are equal.
  const PlanForm other_diagonal{.kind = PlanKind::line_x_of_y, .coef_a = 1.0, .coef_b = 5.0};
  EXPECT_EQ(cause_of([&] { intersect_form(diagonal, other_diagonal); }),
            "15: the transverse line runs parallel to the line it is to cross, both at 45 degrees to the plan axes");
  // The coefficients still describe the parallel line, yet the cause expected is the circle: the
  // kind has to be checked first.
  diagonal.kind = PlanKind::circle;
  EXPECT_EQ(cause_of([&] { intersect_form(diagonal, other_diagonal); }),
            "16: internal check failed: the transverse line to cross is a circle");
  // A crossing found through the T-line's card names it and its line.
  f.circle_line(2, 100.0, 10000.0, 10.0);
  const auto placed = [&] {
    try {
      // The T-line is X = 0 and the circle's centre lies 100 ft from it with a radius of only 10,
      // so they do not meet. The 14 in the expected text is the card line set on the T-line above.
      cross_line(f.model, f.transverse(3), f.numbered(2), f.numbered(2));
    } catch (const ProblemError& e) {
      return std::to_string(e.card_line()) + " " + e.cause();
    }
    return std::string();
  };
  EXPECT_EQ(placed(),
            "14 T-line card 3, crossing line 2: the transverse line misses the circle of radius 10.0000 "
            "about (100.0000, 10000.0000)");

  AlignmentModel model = single_tangent(90.0);
  // Comparisons of order with NaN are false, so plain tests for "before the start" and "beyond the
  // end" would both let it through as a station in range.
  EXPECT_EQ(cause_of([&] { elevation_at(model, std::numeric_limits<double>::quiet_NaN(), 0.0); }),
            "17: the station is not a number: no elevation can be given");
  // Both arguments are finite doubles, yet the cause has the radius infinite: the overflow arises
  // in the calculation and has to be caught there.
  EXPECT_EQ(cause_of([] { taper_anchor_length_ft(1.0e308, 1.0e308); }),
            "8: the taper spiral of taper 1.000000e+308 ft per radian has no finite length from its pole to the "
            "radius infinite");
}

// A taper spiral about the main curve's centre, anchored at radial theta0
// with signed radius r0 (its arc length from the pole by the closed form).
void spiral(test_span::SpanFixture& f, int n, double a, double r0, double theta0) {
  LongLine& l = f.span.line(n);
  l.line_type = "CTP";
  l.type = LineType::curve_taper;
  l.line_state = l.line_span_state = LineState::taper_spiral;
  l.line_kind = l.form.kind = PlanKind::circle;
  // u is the angle from the pole in radians, as the radius grows by `a` with each radian, and the
  // bracket below gives the arc length. For a = 1e8 and r0 = 100, u is 1e-6 and the length about
  // 100 ft, almost a straight run. For a = 286.4789 and r0 = 5739.578, u is about 20.03 and the
  // length about 58,100 ft.
  const double u = r0 / a;
  l.spiral = {.seg = kMainSeg,
              .a_ft_per_rad = a,
              .s0_ft = a / 2.0 * (u * std::sqrt(1.0 + u * u) + std::asinh(u)),
              .r0_ft = r0,
              .theta0_rad = theta0};
  l.line_back.radial = theta0;
}

TEST(Explain, SpiralsAndReferencesWordWhatTheyKnow) {
  using test_alignments::plan_alignment;
  using test_span::SpanFixture;
  const auto placed_cause = [](const std::function<void()>& op) {
    try {
      op();
    } catch (const ProblemError& e) {
      return std::to_string(e.card_line()) + " " + std::to_string(e.error_no()) + ": " + e.cause();
    }
    return std::string();
  };
  // A taper of 1e8 ft per radian about a curve whose T-line passes 100 ft
  // from the centre: the radius swings by millions of feet at each pass.
  SpanFixture swinging(plan_alignment({.back_sta = 1000.0,
                                       .pc_sta = 1000.0,
                                       .ref_sta = 1500.0,
                                       .pt_sta = 20000.0,
                                       .ahead_sta = 20000.0,
                                       .main_deg = 1.0,
                                       .ref_angle_deg = 0.0}));
  // A change of 0.1 radian in direction moves this spiral's radius by 1e7 ft, while the T-line Y =
  // -100 stays 100 ft from the centre. The passes cannot close in on a crossing, and the limit of
  // 1000 ends them.
  spiral(swinging, 1, 1.0e8, 100.0, 0.0);
  swinging.tline_through(5, 0.0, -100.0, 0.0).tl_card_line = 20;
  EXPECT_EQ(placed_cause([&] { cross_spiral(swinging.model, swinging.transverse(5), swinging.numbered(1)); }),
            "20 15: T-line card 5, crossing line 1: the crossing with the taper spiral does not settle within 1000 "
            "passes");
  // Arc lengths near 1e13 ft lie 0.002 ft apart: the distance is never met
  // closely enough.
  const double radius = 100.0 / DEG2RAD;
  SpanFixture far(plan_alignment({.back_sta = 1000.0,
                                  .pc_sta = 1000.0,
                                  .ref_sta = 1500.0,
                                  .pt_sta = 2000.0,
                                  .ahead_sta = 2000.0,
                                  .main_deg = 1.0,
                                  .ref_angle_deg = 90.0}));
  spiral(far, 1, radius * 0.05, radius + 10.0, HALFPI);
  // 1e13 lies between 2^43 and 2^44, where neighbouring doubles are 2^-9 = 0.00195 ft apart, so
  // the remaining error cannot be brought below that step and the limit on passes has to end the
  // loop. No card is involved, so the message names only the line.
  EXPECT_EQ(cause_of([&] { spiral_point(far.model, far.numbered(1), 1.0e13); }),
            "15: the point at 10000000000000.0000 along the taper spiral of line 1 does not settle within 1000 passes");

  // A PAR line (card on line 8) whose reference line 1 is a taper spiral.
  SpanFixture tangent(test_alignments::single_tangent(90.0));
  tangent.span.side_segs = 1;
  tangent.span.num_lines = 2;
  tangent.span.line(1).line_state = LineState::taper_spiral;
  tangent.span.line(1).spiral.seg = kMainSeg;
  LongLine& par = tangent.span.line(2);
  par.line_type = "PAR";
  par.type = LineType::parallel;
  par.line_ref = 1;
  par.line_state = LineState::follows_survey_line;
  // The first 8 of the expected text is this card line, the second the error number.
  par.line_card_line = 8;
  EXPECT_EQ(placed_cause([&] {
              SpanContext ctx{tangent.model, tangent.span};
              resolve_line_references(ctx);
            }),
            "8 8: line card 2: the PAR line refers to line 1, a taper spiral, which no line can run parallel to");
}

TEST(Explain, OneLinePerFailedProblemAndNoneForTheRest) {
  // Problem 0012 runs to its end (lines 1 to 11); 0013 fails at its
  // location card (line 13) and 0014 at its title card (line 14); the "9"
  // card ends the run.
  const Deck deck =
      roadway() + plain_span() +
      Deck{Card("*").at(2, "B02").at(5, "0013"), Card("2"), Card("*").at(2, "B07").at(5, "0014"), Card("9")};
  EXPECT_EQ(explain(deck),
            "bridge.cards:13: problem 0013: error 2: location card \"1\" expected, but column 1 holds "
            "\"2\"\nbridge.cards:14: problem 0014: error 1: first title card: columns 2-4 hold "
            "\"B07\", not the program code \"B02\"\n");
}

// The card with the NUL is built with an explicit length of 3: from the bare literal the string
// would end at the NUL and the problem number would slip one column to the left. Only column 1 is
// named in the message, as the check stops at the first fault.
TEST(Explain, WordsWithoutACauseAndCharactersThatDoNotPrint) {
  CollectedConsole errors;
  ExplainOutput output(errors, "deck.cards");
  // The empty cause makes explain_line fall back on the general meaning of error 13. Problem 0008
  // is then fed without a failure and must add nothing to the text.
  const ProblemFailure failure{Word("0007"), 13, 42, ""};
  testing::feed_problem_done(output, Word("0007"), &failure);
  testing::feed_problem_done(output, Word("0008"));
  EXPECT_EQ(errors.text(),
            "deck.cards:42: problem 0007: error 13: a station lies outside the profile or the superelevation "
            "table\n");

  // A tab and a NUL punched into a card show as "?", a blank word as " ".
  EXPECT_EQ(explain({Card(std::string(1, '\t')).at(2, std::string("B0\0", 3) + "0012")}),
            "bridge.cards:1: problem 0012: error 1: first title card: column 1 holds \"?\", not \"*\"\n");
  // Columns 2-4 hold three blanks, but the message shows one, since a blank word prints as a
  // single space.
  EXPECT_EQ(explain({Card("*").at(2, "   0012")}),
            "bridge.cards:1: problem 0012: error 1: first title card: columns 2-4 hold \" \", not the program code "
            "\"B02\"\n");
}

}  // namespace
}  // namespace deckgeom
