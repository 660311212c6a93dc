#include "span/span_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "alignment/alignment_phase.hpp"
#include "alignment/alignment_test_support.hpp"
#include "geometry/bent_solution.hpp"
#include "span/bents.hpp"
#include "span/long_lines.hpp"
#include "span/long_lines_test_support.hpp"
#include "span/span_header.hpp"
#include "span/tlines.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::last_line;
using testing::line_card;
using testing::report_bytes;

// The roadway: stations 1000 to 2000, reference point at 1500 with its radial
// toward +Y. Profile: +2% from elevation 100 at 1000 up to a 200 ft vertical
// curve about the PVI at 1500 (elevation 110), then -2%: with d = s - 1400 the
// curve is 108 + 0.02 d - 0.0001 d², so 104 at 1200, 105 at 1250, 106 at
// 1300, 108.75 at 1450, 109 at 1500, 108.99 at 1510, 108.51 at 1570. One lane
// group with its crown on the survey line and cross slopes of 0.02 ft/ft:
// a point at offset x lies 0.02·|x| below the profile.
const Card kLocation = Card("1").at(2, "1000.").at(12, "2000.").at(22, "1500.").at(32, "90");
const Card kTangent = Card("2");
// 20 degrees of curve: radius R = 100 / (20 DEG2RAD) = 286.47889756541 about
// the origin; the radial at station s is 90 + 0.2 (1500 - s) degrees.
const Card kCurve = Card("2").at(20, "20");
const Card kPvis = Card("3").at(2, "1000.").at(12, "1500.");
const Card kGrades = Card("4").at(2, "100.").at(10, "2.").at(19, "200.").at(26, "-2.");
const Card kLanes = Card("5").at(5, "-24.").at(13, "0.").at(21, "0.").at(29, "0.").at(37, "24.");
const Card kConstantSlopes = Card("6").at(2, "CONS").at(17, ".24").at(29, "-.24");

std::vector<Card> roadway(const Card& curves) { return {kLocation, curves, kPvis, kGrades, kLanes, kConstantSlopes}; }

// A longitudinal line with its remarks (columns 50-80) and skip flag (49).
Card girder(int no, const std::string& type, const std::string& dr, const std::string& remarks,
            const std::string& skip = "", const std::string& ref = "") {
  return line_card(no, type, ref, dr).at(49, skip).at(50, remarks);
}
Card end_card(int no) { return line_card(no, "END"); }

Card span_header(const std::string& count, const std::string& title) {
  return Card("8").at(2, "SPAN").at(7, "S1").at(9, count).at(13, "LAST").at(18, title);
}

// A SKEW bent: letter, number, station, skew DDDMMSSs, remarks, skip flags
// (column 51 for line 1, 52 for line 2, ...).
Card bent(const std::string& letter, const std::string& no, const std::string& station, const std::string& skew,
          const std::string& remarks, const std::string& skips = "") {
  return Card(letter).at(3, no).at(5, "SKEW").at(9, station).at(19, skew).at(37, remarks).at(51, skips);
}

// A T card: number, kind, second word, bent letter, first value, remarks, skips.
Card tline(const std::string& no, const std::string& kind, const std::string& word, const std::string& letter,
           const std::string& value, const std::string& remarks, const std::string& skips = "") {
  return Card("T").at(2, no).at(4, kind).at(8, word).at(12, letter).at(13, value).at(37, remarks).at(51, skips);
}

// The records the outputs beside the report are handed, in order.
class RecordLog : public RunObserver {
 public:
  void row(const ResultRecord& rec) override { records.push_back(rec); }
  std::vector<ResultRecord> records;
};

struct SpanRun {
  std::string page;  // the span output page alone
  int error_no = 0;
  std::vector<ResultRecord> records;  // one per point row of the page
};

