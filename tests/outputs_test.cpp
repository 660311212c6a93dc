// End-to-end runs of the outputs beside the report (--csv, --pnezd,
// --landxml) on every example deck: the report is read back as a designer
// reads it, row by row and column by column, and every value in the three
// files must be the value printed on the report, point for point, in the
// report's order. The XML must be well-formed; an output file that cannot be
// created stops the run with a diagnostic; a run stopped by a card error
// still leaves complete files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "tests/csv_table.hpp"
#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

std::string trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  const std::size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string trim_right(std::string_view s) {
  const std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? "" : std::string(s.substr(0, e + 1));
}

// ---- The report as printed -------------------------------------------------

// A printed line: LF or FF starts a line, CR returns to its first column and
// the text after it overprints (only its non-blank characters show).
struct PrintedLine {
  std::string text;  // carriage-control column already taken off
  bool new_page = false;
};

std::vector<PrintedLine> printed_lines(const std::string& report) {
  std::vector<PrintedLine> lines;
  PrintedLine line;
  std::string pass;  // text since the last CR
  auto overprint = [&] {
    for (std::size_t i = 0; i < pass.size(); ++i) {
      if (i >= line.text.size())
        line.text += pass[i];
      else if (pass[i] != ' ')
        line.text[i] = pass[i];
    }
    pass.clear();
  };
  for (char c : report) {
    if (c == '\n' || c == '\f') {
      overprint();
      lines.push_back(line);
      line = PrintedLine{};
      line.new_page = c == '\f';
    } else if (c == '\r') {
      overprint();
    } else {
      pass += c;
    }
  }
  overprint();
  lines.push_back(line);
  return lines;
}

// Columns of a printed row (0-based, the carriage-control column not
// counted), from the row layouts of the span and coordinate output pages.
struct Columns {
  std::size_t at, width;
};
// Bent and T-line rows: " B 1      12+10.0000   815.2300   -13.5000 ..."
constexpr Columns kRowId{3, 2}, kHundreds{5, 7}, kTens{13, 1}, kFeet{14, 6}, kElevation{20, 11}, kFlag{31, 1},
    kOffset{32, 10}, kDistBack{42, 10}, kDistPrev{52, 10}, kAngle{62, 13}, kX{75, 12}, kY{87, 12}, kRemarks{101, 14},
    kBentType{117, 4}, kTlineType{117, 9};
// Coordinate point rows: " P  1     12+50.0000   815.8333     0.0000 ..."
constexpr Columns kPointNo{2, 3}, kPointOffset{32, 10}, kPointX{42, 12}, kPointY{54, 12}, kPointLabel{68, 4},
    kPointRemarks{74, 20};

std::string column(const std::string& text, Columns c) {
  std::string padded = text;
  if (padded.size() < c.at + c.width) padded.resize(c.at + c.width, ' ');
  return padded.substr(c.at, c.width);
}

// One point row of the report with its fields as printed (blanks trimmed).
struct PrintedPoint {
  char letter = ' ';  // B, T, P
  std::string problem, span, id, line_no, line_type;
  std::string hundreds, tens, feet;
  std::string elevation, flag, offset, dist_back, dist_prev, angle, x, y, remarks, type;
  bool back_bent = false;  // a B row printed first under its line: the span's back bent
};

