// The plan drawings of in-memory runs: one file per span and coordinate
// request, every computed point drawn where its record puts it, lines drawn
// along their plan forms through their points, and drawings of problems that
// end early marked incomplete.
#include "outputs/svg_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card_reader.hpp"
#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"
#include "driver/deck_phases.hpp"
#include "driver/problem_driver.hpp"
#include "alignment/point_location.hpp"
#include "outputs/output_events.hpp"
#include "outputs/output_test_support.hpp"
#include "outputs/printed_values.hpp"

namespace deckgeom {
namespace {

const RunStamp stamp{"14-DEC-26", "13:05:09"};

std::string example_deck(const std::string& name) {
  std::ifstream in(std::string(DECKGEOM_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string replaced(std::string text, const std::string& what, const std::string& by) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), by);
  return text;
}

class AppendSink : public ByteSink {
 public:
  explicit AppendSink(std::string& target) : target_(target) {}
  void write(std::string_view bytes) override { target_.append(bytes); }

 private:
  std::string& target_;
};

class RowRecorder : public Output {
 public:
  void row(const RowEvent& event) override { rows.push_back(event.record()); }
  std::vector<ResultRecord> rows;
};

// A whole run with --svg, kept in memory: the drawings in the order they were
// opened, the rows every output saw, the report, the problem data.
struct SvgRun {
  std::vector<std::string> names;
  std::map<std::string, std::string> files;
  std::vector<ResultRecord> rows;
  std::string report;
  bool stopped_by_fatal_error = false;
  DeckPhases phases;

  explicit SvgRun(const std::string& deck) {
    StringLineSource source(deck);
    CardReader cards(source, "/d/deck.cards");
    StringSink sink;
    ReportWriter writer(sink);
    SvgOutput svg([this](const std::string& name) {
      names.push_back(name);
      return std::make_unique<AppendSink>(files[name]);
    });
    RowRecorder recorder;
    OutputEvents outputs(phases.alignment_model(), phases.span_state());
    outputs.add(svg);
    outputs.add(recorder);
    try {
      run_deck(cards, writer, stamp, phases, outputs);
    } catch (const FatalCardError&) {
      stopped_by_fatal_error = true;
    }
    svg.finish();
    writer.close();
    rows = recorder.rows;
    report = sink.bytes();
  }

  // The rows drawn in one file, in the order computed.
  std::vector<ResultRecord> rows_of(const std::string& file) const {
    std::vector<ResultRecord> result;
    for (const ResultRecord& r : rows) {
      const std::string name = r.problem_no.str() + (r.kind == RowKind::coordinate_point ? "-coor-" : "-span-") +
                               std::string(r.span_id.chars.data(), 2) + ".svg";
      if (name == file) result.push_back(r);
    }
    return result;
  }
};

double number(const pugi::xml_attribute& a) { return std::strtod(a.value(), nullptr); }

// A drawing read back: its feet-to-pixels frame as the root states it
// (px = left + (X − x0)·scale, py = top + (y0 − Y)·scale), its point circles.
struct ParsedDrawing {
  pugi::xml_document doc;
  bool well_formed = false;
  double scale = 0.0, x0 = 0.0, y0 = 0.0, left = 0.0, top = 0.0, width = 0.0, height = 0.0;