// Runs a problem's span phase pieces on the roadway cards and one span: the
// alignment, the lines, the header, the bents, the bent solution and the
// T-lines (their pages are not kept), then `adjust` on the tables and the
// span output report. `span` carries over from one run to the next as it does
// from one problem to the next.
SpanRun run_span(const std::vector<Card>& alignment, const std::vector<Card>& span_cards, SpanState& span,
                 const std::function<void(SpanState&)>& adjust = {}) {
  const std::string text = deck(alignment) + deck(span_cards);
  StringLineSource source(text);
  CardReader cards(source, "t.cards");
  StringSink input_sink;
  StringSink page_sink;
  ReportWriter input_report(input_sink);
  ReportWriter page_report(page_sink);
  TitleState title;
  title.problem_no = Word("0042");
  ProblemContext input{cards, input_report, title};
  RecordLog log;
  ProblemContext output{cards, page_report, title, &log};
  AlignmentModel model;
  SpanContext ctx{model, span};
  SpanRun run;
  try {
    read_alignment(input, model);
    start_span_phase(ctx);
    read_lines(input, ctx);
    read_span_header(input, span.header);
    write_span_input_page(input, span.header);
    read_bents(input, ctx);
    solve_bents(ctx.model, ctx.span);
    read_tlines(input, ctx);
  } catch (const ProblemError& e) {
    ADD_FAILURE() << "the deck is rejected before the report with error " << e.error_no();
    return run;
  }
  if (adjust) adjust(span);
  try {
    report_span_rows(output, ctx);
  } catch (const ProblemError& e) {
    run.error_no = e.error_no();
  }
  run.page = page_sink.bytes();
  run.records = log.records;
  return run;
}

SpanRun run_span(const std::vector<Card>& alignment, const std::vector<Card>& span_cards,
                 const std::function<void(SpanState&)>& adjust = {}) {
  SpanState span;
  return run_span(alignment, span_cards, span, adjust);
}

// A field written by hand, right-justified in its width.
std::string r(std::size_t width, const std::string& text) {
  EXPECT_LE(text.size(), width) << text;
  return blanks(width - std::min(width, text.size())) + text;
}

std::string padded(const std::string& text, std::size_t width) { return text + blanks(width - text.size()); }

const std::string kColumnHeadings =
    " T-LINE     STATION    ELEVATION   DT TO ML  DT TO BT  DT TO PP     ANGLE          X           Y         "
    "REMARKS      TYPE LINE";

// The top of the page: title (span "S1", problem 0042) and the bent rows
// (each given from its letter on), in report lines.
std::vector<std::string> span_page_top(const std::string& title, const std::string& back_row,
                                       const std::string& ahead_row) {
  return {"1" + blanks(18) + "SPAN S1 OUTPUT DATA" + blanks(3) + padded(title, 56) + blanks(16) + "PROB. NO. 0042",
          "",
          blanks(24) + "BENT DATA",
          "",
          " BT. NO.    STATION     SKEW ANGLE     REMARKS      TYPE",
          "0 " + back_row,
          "0 " + ahead_row};
}

// A bent row from its letter on: letter, number, station (I6 "+" I1 F6.4),
// skew angle, remarks (14 characters) and type.
std::string bent_row(const std::string& letter, const std::string& no, const std::string& station,
                     const std::string& angle, const std::string& remarks) {
  return letter + "  " + no + r(14, station) + r(13, angle) + "  " + padded(remarks, 14) + "  SKEW";
}

void add_heading(std::vector<std::string>& lines, const std::string& no_type, const std::string& remarks) {
  lines.insert(lines.end(),
               {"0", "", blanks(37) + "LONG. LINE" + no_type + "  " + padded(remarks, 31), "", kColumnHeadings});
}

// The printed values of a point row, each as worked out by hand.
struct Pt {
  std::string station, elev;
  char flag;
  std::string offset, dist, pp, angle, x, y;
};

std::string row_values(const Pt& p) {
  return r(15, p.station) + r(11, p.elev) + p.flag + r(10, p.offset) + r(10, p.dist) + r(10, p.pp) + r(13, p.angle) +
         r(12, p.x) + r(12, p.y);
}

// "B" row: bent number, values, the bent's remarks and type.
std::string b_row(const std::string& no, const Pt& p, const std::string& remarks) {
  return "0 B " + no + row_values(p) + "  " + padded(remarks, 14) + "  SKEW";
}

// "T" row: T-line number, values, its remarks, kind and second word.
std::string t_row(const std::string& no, const Pt& p, const std::string& remarks, const std::string& kind_word) {
  return "0 T " + no + row_values(p) + "  " + padded(remarks, 14) + "  " + kind_word;
}

