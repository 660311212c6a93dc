// End-to-end runs of the CAD deliverables (--dxf, and the alignment and
// profile in --landxml) on every example deck. The drawing is read back by
// ezdxf, an independent DXF reader, and checked against the CSV output of the
// same run (tests/dxf_check.py). The LandXML alignment is checked for the
// structure LandXML 1.2 requires and rebuilt as a civil program would: every
// printed point's station and offset, laid off from the written tangents and
// curves, must give its printed X and Y.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "tests/csv_table.hpp"
#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Runs the DXF check script on a drawing and the CSV of the same run.
void expect_drawing_matches(const ScratchDir& dir, const std::string& dxf, const std::string& csv,
                            bool incomplete = false) {
  ASSERT_EQ(std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null"), 0)
      << "python3-ezdxf is needed to read the drawing back (tools/install-deps.sh installs it)";
  const std::string command = "/usr/bin/python3 '" DECKGEOM_SOURCE_DIR "/tests/dxf_check.py' '" + dir.file(dxf) +
                              "' '" + dir.file(csv) + "'" + (incomplete ? " --incomplete" : "") + " > '" +
                              dir.file("dxf_check.out") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("dxf_check.out");
}

double number(const pugi::xml_attribute& a) {
  EXPECT_TRUE(a) << "attribute missing";
  return std::strtod(a.value(), nullptr);
}

struct NorthEast {
  double x = 0.0;
  double y = 0.0;
};

NorthEast north_east(const pugi::xml_node& node) {
  EXPECT_TRUE(node) << "point element missing";
  double n = 0.0;
  double e = 0.0;
  EXPECT_EQ(std::sscanf(node.child_value(), "%lf %lf", &n, &e), 2) << node.name() << ": " << node.child_value();
  return {e, n};
}

std::vector<std::string> child_names(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (const pugi::xml_node c : node.children()) names.push_back(c.name());
  return names;
}

// One element of a written survey line.
struct Element {
  bool curve = false;
  double sta = 0.0;
  double length = 0.0;
  NorthEast start, end, center;
  double radius = 0.0;
  bool ccw = false;
};

// Checks one Alignment's structure and joints, and gives its elements.
std::vector<Element> read_alignment(const pugi::xml_node& alignment) {
  std::vector<Element> elements;
  EXPECT_TRUE(alignment.attribute("name"));
  const double sta = number(alignment.attribute("staStart"));
  const double length = number(alignment.attribute("length"));
  const std::vector<std::string> parts = child_names(alignment);
  EXPECT_EQ(parts, (std::vector<std::string>{"CoordGeom", "Profile"}));
  double next_sta = sta;
  std::optional<NorthEast> last_end;
  for (const pugi::xml_node g : alignment.child("CoordGeom").children()) {
    Element e;
    e.curve = std::string(g.name()) == "Curve";
    e.sta = number(g.attribute("staStart"));
    e.length = number(g.attribute("length"));
    e.start = north_east(g.child("Start"));
    e.end = north_east(g.child("End"));
    EXPECT_NEAR(e.sta, next_sta, 1e-6) << "elements follow each other without a gap";
    if (last_end) {
      EXPECT_NEAR(e.start.x, last_end->x, 1e-4);
      EXPECT_NEAR(e.start.y, last_end->y, 1e-4);
    }
    if (e.curve) {
      EXPECT_EQ(child_names(g), (std::vector<std::string>{"Start", "Center", "End", "PI"}));
      const std::string rot = g.attribute("rot").value();
      EXPECT_TRUE(rot == "cw" || rot == "ccw") << rot;
      e.ccw = rot == "ccw";
      e.center = north_east(g.child("Center"));
      e.radius = number(g.attribute("radius"));
      const double delta = number(g.attribute("delta")) * kPi / 180.0;
      EXPECT_NEAR(std::hypot(e.start.x - e.center.x, e.start.y - e.center.y), e.radius, 1e-4);
      EXPECT_NEAR(std::hypot(e.end.x - e.center.x, e.end.y - e.center.y), e.radius, 1e-4);
      EXPECT_NEAR(e.radius * delta, e.length, 1e-4);
      // The PI lies a tangent length R·tan(Δ/2) from both ends.
      const NorthEast pi = north_east(g.child("PI"));
      const double tangent = e.radius * std::tan(delta / 2.0);
      EXPECT_NEAR(std::hypot(pi.x - e.start.x, pi.y - e.start.y), tangent, 1e-4);
      EXPECT_NEAR(std::hypot(pi.x - e.end.x, pi.y - e.end.y), tangent, 1e-4);
    } else {
      EXPECT_STREQ(g.name(), "Line");
      EXPECT_EQ(child_names(g), (std::vector<std::string>{"Start", "End"}));
      EXPECT_NEAR(std::hypot(e.end.x - e.start.x, e.end.y - e.start.y), e.length, 1e-4);
    }
    next_sta = e.sta + e.length;
    last_end = e.end;
    elements.push_back(e);
  }
  EXPECT_FALSE(elements.empty());
  EXPECT_NEAR(next_sta, sta + length, 1e-6) << "the elements cover the alignment";
  return elements;
}

// The point at a station and offset laid off from the written elements, as
// a civil program would: on a curve along the radius (offsets positive away
// from the centre), on a tangent square to it. A tangent gives the foot of
// the offset and the unit square direction, since its side is the reader's
// choice.
struct LaidOff {
  NorthEast at;
  bool on_curve = false;
  NorthEast square;  // tangents only
};

std::optional<LaidOff> lay_off(const std::vector<Element>& elements, double sta, double offset) {
  for (const Element& e : elements) {
    if (sta < e.sta || sta > e.sta + e.length) continue;
    const double along = sta - e.sta;
    if (e.curve) {
      const double a0 = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
      const double a = a0 + (e.ccw ? 1.0 : -1.0) * along / e.radius;
      const double r = e.radius + offset;
      return LaidOff{{e.center.x + r * std::cos(a), e.center.y + r * std::sin(a)}, true, {}};
    }
    const double ux = (e.end.x - e.start.x) / e.length;
    const double uy = (e.end.y - e.start.y) / e.length;
    return LaidOff{{e.start.x + along * ux, e.start.y + along * uy}, false, {-uy, ux}};
  }
  return std::nullopt;
}

struct CadRun {
  std::vector<std::map<std::string, std::string>> rows;  // CSV rows by column name
  pugi::xml_document xml;
};

void run_cad_outputs(const ScratchDir& dir, const std::string& deck, CadRun& run) {
  dir.write("deck.cards", read_file(examples_dir() / deck));
  const ProcessResult r = run_deckgeom(
      dir, {"--dxf", "plan.dxf", "--csv", "points.csv", "--landxml", "points.xml", "deck.cards", "deck.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto records = csv_records(dir.read("points.csv"));
  ASSERT_FALSE(records.empty());
  for (std::size_t i = 1; i < records.size(); ++i) {
    std::map<std::string, std::string> row;
    for (std::size_t k = 0; k < records[0].size() && k < records[i].size(); ++k) row[records[0][k]] = records[i][k];
    run.rows.push_back(row);
  }
  ASSERT_TRUE(run.xml.load_file(dir.file("points.xml").c_str()));
}

class CadOutputsOfExampleDeck : public ::testing::TestWithParam<std::string> {};

TEST_P(CadOutputsOfExampleDeck, DrawingHoldsEveryPointAsPrinted) {
  ScratchDir dir;
  CadRun run;
  run_cad_outputs(dir, GetParam(), run);
  expect_drawing_matches(dir, "plan.dxf", "points.csv");
}

TEST_P(CadOutputsOfExampleDeck, AlignmentRebuildsEveryPrintedPoint) {
  ScratchDir dir;
  CadRun run;
  run_cad_outputs(dir, GetParam(), run);
  const pugi::xml_node root = run.xml.child("LandXML");
  std::map<std::string, std::vector<Element>> by_problem;
  for (const pugi::xml_node alignments : root.children("Alignments")) {
    SCOPED_TRACE(alignments.attribute("name").value());
    const pugi::xml_node alignment = alignments.child("Alignment");
    by_problem[alignments.attribute("name").value()] = read_alignment(alignment);
    const pugi::xml_node grade = alignment.child("Profile").child("ProfAlign");
    EXPECT_TRUE(grade.attribute("name"));
    EXPECT_STREQ(grade.first_child().name(), "PVI");
    EXPECT_STREQ(grade.last_child().name(), "PVI");
    for (const pugi::xml_node c : grade.children("ParaCurve")) EXPECT_GT(number(c.attribute("length")), 0.0);
  }
  // Every problem's points follow its alignment in the document.
  for (const pugi::xml_node points : root.children("CgPoints")) {
    EXPECT_STREQ(points.previous_sibling().name(), "Alignments");
    EXPECT_STREQ(points.previous_sibling().attribute("name").value(), points.attribute("name").value());
  }

  int on_curves = 0;
  for (const auto& row : run.rows) {
    SCOPED_TRACE(row.at("problem") + " " + row.at("transverse_line") + " line " + row.at("long_line"));
    ASSERT_TRUE(by_problem.count(row.at("problem")));
    if (row.at("x_ft").empty() || row.at("station_ft").empty()) continue;
    const double sta = std::strtod(row.at("station_ft").c_str(), nullptr);
    const double offset = std::strtod(row.at("offset_ft").c_str(), nullptr);
    const NorthEast printed{std::strtod(row.at("x_ft").c_str(), nullptr), std::strtod(row.at("y_ft").c_str(), nullptr)};
    const std::optional<LaidOff> laid = lay_off(by_problem[row.at("problem")], sta, offset);
    if (!laid) continue;  // beyond the alignment's ends
    // Printed to 0.0001 ft: station, offset, X and Y each half of that off.
    if (laid->on_curve) {
      ++on_curves;
      EXPECT_NEAR(laid->at.x, printed.x, 2e-4);
      EXPECT_NEAR(laid->at.y, printed.y, 2e-4);
    } else {
      const double dx = printed.x - laid->at.x;
      const double dy = printed.y - laid->at.y;
      EXPECT_NEAR(std::fabs(dx * laid->square.x + dy * laid->square.y), std::fabs(offset), 2e-4);
      EXPECT_NEAR(dx * laid->square.y - dy * laid->square.x, 0.0, 2e-4) << "square to the tangent";
    }
  }
  if (GetParam() == "three-span-curve.cards") {
    EXPECT_GT(on_curves, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, CadOutputsOfExampleDeck, ::testing::ValuesIn(example_decks()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST(CadOutputs, ThreeSpanCurveAlignmentAsPunched) {
  // Location card: stations 2000 to 2600. Curve card: a tangent to the P.C.
  // at 2175, a 4-degree curve (radius 100 ft / 4° = 1432.3945 ft) to the P.T.
  // at 2520, a tangent on. Profile: PVI Z at 2000, elevation 1045.20, grade
  // -2.5 % to PVI 1 at 2300 with a 400 ft curve, then +1.8 % to the end:
  // PVI 1 at 1045.20 - 0.025 * 300 = 1037.70, the end at
  // 1037.70 + 0.018 * 300 = 1043.10.
  ScratchDir dir;
  CadRun run;
  run_cad_outputs(dir, "three-span-curve.cards", run);
  const pugi::xml_node alignment = run.xml.child("LandXML").child("Alignments").child("Alignment");
  EXPECT_STREQ(alignment.attribute("name").value(),
               "0201 SR 47 OVER CEDAR RIVER - THREE SPAN CONTINUOUS GIRDERS ON 4 DEG CURVE");
  EXPECT_NEAR(number(alignment.attribute("staStart")), 2000.0, 1e-9);
  EXPECT_NEAR(number(alignment.attribute("length")), 600.0, 1e-9);
  const std::vector<Element> elements = read_alignment(alignment);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_FALSE(elements[0].curve);
  EXPECT_NEAR(elements[0].length, 175.0, 1e-6);
  EXPECT_TRUE(elements[1].curve);
  EXPECT_NEAR(elements[1].sta, 2175.0, 1e-6);
  EXPECT_NEAR(elements[1].length, 345.0, 1e-6);
  EXPECT_NEAR(elements[1].radius, 100.0 / (4.0 * kPi / 180.0), 1e-6);
  EXPECT_FALSE(elements[2].curve);
  EXPECT_NEAR(elements[2].sta, 2520.0, 1e-6);
  EXPECT_NEAR(elements[2].length, 80.0, 1e-6);

  const pugi::xml_node grade = alignment.child("Profile").child("ProfAlign");
  EXPECT_EQ(child_names(grade), (std::vector<std::string>{"PVI", "ParaCurve", "PVI"}));
  const pugi::xml_node first = grade.first_child();
  const pugi::xml_node curve = first.next_sibling();
  EXPECT_STREQ(first.child_value(), "2000.000000 1045.200000");
  EXPECT_STREQ(curve.attribute("length").value(), "400.000000");
  EXPECT_STREQ(curve.child_value(), "2300.000000 1037.700000");
  EXPECT_STREQ(grade.last_child().child_value(), "2600.000000 1043.100000");
}

TEST(CadOutputs, LandXmlKeepsAProfileThatBeginsBeyondTheAlignment) {
  // The sample's profile moved to begin at 1600, past the ahead station 1500:
  // no elevation exists at the alignment's end, and the profile's PVI Z and
  // its vertical curve (PVI 1 at 1900, the grade of 1.5 % rising 4.5 ft over
  // 300 ft) are written as they stand.
  std::string sample = read_file(examples_dir() / "sample.cards");
  const std::size_t at = sample.find("\n3   1000.00   1300.00");
  ASSERT_NE(at, std::string::npos);
  sample.replace(at + 1, 21, "3   1600.00   1900.00");
  ScratchDir dir;
  dir.write("deck.cards", sample);
  ASSERT_EQ(run_deckgeom(dir, {"--landxml", "a.xml", "deck.cards", "a.rpt"}).status, 0);
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(dir.file("a.xml").c_str()));
  const pugi::xml_node grade =
      xml.child("LandXML").child("Alignments").child("Alignment").child("Profile").child("ProfAlign");
  std::vector<std::string> elements;
  for (const pugi::xml_node e : grade.children()) elements.push_back(std::string(e.name()) + " " + e.child_value());
  EXPECT_EQ(elements, (std::vector<std::string>{"PVI 1600.000000 812.500000", "ParaCurve 1900.000000 817.000000"}));
}

TEST(CadOutputs, LandXmlNamesEachProblemOnceWhereTheDeckRepeatsANumber) {
  // The sample deck four times, the second as problem 0002: the third and
  // fourth repeat 0001.
  std::string sample = read_file(examples_dir() / "sample.cards");
  ASSERT_EQ(sample.substr(0, 8), "*B020001");
  ASSERT_EQ(sample.substr(sample.size() - 2), "9\n");
  const std::string problem = sample.substr(0, sample.size() - 2);  // without the last card
  std::string second = problem;
  second.replace(4, 4, "0002");
  ScratchDir dir;
  dir.write("deck.cards", problem + second + problem + sample);
  ASSERT_EQ(run_deckgeom(dir, {"--landxml", "a.xml", "deck.cards", "a.rpt"}).status, 0);
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(dir.file("a.xml").c_str()));
  const std::string title = " SAMPLE - ROUTE 12 OVER MILL CREEK, SINGLE 80 FT SPAN ON TANGENT";
  struct Expected {
    const char* name;  // of the Alignments, its Profile and the CgPoints
    const char* desc;  // of its first point: the problem as punched, as in the point file
  } expected[] = {
      {"0001", "BENT 0001 S01 L1 B1"},
      {"0002", "BENT 0002 S01 L1 B1"},
      {"0001-2", "BENT 0001 S01 L1 B1"},
      {"0001-3", "BENT 0001 S01 L1 B1"},
  };
  std::vector<pugi::xml_node> alignments, points;
  for (const pugi::xml_node n : xml.child("LandXML").children("Alignments")) alignments.push_back(n);
  for (const pugi::xml_node n : xml.child("LandXML").children("CgPoints")) points.push_back(n);
  ASSERT_EQ(alignments.size(), std::size(expected));
  ASSERT_EQ(points.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(expected[k].name);
    EXPECT_EQ(std::string(alignments[k].attribute("name").value()), expected[k].name);
    EXPECT_EQ(std::string(alignments[k].child("Alignment").attribute("name").value()), expected[k].name + title);
    EXPECT_EQ(std::string(alignments[k].child("Alignment").child("Profile").attribute("name").value()),
              expected[k].name);
    EXPECT_EQ(std::string(points[k].attribute("name").value()), expected[k].name);
    EXPECT_EQ(std::string(points[k].child("CgPoint").attribute("desc").value()), expected[k].desc);
  }
}

TEST(CadOutputs, LandXmlCarriesTheRunsDateOrThatOfAReproducibleBuild) {
  ScratchDir dir;
  dir.write("deck.cards", read_file(examples_dir() / "sample.cards"));
  // Without SOURCE_DATE_EPOCH: the date of the report's page headers
  // ("15-DEC-26" on the first line, at column 2) as XML writes it.
  unsetenv("SOURCE_DATE_EPOCH");
  ProcessResult r = run_deckgeom(dir, {"--landxml", "a.xml", "deck.cards", "a.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(dir.file("a.xml").c_str()));
  const std::string date = xml.child("LandXML").attribute("date").value();
  ASSERT_EQ(date.size(), 10u) << date;
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string as_report =
      date.substr(8, 2) + "-" + kMonths[std::stoi(date.substr(5, 2)) - 1] + "-" + date.substr(2, 2);
  EXPECT_EQ(dir.read("a.rpt").substr(1, 9), as_report);
  EXPECT_STREQ(xml.child("LandXML").child("Application").attribute("name").value(), "deckgeom");

  // With it: that moment in UTC, whatever the clock says.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  r = run_deckgeom(dir, {"--landxml", "b.xml", "deck.cards", "b.rpt"});
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(xml.load_file(dir.file("b.xml").c_str()));
  EXPECT_STREQ(xml.child("LandXML").attribute("date").value(), "2023-11-14");
  EXPECT_STREQ(xml.child("LandXML").attribute("time").value(), "22:13:20");
}

TEST(CadOutputs, ARunStoppedByACardErrorLeavesACompleteDrawing) {
  // The sample deck cut after its first coordinate point card: the span's
  // 20 points and that one point are computed, then the deck ends where the
  // next point card is required.
  const std::string deck = read_file(examples_dir() / "sample.cards");
  const std::size_t cut = deck.find("C  2P2");
  ASSERT_NE(cut, std::string::npos);
  ScratchDir dir;
  dir.write("deck.cards", deck.substr(0, cut));
  const ProcessResult r = run_deckgeom(dir, {"--dxf", "a.dxf", "--csv", "a.csv", "deck.cards", "deck.rpt"});
  EXPECT_EQ(r.status, 24) << r.err;
  expect_drawing_matches(dir, "a.dxf", "a.csv", /*incomplete=*/true);
}

TEST(CadOutputs, AProblemEndingInAnErrorKeepsWhatWasComputedMarked) {
  // A SKEW T-line at 90°00'00" runs along the survey line: girder 1's back
  // bent, T-line 1 and T-line 2 rows are computed before the problem fails.
  std::string deck = read_file(examples_dir() / "sample.cards");
  const std::string card = "T 3SKEW        1270.00         0";
  const std::size_t at = deck.find(card);
  ASSERT_NE(at, std::string::npos);
  deck.replace(at, card.size(), "T 3SKEW        1270.00     900.0");
  ScratchDir dir;
  dir.write("deck.cards", deck);
  const ProcessResult r = run_deckgeom(dir, {"--dxf", "a.dxf", "--csv", "a.csv", "deck.cards", "deck.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = dir.read("deck.rpt");
  const std::size_t error_at = report.find("ERROR");
  ASSERT_NE(error_at, std::string::npos);
  const int error_no = std::atoi(report.c_str() + error_at + 5);
  EXPECT_EQ(csv_records(dir.read("a.csv")).size(), 4u) << "a header and three rows";
  expect_drawing_matches(dir, "a.dxf", "a.csv", /*incomplete=*/true);
  EXPECT_NE(dir.read("a.dxf").find("INCOMPLETE - ERROR " + std::to_string(error_no) + " - PROB. NO. 0001 SPAN 01"),
            std::string::npos);
}

}  // namespace
}  // namespace deckgeom::testing