std::vector<PrintedPoint> printed_points(const std::string& report) {
  std::vector<PrintedPoint> points;
  enum class Mode { none, span_rows, point_rows } mode = Mode::none;
  std::string problem, span, line_no, line_type;
  int rows_under_line = 0;
  for (const PrintedLine& line : printed_lines(report)) {
    const std::string& t = line.text;
    if (line.new_page) {
      mode = Mode::none;
      const std::size_t prob = t.find("PROB. NO.");
      if (prob != std::string::npos) problem = trim(t.substr(prob + 9));
      const std::size_t sp = t.find("SPAN ");
      span = sp != std::string::npos && t.find(" OUTPUT DATA") != std::string::npos ? trim(t.substr(sp + 5, 2)) : "";
      continue;
    }
    if (t.find("T-LINE     STATION    ELEVATION") != std::string::npos) mode = Mode::span_rows;
    if (t.find("COOR      STATION    ELEVATION") != std::string::npos) mode = Mode::point_rows;
    const std::size_t heading = t.find("LONG. LINE");
    if (heading != std::string::npos) {
      line_no = trim(t.substr(heading + 10, 3));
      line_type = trim(t.substr(heading + 15, 3));
      rows_under_line = 0;
    }
    const bool span_row = mode == Mode::span_rows && (t.rfind(" B ", 0) == 0 || t.rfind(" T ", 0) == 0);
    const bool point_row = mode == Mode::point_rows && t.rfind(" P", 0) == 0;
    if (!span_row && !point_row) continue;
    PrintedPoint p;
    p.letter = t[1];
    p.problem = problem;
    p.hundreds = trim(column(t, kHundreds));
    p.tens = trim(column(t, kTens));
    p.feet = trim(column(t, kFeet));
    p.elevation = trim(column(t, kElevation));
    p.flag = trim(column(t, kFlag));
    if (span_row) {
      p.span = span;
      p.id = trim(column(t, kRowId));
      p.line_no = line_no;
      p.line_type = line_type;
      if (p.letter == 'T') ++rows_under_line;
      p.offset = trim(column(t, kOffset));
      p.dist_back = trim(column(t, kDistBack));
      p.dist_prev = trim(column(t, kDistPrev));
      p.angle = trim(column(t, kAngle));
      p.x = trim(column(t, kX));
      p.y = trim(column(t, kY));
      p.remarks = trim_right(column(t, kRemarks));
      p.type = trim_right(column(t, p.letter == 'B' ? kBentType : kTlineType));
      p.back_bent = p.letter == 'B' && rows_under_line++ == 0;
    } else {
      p.id = trim(column(t, kPointNo));
      p.offset = trim(column(t, kPointOffset));
      p.x = trim(column(t, kPointX));
      p.y = trim(column(t, kPointY));
      p.type = trim(column(t, kPointLabel));
      p.remarks = trim_right(column(t, kPointRemarks));
    }
    points.push_back(p);
  }
  return points;
}

// ---- Reading the numbers back exactly ---------------------------------------

// A decimal with four decimals ("-13.5000", or "-.5000" as a narrow field
// prints it) in ten-thousandths, exactly; nullopt for anything else.
std::optional<long long> ten_thousandths(std::string_view s) {
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos || s.size() - point - 1 != 4) return std::nullopt;
  long long v = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == point) continue;
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = 10 * v + (s[i] - '0');
  }
  return negative ? -v : v;
}

// A printed Fw.4 field and a written value: both empty when the field
// printed asterisks, else the same number to the last digit.
void expect_same_number(const std::string& printed, const std::string& written, const std::string& what) {
  if (printed.find('*') != std::string::npos) {
    EXPECT_EQ(written, "") << what << " printed " << printed;
    return;
  }
  const auto p = ten_thousandths(printed);
  const auto w = ten_thousandths(written);
  ASSERT_TRUE(p.has_value()) << what << " printed " << printed;
  ASSERT_TRUE(w.has_value()) << what << " written " << written;
  EXPECT_EQ(*p, *w) << what << ": printed " << printed << ", written " << written;
}

// The station printed as hundreds "+" tens digit and feet, in ten-thousandths.
std::optional<long long> printed_station(const PrintedPoint& p) {
  const auto feet = ten_thousandths(p.feet);
  if (!feet || p.tens.size() != 1 || p.hundreds.empty() || p.hundreds.find('*') != std::string::npos) {
    return std::nullopt;
  }
  const bool negative = p.hundreds[0] == '-';
  const long long hundreds = std::llabs(std::stoll(p.hundreds));
  const long long magnitude = hundreds * 1000000 + (p.tens[0] - '0') * 100000LL + *feet;
  return negative ? -magnitude : magnitude;
}