std::string bytes_of(const std::vector<std::string>& lines) {
  StringSink sink;
  ReportWriter report(sink);
  for (const std::string& line : lines) report.write_line(line);
  return sink.bytes();
}

// ---------------------------------------------------------------------------
// The tangent: Y = 10000 travelled toward +X, station s at X = s - 1500,
// offsets toward +Y. Bents square to it at 1200 (X = -300) and 1300 (X =
// -200); girder lines Y = 10012, 10000 and 9990; T-line 1 square at midspan
// (1250), T-line 2 at half of each line's length from the back bent. Every
// crossing of a bent or T-line with a girder line is square: 90 degrees from
// the line's direction (the radial direction 90 degrees and the tangent's
// direction 0 are exact, so the sign is +).

const Card kBackBent = bent("B", "01", "1200.", "", "BACK ABUTMENT");
const Card kAheadBent = bent("A", "02", "1300.", "", "PIER 2");
const Card kMidspan = tline(" 1", "SKEW", "", "", "1250.", "MIDSPAN");
const Card kHalfLength = tline(" 2", "CONS", "PROP", "B", ".5", "HALF LENGTH");

const std::string kTangentBents[2] = {
    bent_row("B", "01", "12+00.0000", "0-00-00.0", "BACK ABUTMENT"),
    bent_row("A", "02", "13+00.0000", "0-00-00.0", "PIER 2"),
};

TEST(SpanOutput, GirderLinesOnATangent) {
  const auto run =
      run_span(roadway(kTangent), {girder(1, "CRD", "12.", "LEFT GIRDER"), girder(2, "CRD", "", "CENTRE GIRDER"),
                                   girder(3, "CRD", "-10.", "RIGHT GIRDER"), end_card(4),
                                   span_header("  2", "TANGENT SPAN"), kBackBent, kAheadBent, kMidspan, kHalfLength});
  EXPECT_EQ(run.error_no, 0);
  const std::string sq = "90-00-00.0", zero = "0-00-00.0";
  std::vector<std::string> lines = span_page_top("TANGENT SPAN", kTangentBents[0], kTangentBents[1]);
  // Line n at offset d: elevation 0.02·|d| below the profile; DT TO PP the
  // distance between the offsets of neighbouring lines, 0 for line 1 and on
  // the CONS T-line, whose point lies 50 ft along the line, at 1250.
  add_heading(lines, "  1  CRD", "LEFT GIRDER");
  lines.push_back(b_row("01",
                        {"12+00.0000", "103.7600", ' ', "12.0000", "0.0000", "0.0000", sq, "-300.0000", "10012.0000"},
                        "BACK ABUTMENT"));
  lines.push_back(t_row(" 1",
                        {"12+50.0000", "104.7600", ' ', "12.0000", "50.0000", "0.0000", sq, "-250.0000", "10012.0000"},
                        "MIDSPAN", "SKEW/    "));
  lines.push_back(
      t_row(" 2", {"12+50.0000", "104.7600", ' ', "12.0000", "50.0000", "0.0000", zero, "-250.0000", "10012.0000"},
            "HALF LENGTH", "CONS/PROP"));
  lines.push_back(b_row(
      "02", {"13+00.0000", "105.7600", ' ', "12.0000", "100.0000", "0.0000", sq, "-200.0000", "10012.0000"}, "PIER 2"));
  add_heading(lines, "  2  CRD", "CENTRE GIRDER");
  lines.push_back(b_row("01",
                        {"12+00.0000", "104.0000", ' ', "0.0000", "0.0000", "12.0000", sq, "-300.0000", "10000.0000"},
                        "BACK ABUTMENT"));
  lines.push_back(t_row(" 1",
                        {"12+50.0000", "105.0000", ' ', "0.0000", "50.0000", "12.0000", sq, "-250.0000", "10000.0000"},
                        "MIDSPAN", "SKEW/    "));
  lines.push_back(t_row(" 2",
                        {"12+50.0000", "105.0000", ' ', "0.0000", "50.0000", "0.0000", zero, "-250.0000", "10000.0000"},
                        "HALF LENGTH", "CONS/PROP"));
  lines.push_back(b_row(
      "02", {"13+00.0000", "106.0000", ' ', "0.0000", "100.0000", "12.0000", sq, "-200.0000", "10000.0000"}, "PIER 2"));
  add_heading(lines, "  3  CRD", "RIGHT GIRDER");
  lines.push_back(b_row("01",
                        {"12+00.0000", "103.8000", ' ', "-10.0000", "0.0000", "10.0000", sq, "-300.0000", "9990.0000"},
                        "BACK ABUTMENT"));
  lines.push_back(t_row(" 1",
                        {"12+50.0000", "104.8000", ' ', "-10.0000", "50.0000", "10.0000", sq, "-250.0000", "9990.0000"},
                        "MIDSPAN", "SKEW/    "));
  lines.push_back(
      t_row(" 2", {"12+50.0000", "104.8000", ' ', "-10.0000", "50.0000", "0.0000", zero, "-250.0000", "9990.0000"},
            "HALF LENGTH", "CONS/PROP"));
  lines.push_back(
      b_row("02", {"13+00.0000", "105.8000", ' ', "-10.0000", "100.0000", "10.0000", sq, "-200.0000", "9990.0000"},
            "PIER 2"));
  EXPECT_EQ(run.page, bytes_of(lines));
}