  explicit ParsedDrawing(const std::string& svg) {
    well_formed = doc.load_string(svg.c_str());
    const pugi::xml_node root = doc.child("svg");
    scale = number(root.attribute("data-scale-px-per-ft"));
    x0 = number(root.attribute("data-x0-ft"));
    y0 = number(root.attribute("data-y0-ft"));
    left = number(root.attribute("data-left-px"));
    top = number(root.attribute("data-top-px"));
    width = number(root.attribute("width"));
    height = number(root.attribute("height"));
  }
  pugi::xml_node root() const { return doc.child("svg"); }
  double px(double x_ft) const { return left + (x_ft - x0) * scale; }
  double py(double y_ft) const { return top + (y0 - y_ft) * scale; }
  double x_ft(double px) const { return x0 + (px - left) / scale; }
  double y_ft(double py) const { return y0 - (py - top) / scale; }
  std::vector<pugi::xml_node> circles() const {
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node c : root().find_child_by_attribute("g", "id", "points").children("circle")) result.push_back(c);
    return result;
  }
  std::string incomplete_mark() const {
    return root().find_child_by_attribute("text", "class", "incomplete").text().as_string();
  }
};

// Pixel positions are written to a thousandth.
constexpr double kPixelRounding = 0.0005 + 1e-9;

// Every circle carries its record's X and Y exactly and sits at their pixel
// position; the drawing is well formed and the points lie on the page.
void expect_points_match_rows(const ParsedDrawing& d, const std::vector<ResultRecord>& rows, const std::string& file) {
  ASSERT_TRUE(d.well_formed) << file;
  ASSERT_GT(d.scale, 0.0) << file;
  const std::vector<pugi::xml_node> circles = d.circles();
  ASSERT_EQ(circles.size(), rows.size()) << file;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const pugi::xml_node c = circles[i];
    // The digits the report and the CSV print.
    EXPECT_EQ(std::string(c.attribute("data-x").value()), printed_point(rows[i]).x_ft) << file << " point " << i;
    EXPECT_EQ(std::string(c.attribute("data-y").value()), printed_point(rows[i]).y_ft) << file << " point " << i;
    const double cx = number(c.attribute("cx"));
    const double cy = number(c.attribute("cy"));
    EXPECT_NEAR(cx, d.px(rows[i].x_ft), kPixelRounding) << file << " point " << i;
    EXPECT_NEAR(cy, d.py(rows[i].y_ft), kPixelRounding) << file << " point " << i;
    EXPECT_TRUE(cx > 0.0 && cx < d.width && cy > d.top && cy < d.height) << file << " point " << i;
  }
}

TEST(SvgOutput, SampleDeckFileNames) {
  const SvgRun run(example_deck("sample.cards"));
  EXPECT_EQ(run.names, (std::vector<std::string>{"0001-span-01.svg", "0001-coor-01.svg"}));
}

// Each point's tooltip gives its station, offset and elevation as the
// report prints them: the sample's girder 1 on the back abutment is the
// report's first row, "B 1      12+10.0000   815.2300   -13.5000".
// The legend names each longitudinal line with its type and remarks, and
// each bent and T-line with its kind and remarks, as the sample's cards give them.
TEST(SvgOutput, TheLegendNamesEveryLineBentAndTLine) {
  const SvgRun run(example_deck("sample.cards"));
  const ParsedDrawing span(run.files.at("0001-span-01.svg"));
  std::vector<std::string> rows;
  for (pugi::xml_node t : span.root().find_child_by_attribute("g", "id", "legend").children("text")) {
    rows.push_back(t.child_value());
  }
  EXPECT_EQ(rows,
            (std::vector<std::string>{"LONGITUDINAL LINES", "1  CRD  GIRDER 1", "2  CRD  GIRDER 2", "3  CRD  GIRDER 3",
                                      "4  CRD  GIRDER 4", "BENTS AND T-LINES", "B1  SKEW  ABUT 1", "B2  SKEW  ABUT 2",
                                      "T1  PARL/NORM  DIAPHRAGM", "T2  CONS/PROP  MIDSPAN", "T3  SKEW/  DIAPHRAGM"}));
}

TEST(SvgOutput, EveryPointHasATooltipWithItsPrintedValues) {
  const SvgRun run(example_deck("sample.cards"));
  const ParsedDrawing span(run.files.at("0001-span-01.svg"));
  const std::vector<pugi::xml_node> circles = span.circles();
  ASSERT_EQ(circles.size(), 20u);
  EXPECT_EQ(std::string(circles[0].child_value("title")),
            "line 1 on B1: STA. 12+10.0000, OFFSET -13.5000, ELEV. 815.2300");
  for (const pugi::xml_node& c : circles) EXPECT_STRNE(c.child_value("title"), "");
  const ParsedDrawing coor(run.files.at("0001-coor-01.svg"));
  ASSERT_EQ(coor.circles().size(), 3u);
  EXPECT_EQ(std::string(coor.circles()[2].child_value("title")),
            "P3 P3: STA. 12+85.5000, OFFSET -10.0000, ELEV. 815.8175");
}

