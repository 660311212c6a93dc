#include "span/coordinate_rows.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "alignment/alignment_phase.hpp"
#include "alignment/alignment_test_support.hpp"
#include "span/span_header.hpp"

namespace deckgeom {
namespace {

using testing::sized;

using testing::blanks;
using testing::Card;
using testing::deck;

// The roadway: stations 1000 to 2000, reference point at 1500 with its radial
// toward +Y. Profile: +2% from elevation 100 at 1000, a 200 ft vertical curve
// at 1500 (PVI elevation 110) to -2%: 105 at 1250, 108 at 1400, 109 at 1500,
// 108 at 1600, 102 at 1900, 101 at 1050 and 1950. One lane group: edges -24,
// 0, 0, 24, pivot 0, slopes +0.24 and -0.24 in/ft (+-0.02 ft/ft), so the crown
// at offset 0 holds the profile, offset 12 lies 0.24 lower, -10 0.20 lower,
// and beyond +-24 the edge elevation 0.48 lower is flagged "*".
const Card kLocation = Card("1").at(2, "1000.").at(12, "2000.").at(22, "1500.").at(32, "90");
const Card kTangent = Card("2");
const Card kCurve = Card("2").at(20, "20");  // 20 degrees: radius 100 / (20 DEG2RAD) = 286.47889756541...
const Card kTangentCurveTangent = Card("2").at(10, "1300.").at(20, "20").at(28, "1700.");
const Card kPvis = Card("3").at(2, "1000.").at(12, "1500.");
const Card kGrades = Card("4").at(2, "100.").at(10, "2.").at(19, "200.").at(26, "-2.");
const Card kLanes = Card("5").at(5, "-24.").at(13, "0.").at(21, "0.").at(29, "0.").at(37, "24.");
const Card kConstantSlopes = Card("6").at(2, "CONS").at(17, ".24").at(29, "-.24");

std::vector<Card> roadway(const Card& curves, const Card& pvis = kPvis) {
  return {kLocation, curves, pvis, kGrades, kLanes, kConstantSlopes};
}

Card coor_header(const std::string& count, const std::string& title = "POINTS") {
  return Card("8").at(2, "COOR").at(7, "C1").at(9, count).at(13, "LAST").at(18, title);
}

// Point card: number (columns 3-4), label, X, Y (explicit decimal points), remarks.
Card point(const std::string& no, const std::string& label, const std::string& x, const std::string& y,
           const std::string& remarks = "") {
  return Card("C").at(3, no).at(5, label).at(9, x).at(19, y).at(29, remarks);
}

struct CoorRun {
  std::string bytes;  // the coordinate page alone (the alignment echo is not kept)
  int error_no = 0;
  std::string next;
};

// Reads the roadway, then the "8" card and its point cards.
CoorRun run_coordinates(const std::vector<Card>& alignment, const std::vector<Card>& request) {
  const std::string text = deck(alignment) + deck(request);
  StringLineSource source(text);
  CardReader cards(source, "t.cards");
  StringSink echo_sink;
  StringSink sink;
  ReportWriter echo(echo_sink);
  ReportWriter report(sink);
  TitleState title;
  title.problem_no = Word("0042");
  ProblemContext alignment_problem{cards, echo, title};
  ProblemContext problem{cards, report, title};
  AlignmentModel model;
  SpanState span;
  SpanContext ctx{model, span};
  CoorRun run;
  read_alignment(alignment_problem, model);
  try {
    read_span_header(problem, span.header);
    report_coordinate_rows(problem, ctx);
  } catch (const ProblemError& e) {
    run.error_no = e.error_no();
  }
  static const EditLayout whole_card("20A4");
  const auto rest = cards.read(whole_card, EndOfCards::allowed);
  run.next = rest ? rest->word(0).str() : "<end>";
  run.bytes = sink.bytes();
  return run;
}

// "0 P" I3 I7 "+" I1 F6.4 F11.4 A1 F10.4 2F12.4 2X A4 2X 5A4, each field
// given as the text worked out by hand (the station as its 15 columns).
std::string point_row(const std::string& no, const std::string& station, const std::string& elev, char flag,
                      const std::string& offset, const std::string& x, const std::string& y, const std::string& label,
                      const std::string& remarks) {
  return "0 P" + sized(no, 3) + sized(station, 15) + sized(elev, 11) + flag + sized(offset, 10) + sized(x, 12) +
         sized(y, 12) + "  " + sized(label, 4) + "  " + sized(remarks, 20);
}

// The page: title, an empty line, the column heading, then the rows.
std::string page(const std::string& title56, const std::vector<std::string>& rows) {
  StringSink sink;
  ReportWriter report(sink);
  report.write_line("1" + blanks(15) + "COORDINATE OUTPUT DATA" + blanks(3) + sized(title56, 56) + blanks(2) +
                    "PROB. NO. 0042");
  report.write_line("");
  report.write_line("  COOR      STATION    ELEVATION   DT TO ML       X           Y       PT.  REMARKS");
  for (const std::string& r : rows) report.write_line(r);
  return sink.bytes();
}

const std::string kTitle = "POINTS" + blanks(50);

TEST(CoordinateOutput, TangentAlignment) {
  // Travel toward +X along Y = 10000; station 1500 at X = 0; offsets toward +Y.
  const auto run =
      run_coordinates(roadway(kTangent),
                      {coor_header("  4"), point("1", "P1", "0.", "10000.", "ON SURVEY LINE"),
                       point("12", "P12", "-250.", "10012.", "LEFT 12"), point(" 3", "P3", "400.", "9990.", "RIGHT 10"),
                       point("-4", "OUT", "-100.", "10030.", "BEYOND THE LANES"), Card("9")});
  EXPECT_EQ(run.error_no, 0);
  EXPECT_EQ(run.next, "9   ");
  EXPECT_EQ(run.bytes, page(kTitle, {point_row("  1", "     15+00.0000", "   109.0000", ' ', "    0.0000",
                                               "      0.0000", "  10000.0000", "P1  ", "ON SURVEY LINE      "),
                                     point_row(" 12", "     12+50.0000", "   104.7600", ' ', "   12.0000",
                                               "   -250.0000", "  10012.0000", "P12 ", "LEFT 12             "),
                                     point_row("  3", "     19+00.0000", "   101.8000", ' ', "  -10.0000",
                                               "    400.0000", "   9990.0000", "P3  ", "RIGHT 10            "),
                                     point_row(" -4", "     14+00.0000", "   107.5200", '*', "   30.0000",
                                               "   -100.0000", "  10030.0000", "OUT ", "BEYOND THE LANES    ")}));
}

TEST(CoordinateOutput, CurvedAlignment) {
  // A 20-degree curve about the origin, radius R = 286.47889756541; the radial
  // at 1500 points toward +Y and turns 20 degrees clockwise per 100 ft, so the
  // +X axis is station 1950 and the -X axis station 1050. Coordinates to four
  // decimals put the points 0.0000024 ft farther out than the round offsets.
  const auto run =
      run_coordinates(roadway(kCurve), {coor_header("  4", "ON THE CURVE"), point(" 1", "A", "0.", "286.4789"),
                                        point(" 2", "B", "298.4789", "0."), point(" 3", "C", "-276.4789", "0."),
                                        point(" 4", "D", "0.", "316.4789")});
  EXPECT_EQ(run.error_no, 0);
  EXPECT_EQ(run.next, "<end>");
  const std::string none = blanks(20);
  EXPECT_EQ(run.bytes,
            page("ON THE CURVE" + blanks(44), {point_row("  1", "     15+00.0000", "   109.0000", ' ', "    0.0000",
                                                         "      0.0000", "    286.4789", "A   ", none),
                                               point_row("  2", "     19+50.0000", "   100.7600", ' ', "   12.0000",
                                                         "    298.4789", "      0.0000", "B   ", none),
                                               point_row("  3", "     10+50.0000", "   100.8000", ' ', "  -10.0000",
                                                         "   -276.4789", "      0.0000", "C   ", none),
                                               point_row("  4", "     15+00.0000", "   108.5200", '*', "   30.0000",
                                                         "      0.0000", "    316.4789", "D   ", none)}));
}

TEST(CoordinateOutput, TangentCurveTangentAlignment) {
  // The 20-degree curve from its P.C. at 1300 (radial 130 degrees) to its P.T.
  // at 1700 (radial 50 degrees), tangents beyond. Worked by hand from the
  // rounded card coordinates:
  //   back tangent at 1200, on the survey line: P.C. - 100 (cos 40, sin 40)
  //     = (-260.7495, 155.1768): station 1200.00002, offset -0.00002;
  //   ahead tangent at 1800, 10 ft out: P.T. + 100 (cos 40, -sin 40)
  //     + 10 (cos 50, sin 50) = (267.1774, 162.8373): station 1799.99996,
  //     offset 10.00003; elevation 104 - 0.2;
  //   main curve at 1500, 30 ft in (outside the lanes): elevation 109 - 0.48.
  const auto run = run_coordinates(roadway(kTangentCurveTangent),
                                   {coor_header("  3"), point(" 1", "BK", "-260.7495", "155.1768"),
                                    point(" 2", "AH", "267.1774", "162.8373"), point(" 3", "IN", "0.", "256.4789")});
  EXPECT_EQ(run.error_no, 0);
  const std::string none = blanks(20);
  EXPECT_EQ(run.bytes, page(kTitle, {point_row("  1", "     12+00.0000", "   104.0000", ' ', "    0.0000",
                                               "   -260.7495", "    155.1768", "BK  ", none),
                                     point_row("  2", "     18+00.0000", "   103.8000", ' ', "   10.0000",
                                               "    267.1774", "    162.8373", "AH  ", none),
                                     point_row("  3", "     15+00.0000", "   108.5200", '*', "  -30.0000",
                                               "      0.0000", "    256.4789", "IN  ", none)}));
}

// Each failure ends the request after the rows of the points before it.
TEST(CoordinateOutput, FailuresAfterTheRowsBeforeThem) {
  const std::string on_line = point_row("  1", "     15+00.0000", "   109.0000", ' ', "    0.0000", "      0.0000",
                                        "  10000.0000", "    ", blanks(20));
  const Card first = point(" 1", "", "0.", "10000.");
  struct Case {
    const char* name;
    std::vector<Card> alignment;
    std::vector<Card> request;
    int error_no;
    std::vector<std::string> rows;
    std::string next;
  };
  const Case cases[] = {
      {"no points asked for", roadway(kTangent), {coor_header("  0"), first}, 12, {}, "C  1"},
      {"a negative count", roadway(kTangent), {coor_header(" -2"), first}, 12, {}, "C  1"},
      {"P in column 1",
       roadway(kTangent),
       {coor_header("  3"), first, Card("P").at(3, " 2"), first},
       14,
       {on_line},
       "C  1"},
      {"station before the back station",
       roadway(kTangent),
       {coor_header("  3"), first, point(" 2", "", "-501.", "10000."), first},
       17,
       {on_line},
       "C  1"},
      {"station before the profile",
       roadway(kTangent, Card("3").at(2, "1100.").at(12, "1500.")),
       {coor_header("  2"), point(" 2", "", "-450.", "10000."), first},
       13,
       {},
       "C  1"},
  };
  for (const Case& c : cases) {
    const auto run = run_coordinates(c.alignment, c.request);
    EXPECT_EQ(run.error_no, c.error_no) << c.name;
    EXPECT_EQ(run.bytes, page(kTitle, c.rows)) << c.name;
    EXPECT_EQ(run.next, c.next) << c.name;
  }
}

}  // namespace
}  // namespace deckgeom