// ---------------------------------------------------------------------------
// The curve: radius R = 286.47889756541 about the origin, radial at station s
// 90 + 0.2 (1500 - s) degrees. Radial bents at 1450 (100 degrees) and 1570
// (76 degrees); T-line 1 radial at 1500 (the +Y axis); T-line 2 at half of
// each line's length. Lines:
//   1: ARC at +10, the circle R + 10: its length is 24 degrees of arc,
//      24 DEG2RAD (R + 10) = 124.18879, 10 degrees to T-line 1 = 51.74533;
//   2: ARC on the survey line: 120 ft, 50 ft to T-line 1;
//   3: RLG 20 ft inside line 1 (offset -10), placed radially from line 1:
//      115.81121 long, 48.25467 to T-line 1;
//   4: CRD at -10: the chord between the bents' points at offset -10, from
//      (-48.01006, 272.27856) to (66.88630, 268.26629), direction -2
//      degrees, 2 (R - 10) sin 12° = 114.96639 long. It crosses the +Y axis
//      at Y = (R - 10) cos 12° / cos 2° = 270.60201 (offset -15.87688,
//      48.03932 from its back point, 5.87688 from line 3), and its midpoint
//      lies on the radial at 88 degrees (station 1510) at (R - 10) cos 12° =
//      270.43717 from the centre (offset -16.04173, 6.04173 inside line 3).
// Circles are crossed on their radials: angle 0. The chord is crossed by
// the bents at 100 + 2 = 102 degrees (printed -78), 76 + 2 = 78, and by
// T-line 1 at 92 degrees (printed -88).