class SvgOfExample : public ::testing::TestWithParam<const char*> {};

TEST_P(SvgOfExample, EveryPointDrawnWhereItsRecordSays) {
  const SvgRun run(example_deck(GetParam()));
  ASSERT_FALSE(run.names.empty());
  std::size_t drawn = 0;
  for (const std::string& name : run.names) {
    const ParsedDrawing d(run.files.at(name));
    const std::vector<ResultRecord> rows = run.rows_of(name);
    expect_points_match_rows(d, rows, name);
    drawn += rows.size();
    EXPECT_STREQ(d.root().attribute("data-incomplete").value(), "no") << name;
    // The scale bar is drawn at the plan's scale.
    const pugi::xml_node bar = d.root().find_child_by_attribute("g", "id", "scale-bar");
    const pugi::xml_node line = bar.child("line");
    EXPECT_NEAR(number(line.attribute("x2")) - number(line.attribute("x1")),
                number(bar.attribute("data-length-ft")) * d.scale, 2 * kPixelRounding)
        << name;
  }
  EXPECT_EQ(drawn, run.rows.size());
}

INSTANTIATE_TEST_SUITE_P(Examples, SvgOfExample,
                         ::testing::Values("sample.cards", "three-span-curve.cards", "skewed-tangent.cards",
                                           "flared-taper.cards"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

struct PathVertex {
  double x = 0.0, y = 0.0;  // px
};

std::vector<PathVertex> vertices(const pugi::xml_node& polyline) {
  std::vector<PathVertex> result;
  std::istringstream in(polyline.attribute("points").value());
  for (std::string pair; in >> pair;) {
    const std::size_t comma = pair.find(',');
    result.push_back({std::strtod(pair.c_str(), nullptr), std::strtod(pair.c_str() + comma + 1, nullptr)});
  }
  return result;
}

// SR 47 on its 4° curve: the ARC lines (offsets −22, 0, +22 from the deck's
// line cards) and the RLG lines 9 and 18 ft from the ARC on the survey line
// keep their offset from the survey line along their whole drawn length,
// across the P.C. in span 1, and are drawn densely, not as chords; the
// chorded girders (CRD, and the PAR line parallel to it) are straight between
// their points. Every line passes through its points in order.
TEST(SvgOutput, LinesFollowTheirPlanFormsThroughTheirPoints) {
  const SvgRun run(example_deck("three-span-curve.cards"));
  const std::map<int, double> offset_ft{{1, -22.0}, {4, 0.0}, {5, 9.0}, {6, 18.0}, {7, 22.0}};
  const AlignmentModel& model = run.phases.alignment_model();
  ASSERT_EQ(run.names.size(), 3u);
  for (const std::string& name : run.names) {
    const ParsedDrawing d(run.files.at(name));
    ASSERT_TRUE(d.well_formed);
    const std::vector<ResultRecord> rows = run.rows_of(name);
    int lines_seen = 0;
    for (pugi::xml_node path : d.root().find_child_by_attribute("g", "id", "long-lines").children("polyline")) {
      ++lines_seen;
      const int n = path.attribute("data-line").as_int();
      std::vector<ResultRecord> points;
      std::copy_if(rows.begin(), rows.end(), std::back_inserter(points),
                   [n](const ResultRecord& r) { return r.line_no == n; });
      std::stable_sort(points.begin(), points.end(),
                       [](const ResultRecord& a, const ResultRecord& b) { return a.dist_back_ft < b.dist_back_ft; });
      ASSERT_EQ(points.size(), 11u) << name << " line " << n;  // two bents, nine tenth points
      const std::vector<PathVertex> v = vertices(path);

      std::size_t at = 0;  // each point is a vertex, in order along the line
      for (const ResultRecord& p : points) {
        while (at < v.size() && (std::fabs(v[at].x - d.px(p.x_ft)) > kPixelRounding ||
                                 std::fabs(v[at].y - d.py(p.y_ft)) > kPixelRounding)) {
          ++at;
        }
        EXPECT_LT(at, v.size()) << name << " line " << n << " misses its point at " << p.dist_back_ft;
      }

      if (offset_ft.count(n) == 0) {
        EXPECT_EQ(v.size(), points.size()) << name << " line " << n << " is straight between its points";
        continue;
      }
      for (std::size_t i = 0; i < v.size(); ++i) {
        const PointLocation where = locate_point(model, d.x_ft(v[i].x), d.y_ft(v[i].y));
        EXPECT_NEAR(where.offset, offset_ft.at(n), 0.001) << name << " line " << n << " vertex " << i;
        if (i > 0) {
          EXPECT_LT(std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y), 3.5) << name << " line " << n;
        }
      }
    }
    EXPECT_EQ(lines_seen, 7) << name;
  }
}

// The error number in the report's error line.
int report_error_no(const std::string& report) {
  const std::size_t at = report.find("ERROR");
  return at == std::string::npos ? 0 : std::atoi(report.c_str() + at + 5);
}

struct IncompleteCase {
  const char* name;
  const char* card;      // a card of the sample deck ...
  const char* bad_card;  // ... and what replaces it
  std::size_t points;    // rows computed before the error
};

class SvgOfFailingProblem : public ::testing::TestWithParam<IncompleteCase> {};

// The sample deck with one bad T-line card: the problem ends with its error
// line, the span's drawing shows what was computed and is marked incomplete
// with that error number, and the coordinate request after it is never drawn.
TEST_P(SvgOfFailingProblem, DrawsWhatWasComputedMarkedIncomplete) {
  const IncompleteCase& c = GetParam();
  const SvgRun run(replaced(example_deck("sample.cards"), c.card, c.bad_card));
  ASSERT_EQ(run.names, std::vector<std::string>{"0001-span-01.svg"});
  const int error_no = report_error_no(run.report);
  ASSERT_GT(error_no, 0);
  const ParsedDrawing d(run.files.at("0001-span-01.svg"));
  ASSERT_TRUE(d.well_formed);
  EXPECT_STREQ(d.root().attribute("data-incomplete").value(), "yes");
  EXPECT_EQ(d.incomplete_mark(), "INCOMPLETE - ERROR " + std::to_string(error_no));
  EXPECT_EQ(d.root().child("title").text().as_string(),
            std::string("PROB. NO. 0001  SPAN 01  MILL CREEK BRIDGE - SIMPLE SPAN"));
  ASSERT_EQ(run.rows.size(), c.points);
  if (c.points > 0) {
    expect_points_match_rows(d, run.rows, "0001-span-01.svg");
  } else {
    EXPECT_TRUE(d.circles().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(SampleDeck, SvgOfFailingProblem,
                         ::testing::Values(
                             // T-line cards are all read before any row: nothing was computed.
                             IncompleteCase{"TLineOfUnknownKind", "T 3SKEW ", "T 3XXXX ", 0},
                             // A SKEW T-line at 90°00'00" runs along the survey line: girder 1's
                             // back bent, T-line 1 and T-line 2 rows come before it fails.
                             IncompleteCase{"TLineAlongTheSurveyLine", "T 3SKEW        1270.00         0",
                                            "T 3SKEW        1270.00     900.0", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A deck that ends inside the coordinate request stops the run with a fatal
// card error: finish() writes the open drawing, marked incomplete, with the
// point computed before the end.
TEST(SvgOutput, RunStoppedByFatalCardErrorLeavesAnIncompleteDrawing) {
  const std::string deck = example_deck("sample.cards");
  const SvgRun run(deck.substr(0, deck.find("C  2")));
  EXPECT_TRUE(run.stopped_by_fatal_error);
  ASSERT_EQ(run.names, (std::vector<std::string>{"0001-span-01.svg", "0001-coor-01.svg"}));
  const ParsedDrawing span(run.files.at("0001-span-01.svg"));
  EXPECT_STREQ(span.root().attribute("data-incomplete").value(), "no");
  const ParsedDrawing coor(run.files.at("0001-coor-01.svg"));
  EXPECT_STREQ(coor.root().attribute("data-incomplete").value(), "yes");
  EXPECT_EQ(coor.incomplete_mark(), "INCOMPLETE");
  expect_points_match_rows(coor, run.rows_of("0001-coor-01.svg"), "0001-coor-01.svg");
  EXPECT_EQ(coor.circles().size(), 1u);
}

// The same problem number and span twice in a run: the second drawing of a
// name gets a counter. Markup characters of a span title stay text.
TEST(SvgOutput, RepeatedNamesAndTitleText) {
  const std::string deck = example_deck("sample.cards");
  const std::string first = deck.substr(0, deck.rfind("9\n"));
  const std::string second = replaced(deck, "MILL CREEK BRIDGE - SIMPLE SPAN", "MILL CREEK <A&B> \"X\" 'Y'");
  const SvgRun run(first + second);
  EXPECT_EQ(run.names, (std::vector<std::string>{"0001-span-01.svg", "0001-coor-01.svg", "0001-span-01-2.svg",
                                                 "0001-coor-01-2.svg"}));
  const ParsedDrawing d(run.files.at("0001-span-01-2.svg"));
  ASSERT_TRUE(d.well_formed);
  EXPECT_EQ(d.root().child("title").text().as_string(),
            std::string("PROB. NO. 0001  SPAN 01  MILL CREEK <A&B> \"X\" 'Y'"));
}

// A bent point joins the bent its record names: line 2's only row lies on
// the ahead bent at no distance from the back bent (a line of no length),
// and is drawn on the ahead bent with line 1's ahead-bent point.
TEST(SvgOutput, BentPointsJoinTheBentTheirRecordsName) {
  // No alignment read: no survey line to draw.
  std::string text;
  SvgOutput svg([&text](const std::string&) { return std::make_unique<AppendSink>(text); });
  SpanHeading heading;
  heading.problem_no = "0007";
  heading.span_id = "01";
  const auto bent_row = [](int line_no, Bent side, const char* bent_no, double x_ft, double dist_ft) {
    ResultRecord rec;
    rec.problem_no = "0007";
    rec.span_id = "01";
    rec.kind = RowKind::bent;
    rec.bent_no = bent_no;
    rec.bent_side = side;
    rec.line_no = line_no;
    rec.x_ft = x_ft;
    rec.y_ft = 10.0 * line_no;
    rec.dist_back_ft = dist_ft;
    return rec;
  };
  svg.span_begins(heading);
  testing::feed_row(svg, bent_row(1, Bent::back, "01", 0.0, 0.0));
  testing::feed_row(svg, bent_row(1, Bent::ahead, "02", 100.0, 100.0));
  testing::feed_row(svg, bent_row(2, Bent::ahead, "02", 100.0, 0.0));
  testing::feed_span_done(svg);

  const ParsedDrawing d(text);
  ASSERT_TRUE(d.well_formed);
  std::map<std::string, std::size_t> vertices_of;
  for (pugi::xml_node bent : d.root().find_child_by_attribute("g", "id", "transverse-lines").children("polyline")) {
    vertices_of[bent.attribute("data-bent").value()] = vertices(bent).size();
  }
  EXPECT_EQ(vertices_of, (std::map<std::string, std::size_t>{{"B01", 1}, {"B02", 2}}));
}

TEST(SvgOutput, FileNamesKeepLettersAndDigits) {
  SpanHeading span;
  span.span_id = " 1";
  EXPECT_EQ(SvgOutput::base_name(Word("0 1/"), span), "0_1_-span-_1");
  SpanHeading coor;
  coor.coordinate_request = true;
  coor.span_id = "A.";
  EXPECT_EQ(SvgOutput::base_name(std::nullopt, coor), "____-coor-A_");
}

}  // namespace
}  // namespace deckgeom