// The angle printed as degrees-minutes-seconds ("-0-30-00.0") in decimal degrees.
std::optional<double> printed_angle(std::string text) {
  if (text.empty() || text.find('*') != std::string::npos) return std::nullopt;
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t h1 = text.find('-');
  const std::size_t h2 = text.find('-', h1 + 1);
  if (h1 == std::string::npos || h2 == std::string::npos) return std::nullopt;
  const double deg = std::stod(text.substr(0, h1));
  const double min = std::stod(text.substr(h1 + 1, h2 - h1 - 1));
  const double sec = std::stod(text.substr(h2 + 1));
  const double value = deg + min / 60.0 + sec / 3600.0;
  return negative ? -value : value;
}

// ---- The three files ---------------------------------------------------------

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(by, at)) != std::string::npos; at = next + by.size()) {
    parts.push_back(text.substr(at, next - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

// The description a point file gives the printed point, its role first:
// "TLINE 0012 S01 L3 T5", "BENT 0012 S01 L1 B2", "COOR 0012 P3 CHK1"; a bent
// point the next span shares: "BENT 0012 S01/S02 L1 B2".
std::string description_of(const PrintedPoint& p, const std::string& next_span = "") {
  if (p.letter == 'P') return "COOR " + p.problem + " P" + p.id + (p.type.empty() ? "" : " " + p.type);
  return std::string(p.letter == 'B' ? "BENT " : "TLINE ") + p.problem + " S" + p.span +
         (next_span.empty() ? "" : "/S" + next_span) + " L" + p.line_no + " " + p.letter + p.id;
}

// The number of each printed point in the point files, counted in the order
// the report prints them, where the back bent row of a line repeats the
// ahead bent row of the same line in the span just before (same problem, the
// same printed X, Y and elevation) it is that point again. Also, for each
// number, the index of its first row and the span that shares it.
struct PointNumbers {
  std::vector<long> of_row;
  std::vector<std::size_t> first_row;  // by number - 1
  std::vector<std::string> shared_with;
};

PointNumbers point_numbers(const std::vector<PrintedPoint>& printed) {
  PointNumbers n;
  std::string problem, span;
  std::vector<std::size_t> ahead_before, ahead_now;  // ahead-bent rows of the span before and of this span
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const PrintedPoint& p = printed[i];
    if (p.problem != problem || p.span != span || p.letter == 'P') {
      ahead_before = p.problem == problem && p.letter != 'P' ? ahead_now : std::vector<std::size_t>{};
      ahead_now.clear();
      problem = p.problem;
      span = p.span;
    }
    std::optional<long> same;
    if (p.back_bent) {
      for (const std::size_t j : ahead_before) {
        const PrintedPoint& q = printed[j];
        if (q.line_no == p.line_no && q.x == p.x && q.y == p.y && q.elevation == p.elevation) same = n.of_row[j];
      }
    }
    if (same) {
      n.of_row.push_back(*same);
      n.shared_with[static_cast<std::size_t>(*same - 1)] = p.span;
      continue;
    }
    n.of_row.push_back(static_cast<long>(n.first_row.size()) + 1);
    n.first_row.push_back(i);
    n.shared_with.emplace_back();
    if (p.letter == 'B' && !p.back_bent) ahead_now.push_back(i);
  }
  return n;
}

const char* kind_of(const PrintedPoint& p) {
  return p.letter == 'B' ? "bent" : p.letter == 'T' ? "T-line" : "coordinate point";
}

bool have_xmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

void expect_files_as_printed(const ScratchDir& dir, const std::vector<PrintedPoint>& printed, const std::string& name) {
  const auto csv = csv_records(dir.read("a.csv"));
  ASSERT_EQ(csv.size(), printed.size() + 1) << "a header and one row per printed point";
  EXPECT_EQ(csv[0],
            (std::vector<std::string>{"problem", "span", "row_kind", "transverse_line", "long_line", "line_type",
                                      "station_ft", "elevation_ft", "outside_section", "offset_ft", "dist_back_ft",
                                      "dist_prev_ft", "angle_deg", "x_ft", "y_ft", "remarks", "type", "point"}));

  const PointNumbers numbers = point_numbers(printed);
  std::vector<std::string> pnezd = split(dir.read("a.txt"), "\r\n");
  ASSERT_EQ(pnezd.back(), "") << "the last point line lacks its CRLF";
  pnezd.pop_back();
  ASSERT_EQ(pnezd.size(), numbers.first_row.size()) << "one line per point, a point two spans share once";
  // The lines by their point numbers: each number once.
  std::vector<std::string> pnezd_by_number(pnezd.size());
  for (const std::string& line : pnezd) {
    const long number = std::stol(line.substr(0, line.find(',')));
    ASSERT_TRUE(number >= 1 && number <= static_cast<long>(pnezd.size())) << line;
    EXPECT_EQ(pnezd_by_number[static_cast<std::size_t>(number - 1)], "") << "twice: " << line;
    pnezd_by_number[static_cast<std::size_t>(number - 1)] = line;
  }

  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(dir.file("a.xml").c_str()));
  const pugi::xml_node root = xml.child("LandXML");
  EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.landxml.org/schema/LandXML-1.2");
  std::vector<pugi::xml_node> cg_points(numbers.first_row.size());
  std::size_t cg_count = 0;
  // One CgPoints element per problem, in the order of the run.
  std::vector<pugi::xml_node> all_cg_points;
  for (const pugi::xml_node group : root.children("CgPoints")) {
    for (const pugi::xml_node p : group.children("CgPoint")) all_cg_points.push_back(p);
  }
  for (const pugi::xml_node p : all_cg_points) {
    const long number = std::stol(p.attribute("name").value());
    ASSERT_TRUE(number >= 1 && number <= static_cast<long>(cg_points.size())) << p.attribute("name").value();
    EXPECT_FALSE(cg_points[static_cast<std::size_t>(number - 1)]) << "twice: " << number;
    cg_points[static_cast<std::size_t>(number - 1)] = p;
    ++cg_count;
  }
  ASSERT_EQ(cg_count, numbers.first_row.size());

  for (std::size_t k = 0; k < numbers.first_row.size(); ++k) {
    const PrintedPoint& p = printed[numbers.first_row[k]];
    const std::string description = description_of(p, numbers.shared_with[k]);
    SCOPED_TRACE(name + " point " + std::to_string(k + 1) + " (" + description + ")");

    // PNEZD: number, northing (Y), easting (X), elevation, description.
    const std::vector<std::string> fields = split(pnezd_by_number[k], ",");
    ASSERT_EQ(fields.size(), 5u) << pnezd_by_number[k];
    EXPECT_EQ(fields[0], std::to_string(k + 1));
    expect_same_number(p.y, fields[1], "N");
    expect_same_number(p.x, fields[2], "E");
    expect_same_number(p.elevation, fields[3], "Z");
    EXPECT_EQ(fields[4], description);

    // LandXML: the same number and description, "northing easting elevation".
    const pugi::xml_node cg = cg_points[k];
    EXPECT_EQ(std::string(cg.attribute("desc").value()), description);
    const std::vector<std::string> nez = split(cg.child_value(), " ");
    ASSERT_EQ(nez.size(), 3u) << cg.child_value();
    expect_same_number(p.y, nez[0], "northing");
    expect_same_number(p.x, nez[1], "easting");
    expect_same_number(p.elevation, nez[2], "elevation");
  }

  for (std::size_t i = 0; i < printed.size(); ++i) {
    const PrintedPoint& p = printed[i];
    const std::string where = name + " row " + std::to_string(i + 1) + " (" + description_of(p) + ")";
    SCOPED_TRACE(where);
    const std::optional<long long> station = printed_station(p);
    ASSERT_TRUE(station.has_value());

    // CSV: every column.
    const std::vector<std::string>& row = csv[i + 1];
    ASSERT_EQ(row.size(), 18u);
    EXPECT_EQ(row[0], p.problem);
    if (p.letter != 'P') {
      EXPECT_EQ(row[1], p.span);  // a coordinate page prints no span
    }
    EXPECT_EQ(row[2], kind_of(p));
    EXPECT_EQ(row[3], std::string(1, p.letter) + " " + p.id);
    EXPECT_EQ(row[4], p.line_no);
    EXPECT_EQ(row[5], p.line_type);
    EXPECT_EQ(ten_thousandths(row[6]), station) << "station " << row[6];
    expect_same_number(p.elevation, row[7], "elevation");
    EXPECT_EQ(row[8], p.flag);
    expect_same_number(p.offset, row[9], "offset");
    if (p.letter == 'P') {
      EXPECT_EQ(row[10] + row[11] + row[12], "") << "a coordinate point has no distances along lines or angle";
    } else {
      expect_same_number(p.dist_back, row[10], "distance from the back bent");
      // A value not measured prints as zero and is an empty field.
      if (row[11].empty()) {
        EXPECT_EQ(p.dist_prev, "0.0000") << "an empty distance to the previous line printed other than zero";
      } else {
        expect_same_number(p.dist_prev, row[11], "distance to the previous line");
      }
      const std::optional<double> angle = printed_angle(p.angle);
      ASSERT_TRUE(angle.has_value()) << p.angle;
      if (row[12].empty()) {
        EXPECT_EQ(p.angle, "0-00-00.0") << "an empty angle printed other than zero";
      } else {
        const std::size_t point = row[12].find('.');
        ASSERT_NE(point, std::string::npos) << row[12];
        EXPECT_EQ(row[12].size() - point - 1, 6u) << row[12];
        // Six decimals: within half a millionth of a degree of the printed angle.
        EXPECT_NEAR(std::stod(row[12]), *angle, 5.0e-7) << "printed " << p.angle << ", written " << row[12];
      }
    }
    expect_same_number(p.x, row[13], "X");
    expect_same_number(p.y, row[14], "Y");
    EXPECT_EQ(row[15], p.remarks);
    EXPECT_EQ(row[16], p.type);

    EXPECT_EQ(row[17], std::to_string(numbers.of_row[i])) << "the point's number in the point files";
  }
}

// Runs the deck with all three outputs and checks every written value
// against the printed one; `printed` receives the printed points. The check
// by xmllint is skipped (the test is marked so) where it is not installed.
void expect_outputs_as_printed(const std::string& deck, const std::string& name, std::vector<PrintedPoint>& printed) {
  ScratchDir dir;
  dir.write("deck.cards", deck);
  const ProcessResult run =
      run_deckgeom(dir, {"--csv", "a.csv", "--pnezd", "a.txt", "--landxml", "a.xml", "deck.cards", "deck.rpt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  printed = printed_points(dir.read("deck.rpt"));
  EXPECT_FALSE(printed.empty());
  expect_files_as_printed(dir, printed, name);
  if (!have_xmllint()) GTEST_SKIP() << "xmllint is not installed: well-formedness not checked by it";
  const std::string command = "xmllint --noout '" + dir.file("a.xml") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "xmllint rejects the LandXML of " << name;
}

class OutputsOfExampleDeck : public ::testing::TestWithParam<std::string> {};

TEST_P(OutputsOfExampleDeck, EveryValueIsThePrintedValue) {
  std::vector<PrintedPoint> printed;
  expect_outputs_as_printed(read_file(examples_dir() / GetParam()), GetParam(), printed);
  // The sample's 4 girders x (2 bents + 3 T-lines) and its 3 check points.
  if (GetParam() == "sample.cards") {
    EXPECT_EQ(printed.size(), 23u);
    EXPECT_EQ(point_numbers(printed).first_row.size(), 23u);
  }
  // Three spans x 7 lines x (2 bents + 9 T-lines) rows; the two piers carry
  // 14 of them twice, but the chorded CRD girder (line 3) is a chord of its
  // own in each span, whose ends on a pier lie apart: 12 points shared.
  if (GetParam() == "three-span-curve.cards") {
    EXPECT_EQ(printed.size(), 231u);
    EXPECT_EQ(point_numbers(printed).first_row.size(), 219u);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, OutputsOfExampleDeck, ::testing::ValuesIn(example_decks()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(OutputFiles, APointOutsideTheCrossSectionKeepsItsFlag) {
  // The sample deck with a fourth check point 25 ft left of the survey line
  // at 12+10, beyond the deck edge 20 ft left.
  std::string deck = read_file(examples_dir() / "sample.cards");
  const std::size_t request = deck.find("8COOR 01  3 LAST");
  const std::size_t end = deck.find("\n9");
  ASSERT_NE(request, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  deck.replace(request, 16, "8COOR 01  4 LAST");
  deck.insert(end + 1, "C  4P4       -40.0   10025.0OFF THE DECK\n");
  std::vector<PrintedPoint> printed;
  expect_outputs_as_printed(deck, "sample with a point off the deck", printed);
  ASSERT_EQ(printed.size(), 24u);
  EXPECT_EQ(printed.back().flag, "*");
  EXPECT_EQ(printed.back().offset, "25.0000");
}

TEST(OutputFiles, TheCsvLeavesValuesNotMeasuredEmpty) {
  // The sample deck with line 2 left out of T-line 3 (column 52 of its card).
  // Girders 9 ft apart, square to the tangent: DT TO PP is 9 ft where it is
  // measured; it is not for line 1, for line 3 on T-line 3, nor on the CONS
  // T-line 2, whose angle is not measured either.
  std::string deck = read_file(examples_dir() / "sample.cards");
  const std::size_t card = deck.find("T 3SKEW");
  ASSERT_NE(card, std::string::npos);
  const std::size_t end = deck.find('\n', card);
  deck.replace(card, end - card, (deck.substr(card, end - card) + std::string(80, ' ')).substr(0, 51) + "1");
  ScratchDir dir;
  dir.write("deck.cards", deck);
  ASSERT_EQ(run_deckgeom(dir, {"--csv", "a.csv", "deck.cards", "deck.rpt"}).status, 0);
  struct Case {
    const char* name;
    std::string line, tline;
    const char* dist_prev;
    const char* angle;
  } cases[] = {
      {"line 1 on the back bent", "1", "B 1", "", "90.000000"},
      {"line 1 on a T-line", "1", "T 1", "", "90.000000"},
      {"line 2 on the back bent", "2", "B 1", "9.0000", "90.000000"},
      {"line 2 on the ahead bent", "2", "B 2", "9.0000", "90.000000"},
      {"line 2 on the CONS T-line", "2", "T 2", "", ""},
      {"line 4 on the CONS T-line", "4", "T 2", "", ""},
      {"line 3 after line 2 left out", "3", "T 3", "", "90.000000"},
      {"line 4 after line 3 on it", "4", "T 3", "9.0000", "90.000000"},
  };
  const auto csv = csv_records(dir.read("a.csv"));
  for (const Case& c : cases) {
    std::size_t found = 0;
    for (const auto& row : csv) {
      if (row.size() != 18 || row[4] != c.line || row[3] != c.tline) continue;
      ++found;
      EXPECT_EQ(row[11], c.dist_prev) << c.name;
      EXPECT_EQ(row[12], c.angle) << c.name;
    }
    EXPECT_EQ(found, 1u) << c.name;
  }
  for (const auto& row : csv) EXPECT_FALSE(row[4] == "2" && row[3] == "T 3") << "line 2 is left out of T-line 3";
}

TEST(OutputFiles, AFileInAMissingFolderStopsTheRun) {
  ScratchDir dir;
  dir.write("deck.cards", read_file(examples_dir() / "sample.cards"));
  for (const std::string option : {"--csv", "--pnezd", "--landxml"}) {
    const ProcessResult r =
        run_deckgeom(dir, {option, "no-such-folder/points", "deck.cards", option.substr(2) + ".rpt"});
    EXPECT_EQ(r.status, 74) << option;
    EXPECT_EQ(r.err, "deckgeom: error 74: cannot create output file no-such-folder/points: No such file or directory\n")
        << option;
  }
}

TEST(OutputFiles, ARunStoppedByACardErrorLeavesCompleteFiles) {
  // The sample deck cut after its first coordinate point card: the span's
  // 4 lines x (2 bents + 3 T-lines) = 20 points and that one point are
  // computed, then the deck ends where the next point card is required.
  const std::string deck = read_file(examples_dir() / "sample.cards");
  const std::size_t cut = deck.find("C  2P2");
  ASSERT_NE(cut, std::string::npos);
  ScratchDir dir;
  dir.write("deck.cards", deck.substr(0, cut));
  const ProcessResult r =
      run_deckgeom(dir, {"--csv", "a.csv", "--pnezd", "a.txt", "--landxml", "a.xml", "deck.cards", "deck.rpt"});
  EXPECT_EQ(r.status, 24) << r.err;
  EXPECT_EQ(csv_records(dir.read("a.csv")).size(), 22u);
  EXPECT_EQ(split(dir.read("a.txt"), "\r\n").size(), 22u);  // 21 lines and the empty rest
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(dir.file("a.xml").c_str())) << dir.read("a.xml");
  const pugi::xml_node last = xml.child("LandXML").child("CgPoints").last_child();
  EXPECT_STREQ(last.attribute("name").value(), "21");
  EXPECT_STREQ(last.attribute("desc").value(), "COOR 0001 P1 P1");
}

TEST(OutputFiles, AReferenceAngleInAnyTurnLocatesPointsAlike) {
  // The sample deck turned half round: travel toward -X (reference angle 270
  // degrees, punched also as 630 and -90), the reference point at
  // (0, -10000). Every line, bent and T-line is given by stations and offsets,
  // so every row keeps the sample's station, offset, elevation and
  // distances; X and Y turn with the plan: (x, y) becomes (-x, y - 20000),
  // and the check points are given turned so. A point behind the reference
  // point must stay behind it whatever turn its angle is punched in.
  const std::string sample = read_file(examples_dir() / "sample.cards");
  ScratchDir dir;
  dir.write("sample.cards", sample);
  ASSERT_EQ(run_deckgeom(dir, {"--csv", "sample.csv", "sample.cards", "sample.rpt"}).status, 0);
  const auto expected = csv_records(dir.read("sample.csv"));
  ASSERT_EQ(expected.size(), 24u);
  enum { station = 6, elevation, outside, offset, dist_back, dist_prev, angle, x, y };

  for (const std::string degrees : {"270", "630", "-90"}) {
    SCOPED_TRACE(degrees);
    std::string deck = sample;
    const std::size_t location = deck.find("\n1   1000.00") + 1;
    ASSERT_EQ(deck.substr(location + 31, 3), " 90");
    deck.replace(location + 31, 3, degrees);
    for (const auto& [from, to] : {std::pair{"       0.0   10000.0", "       0.0  -10000.0"},
                                   std::pair{"     -40.0   10012.0", "      40.0   -9988.0"},
                                   std::pair{"      35.5    9990.0", "     -35.5  -10010.0"}}) {
      const std::size_t at = deck.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      deck.replace(at, std::string(from).size(), to);
    }
    dir.write("turned.cards", deck);
    const ProcessResult r = run_deckgeom(dir, {"--csv", "turned.csv", "turned.cards", "turned-" + degrees + ".rpt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = csv_records(dir.read("turned.csv"));
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const auto& got = rows[i];
      const auto& want = expected[i];
      SCOPED_TRACE(want[3] + " line " + want[4]);
      for (const int c : {station, elevation, outside, offset, dist_back, dist_prev}) EXPECT_EQ(got[c], want[c]) << c;
      EXPECT_EQ(got[angle].empty(), want[angle].empty());
      if (!want[angle].empty()) {
        EXPECT_EQ(std::fabs(std::stod(got[angle])), std::fabs(std::stod(want[angle])));
      }
      EXPECT_NEAR(std::stod(got[x]), -std::stod(want[x]), 1e-9);
      EXPECT_NEAR(std::stod(got[y]), std::stod(want[y]) - 20000.0, 1e-9);
    }
  }
}

}  // namespace
}  // namespace deckgeom::testing