TEST(SpanOutput, CircleRadialAndChordLinesOnACurve) {
  const auto run =
      run_span(roadway(kCurve),
               {girder(1, "ARC", "10.", "OUTER EDGE"), girder(2, "ARC", "", "SURVEY LINE"),
                girder(3, "RLG", "-20.", "INNER EDGE", "", " 1"), girder(4, "CRD", "-10.", "CHORD"), end_card(5),
                span_header("  2", "CURVED SPAN"), bent("B", "03", "1450.", "", "PIER 3"),
                bent("A", "04", "1570.", "", "PIER 4"), tline(" 1", "SKEW", "", "", "1500.", "CROWN"), kHalfLength});
  EXPECT_EQ(run.error_no, 0);
  const std::string zero = "0-00-00.0";
  std::vector<std::string> lines = span_page_top("CURVED SPAN", bent_row("B", "03", "14+50.0000", zero, "PIER 3"),
                                                 bent_row("A", "04", "15+70.0000", zero, "PIER 4"));
  add_heading(lines, "  1  ARC", "OUTER EDGE");
  lines.push_back(b_row(
      "03", {"14+50.0000", "108.5500", ' ', "10.0000", "0.0000", "0.0000", zero, "-51.4830", "291.9747"}, "PIER 3"));
  lines.push_back(t_row(" 1",
                        {"15+00.0000", "108.8000", ' ', "10.0000", "51.7453", "0.0000", zero, "0.0000", "296.4789"},
                        "CROWN", "SKEW/    "));
  lines.push_back(t_row(" 2",
                        {"15+10.0000", "108.7900", ' ', "10.0000", "62.0944", "0.0000", zero, "10.3470", "296.2983"},
                        "HALF LENGTH", "CONS/PROP"));
  lines.push_back(b_row(
      "04", {"15+70.0000", "108.3100", ' ', "10.0000", "124.1888", "0.0000", zero, "71.7247", "287.6722"}, "PIER 4"));
  add_heading(lines, "  2  ARC", "SURVEY LINE");
  lines.push_back(b_row(
      "03", {"14+50.0000", "108.7500", ' ', "0.0000", "0.0000", "10.0000", zero, "-49.7465", "282.1266"}, "PIER 3"));
  lines.push_back(t_row(" 1",
                        {"15+00.0000", "109.0000", ' ', "0.0000", "50.0000", "10.0000", zero, "0.0000", "286.4789"},
                        "CROWN", "SKEW/    "));
  lines.push_back(t_row(" 2",
                        {"15+10.0000", "108.9900", ' ', "0.0000", "60.0000", "0.0000", zero, "9.9980", "286.3044"},
                        "HALF LENGTH", "CONS/PROP"));
  lines.push_back(b_row(
      "04", {"15+70.0000", "108.5100", ' ', "0.0000", "120.0000", "10.0000", zero, "69.3055", "277.9692"}, "PIER 4"));
  add_heading(lines, "  3  RLG", "INNER EDGE");
  lines.push_back(b_row(
      "03", {"14+50.0000", "108.5500", ' ', "-10.0000", "0.0000", "10.0000", zero, "-48.0101", "272.2786"}, "PIER 3"));
  lines.push_back(t_row(" 1",
                        {"15+00.0000", "108.8000", ' ', "-10.0000", "48.2547", "10.0000", zero, "0.0000", "276.4789"},
                        "CROWN", "SKEW/    "));
  lines.push_back(t_row(" 2",
                        {"15+10.0000", "108.7900", ' ', "-10.0000", "57.9056", "0.0000", zero, "9.6490", "276.3105"},
                        "HALF LENGTH", "CONS/PROP"));
  lines.push_back(b_row(
      "04", {"15+70.0000", "108.3100", ' ', "-10.0000", "115.8112", "10.0000", zero, "66.8863", "268.2663"}, "PIER 4"));
  add_heading(lines, "  4  CRD", "CHORD");
  lines.push_back(b_row(
      "03", {"14+50.0000", "108.5500", ' ', "-10.0000", "0.0000", "0.0000", "-78-00-00.0", "-48.0101", "272.2786"},
      "PIER 3"));
  lines.push_back(
      t_row(" 1", {"15+00.0000", "108.6825", ' ', "-15.8769", "48.0393", "5.8769", "-88-00-00.0", "0.0000", "270.6020"},
            "CROWN", "SKEW/    "));
  lines.push_back(t_row(" 2",
                        {"15+10.0000", "108.6692", ' ', "-16.0417", "57.4832", "0.0000", zero, "9.4381", "270.2724"},
                        "HALF LENGTH", "CONS/PROP"));
  lines.push_back(b_row(
      "04", {"15+70.0000", "108.3100", ' ', "-10.0000", "114.9664", "0.0000", "78-00-00.0", "66.8863", "268.2663"},
      "PIER 4"));
  EXPECT_EQ(run.page, bytes_of(lines));
}

// ---------------------------------------------------------------------------
// Edge cases on the tangent.

// Line 2 is left out by its skip flag, line 3 by the back bent's and by
// T-line 1's flags. DT TO PP looks at the line just before only: line 3 is
// measured to line 1 (line 2 has no block but is not flagged on the bents),
// line 4 prints 0 where line 3 is flagged and is measured to line 3 on the
// ahead bent. T-line 2 lies 10 ft back from the ahead bent (X = -210).
TEST(SpanOutput, SkippedLinesAndDistanceToThePreviousPoint) {
  const auto run =
      run_span(roadway(kTangent),
               {girder(1, "CRD", "12.", "G1"), girder(2, "CRD", "6.", "G2", "1"), girder(3, "CRD", "", "G3"),
                girder(4, "CRD", "-10.", "G4"), end_card(5), span_header("  2", "SKIPS"),
                bent("B", "01", "1200.", "", "BACK ABUTMENT", "001"), kAheadBent,
                tline(" 1", "SKEW", "", "", "1250.", "", "001"), tline(" 2", "CONS", "DIST", "A", "-10.", "")});
  EXPECT_EQ(run.error_no, 0);
  const std::string sq = "90-00-00.0", zero = "0-00-00.0";
  std::vector<std::string> lines = span_page_top("SKIPS", kTangentBents[0], kTangentBents[1]);
  add_heading(lines, "  1  CRD", "G1");
  lines.push_back(b_row("01",
                        {"12+00.0000", "103.7600", ' ', "12.0000", "0.0000", "0.0000", sq, "-300.0000", "10012.0000"},
                        "BACK ABUTMENT"));
  lines.push_back(t_row(" 1",
                        {"12+50.0000", "104.7600", ' ', "12.0000", "50.0000", "0.0000", sq, "-250.0000", "10012.0000"},
                        "", "SKEW/    "));
  lines.push_back(
      t_row(" 2", {"12+90.0000", "105.5600", ' ', "12.0000", "90.0000", "0.0000", zero, "-210.0000", "10012.0000"}, "",
            "CONS/DIST"));
  lines.push_back(b_row(
      "02", {"13+00.0000", "105.7600", ' ', "12.0000", "100.0000", "0.0000", sq, "-200.0000", "10012.0000"}, "PIER 2"));
  add_heading(lines, "  3  CRD", "G3");
  lines.push_back(t_row(" 2",
                        {"12+90.0000", "105.8000", ' ', "0.0000", "90.0000", "0.0000", zero, "-210.0000", "10000.0000"},
                        "", "CONS/DIST"));
  lines.push_back(b_row(
      "02", {"13+00.0000", "106.0000", ' ', "0.0000", "100.0000", "12.0000", sq, "-200.0000", "10000.0000"}, "PIER 2"));
  add_heading(lines, "  4  CRD", "G4");
  lines.push_back(b_row("01",
                        {"12+00.0000", "103.8000", ' ', "-10.0000", "0.0000", "0.0000", sq, "-300.0000", "9990.0000"},
                        "BACK ABUTMENT"));
  lines.push_back(t_row(" 1",
                        {"12+50.0000", "104.8000", ' ', "-10.0000", "50.0000", "0.0000", sq, "-250.0000", "9990.0000"},
                        "", "SKEW/    "));
  lines.push_back(
      t_row(" 2", {"12+90.0000", "105.6000", ' ', "-10.0000", "90.0000", "0.0000", zero, "-210.0000", "9990.0000"}, "",
            "CONS/DIST"));
  lines.push_back(
      b_row("02", {"13+00.0000", "105.8000", ' ', "-10.0000", "100.0000", "10.0000", sq, "-200.0000", "9990.0000"},
            "PIER 2"));
  EXPECT_EQ(run.page, bytes_of(lines));
}

// Every point row goes to the outputs as a record, naming its problem, span,
// line and transverse line: a bent row says which of the span's two bents it
// lies on, also where the line's first row is on the ahead bent (line 3,
// left out of the back bent and T-line 1).
TEST(SpanOutput, RecordsNameTheTransverseLineOfTheirRow) {
  const auto run =
      run_span(roadway(kTangent),
               {girder(1, "CRD", "12.", "G1"), girder(2, "CRD", "6.", "G2", "1"), girder(3, "CRD", "", "G3"),
                girder(4, "CRD", "-10.", "G4"), end_card(5), span_header("  2", "SKIPS"),
                bent("B", "01", "1200.", "", "BACK ABUTMENT", "001"), kAheadBent,
                tline(" 1", "SKEW", "", "", "1250.", "", "001"), tline(" 2", "CONS", "DIST", "A", "-10.", "")});
  EXPECT_EQ(run.error_no, 0);
  std::vector<std::string> named;
  for (const ResultRecord& rec : run.records) {
    std::string on = rec.kind == RowKind::tline
                         ? "T" + std::to_string(rec.tline_no)
                         : "B" + rec.bent_no.str().substr(0, 2) + (rec.bent_side == Bent::back ? " back" : " ahead");
    named.push_back(rec.problem_no.str() + " " + rec.span_id.str().substr(0, 2) + " line " +
                    std::to_string(rec.line_no) + " " + on);
  }
  EXPECT_EQ(named, (std::vector<std::string>{"0042 S1 line 1 B01 back", "0042 S1 line 1 T1", "0042 S1 line 1 T2",
                                             "0042 S1 line 1 B02 ahead", "0042 S1 line 3 T2",
                                             "0042 S1 line 3 B02 ahead", "0042 S1 line 4 B01 back", "0042 S1 line 4 T1",
                                             "0042 S1 line 4 T2", "0042 S1 line 4 B02 ahead"}));
}

// The points kept for DT TO PP outlive the problem: when line 1 of the next
// problem is left out, its line 2 is measured to the last point of the
// earlier problem on each bent (line 3 there, at offset -10). A span without
// T-lines prints the heading and the two bent rows of each line.
TEST(SpanOutput, PreviousPointsCarryOverIntoTheNextProblem) {
  SpanState span;
  const auto first = run_span(roadway(kTangent),
                              {girder(1, "CRD", "12.", ""), girder(2, "CRD", "", ""), girder(3, "CRD", "-10.", ""),
                               end_card(4), span_header("  0", "FIRST"), kBackBent, kAheadBent},
                              span);
  ASSERT_EQ(first.error_no, 0);
  const auto second = run_span(roadway(kTangent),
                               {girder(1, "CRD", "5.", "", "1"), girder(2, "CRD", "", "ON SURVEY LINE"), end_card(3),
                                span_header("  0", "SECOND"), kBackBent, kAheadBent},
                               span);
  EXPECT_EQ(second.error_no, 0);
  const std::string sq = "90-00-00.0";
  std::vector<std::string> lines = span_page_top("SECOND", kTangentBents[0], kTangentBents[1]);
  add_heading(lines, "  2  CRD", "ON SURVEY LINE");
  lines.push_back(b_row("01",
                        {"12+00.0000", "104.0000", ' ', "0.0000", "0.0000", "10.0000", sq, "-300.0000", "10000.0000"},
                        "BACK ABUTMENT"));
  lines.push_back(b_row(
      "02", {"13+00.0000", "106.0000", ' ', "0.0000", "100.0000", "10.0000", sq, "-200.0000", "10000.0000"}, "PIER 2"));
  EXPECT_EQ(second.page, bytes_of(lines));
}

// A negative angle under one degree carries its sign on an overprint line: in
// column 25 of a bent row, in column 67 of a point row. The back bent at 1450
// on the curve is skewed -0-30-00.0; the survey-line circle crosses it at
// 1450 itself, 0.5 degree off its radial direction.
TEST(SpanOutput, SmallNegativeAnglesGetAnOverprintedSign) {
  const auto run =
      run_span(roadway(kCurve), {girder(1, "ARC", "", ""), end_card(2), span_header("  0", "SKEWED"),
                                 bent("B", "03", "1450.", "-30000", "PIER 3"), bent("A", "04", "1570.", "", "PIER 4")});
  EXPECT_EQ(run.error_no, 0);
  const std::string overprint_bent = "+" + blanks(23) + "-";
  const std::string overprint_point = "+" + blanks(65) + "-";
  std::vector<std::string> lines = span_page_top("SKEWED", bent_row("B", "03", "14+50.0000", "0-30-00.0", "PIER 3"),
                                                 bent_row("A", "04", "15+70.0000", "0-00-00.0", "PIER 4"));
  lines.insert(lines.begin() + 6, overprint_bent);
  add_heading(lines, "  1  ARC", "");
  lines.push_back(
      b_row("03", {"14+50.0000", "108.7500", ' ', "0.0000", "0.0000", "0.0000", "0-30-00.0", "-49.7465", "282.1266"},
            "PIER 3"));
  lines.push_back(overprint_point);
  lines.push_back(
      b_row("04", {"15+70.0000", "108.5100", ' ', "0.0000", "120.0000", "0.0000", "0-00-00.0", "69.3055", "277.9692"},
            "PIER 4"));
  EXPECT_EQ(run.page, bytes_of(lines));
}

// A T-line beyond the ahead station of the alignment (2000) gives a point
// whose elevation cannot be found: error 17 after the rows before it.
TEST(SpanOutput, PointBeyondTheAlignmentStopsTheReportAfterTheRowsBeforeIt) {
  const auto run =
      run_span(roadway(kTangent), {girder(1, "CRD", "", "G1"), end_card(2), span_header("  2", "TOO LONG"), kBackBent,
                                   kAheadBent, kMidspan, tline(" 2", "SKEW", "", "", "2100.", "BEYOND")});
  EXPECT_EQ(run.error_no, 17);
  std::vector<std::string> lines = span_page_top("TOO LONG", kTangentBents[0], kTangentBents[1]);
  add_heading(lines, "  1  CRD", "G1");
  lines.push_back(b_row(
      "01", {"12+00.0000", "104.0000", ' ', "0.0000", "0.0000", "0.0000", "90-00-00.0", "-300.0000", "10000.0000"},
      "BACK ABUTMENT"));
  lines.push_back(t_row(
      " 1", {"12+50.0000", "105.0000", ' ', "0.0000", "50.0000", "0.0000", "90-00-00.0", "-250.0000", "10000.0000"},
      "MIDSPAN", "SKEW/    "));
  EXPECT_EQ(run.page, bytes_of(lines));
}

// Flags no card can hold (the skip and C columns are single digits) are
// still refused: a negative line skip flag with error 8, a negative skip
// flag of a transverse line or a negative C column of a T-line with error 16,
// each when its line comes up and after the rows before it.
TEST(SpanOutput, NegativeFlagsAreRefused) {
  const std::vector<Card> deck = {girder(1, "CRD", "", "G1"),
                                  girder(2, "RLG", "5.", "G2", "", " 1"),
                                  end_card(3),
                                  span_header("  1", "FLAGS"),
                                  kBackBent,
                                  kAheadBent,
                                  kMidspan};
  struct Case {
    const char* name;
    std::function<void(SpanState&)> adjust;
    int error_no;
    std::string last_row;  // the last line printed, with its carriage control
  };
  const std::string line1_ahead = b_row(
      "02", {"13+00.0000", "106.0000", ' ', "0.0000", "100.0000", "0.0000", "90-00-00.0", "-200.0000", "10000.0000"},
      "PIER 2");
  const std::string line1_back = b_row(
      "01", {"12+00.0000", "104.0000", ' ', "0.0000", "0.0000", "0.0000", "90-00-00.0", "-300.0000", "10000.0000"},
      "BACK ABUTMENT");
  const std::string line2_back =
      b_row("01", {"12+00.0000", "103.9000", ' ', "5.0000", "0.0000", "5.0000", "0-00-00.0", "-300.0000", "10005.0000"},
            "BACK ABUTMENT");
  // Line 2 lies 5 ft out from line 1 along its radial direction (+Y), at 0
  // degrees to the bents and T-lines. With line 1 left out, its midspan
  // point is measured to the point kept for T-line 1 before any was printed,
  // the origin: √(250² + 10005²) = 10008.12295.
  const std::string line2_midspan = t_row(
      " 1", {"12+50.0000", "104.9000", ' ', "5.0000", "50.0000", "10008.1230", "0-00-00.0", "-250.0000", "10005.0000"},
      "MIDSPAN", "SKEW/    ");
  const Case cases[] = {
      {"line skip", [](SpanState& s) { s.line(2).line_skip = -1; }, 8, line1_ahead},
      {"T-line skip", [](SpanState& s) { s.tline(1).tl_skip[0] = -1; }, 16, line1_back},
      {"ahead bent skip of the line before a line left out",
       [](SpanState& s) {
         s.line(1).line_skip = 1;
         s.tline(22).tl_skip[0] = -1;
       },
       16, line2_midspan},
      {"C column of a T-line", [](SpanState& s) { s.tline(1).tl_rlg_rule = -1; }, 16, line2_back},
  };
  for (const Case& c : cases) {
    const auto run = run_span(roadway(kTangent), deck, c.adjust);
    EXPECT_EQ(run.error_no, c.error_no) << c.name;
    EXPECT_EQ(last_line(run.page), c.last_row.substr(1)) << c.name;  // the text after its carriage control
  }
}

}  // namespace
}  // namespace deckgeom
