// End-to-end: the built program draws the three-span example with --svg. The
// drawings' points carry the X and Y the report prints, and rendered by
// rsvg-convert (librsvg, as a reader's browser or viewer would) the computed
// points land on pixels of the point colour and the girders between them on
// dark pixels.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

const std::string three_span_deck = std::string(DECKGEOM_SOURCE_DIR) + "/examples/three-span-curve.cards";

// X and Y of every point row of the report, in order. A row of a line's
// point on a bent (" B ") or a T-line (" T ") has the station's "+" in
// column 13 and holds X in columns 76-87 and Y in columns 88-99 of its text
// (after the carriage-control column).
struct ReportXY {
  double x = 0.0, y = 0.0;
  std::string x_text, y_text;  // as printed, blanks removed
};

std::string without_blanks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out += c;
  }
  return out;
}

std::vector<ReportXY> report_points(const std::string& report) {
  std::vector<ReportXY> points;
  std::size_t begin = 0;
  while (begin < report.size()) {
    std::size_t end = report.find('\n', begin);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(begin, end - begin);
    begin = end + 1;
    line = line.substr(0, line.find('\r'));  // an overprinted line after CR is left out
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    const bool point_row = line.size() >= 99 && (line.compare(0, 3, " B ") == 0 || line.compare(0, 3, " T ") == 0) &&
                           line[12] == '+';  // the station's plus sign (the bent card echo has none there)
    if (!point_row) continue;
    points.push_back({std::strtod(line.substr(75, 12).c_str(), nullptr),
                      std::strtod(line.substr(87, 12).c_str(), nullptr), without_blanks(line.substr(75, 12)),
                      without_blanks(line.substr(87, 12))});
  }
  return points;
}

// An RGB(A) image decoded from a PNG file, 8 bits per channel, not interlaced
// (what rsvg-convert writes). Inflating uses the zlib that librsvg itself
// loads, opened at run time.
struct Image {
  std::uint32_t width = 0, height = 0;
  int channels = 0;
  std::vector<unsigned char> pixels;
  const unsigned char* at(double x, double y) const {
    const auto col = static_cast<std::size_t>(std::floor(x));
    const auto row = static_cast<std::size_t>(std::floor(y));
    return &pixels[(row * width + col) * static_cast<std::size_t>(channels)];
  }
};

using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);

std::uint32_t be32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

std::optional<Image> decode_png(const std::string& bytes, Uncompress uncompress) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  Image image;
  int bit_depth = 0, colour_type = 0, interlace = 0;
  std::string idat;
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = be32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    const std::size_t data = at + 8;
    if (data + length + 4 > bytes.size()) return std::nullopt;
    if (type == "IHDR") {
      image.width = be32(bytes, data);
      image.height = be32(bytes, data + 4);
      bit_depth = static_cast<unsigned char>(bytes[data + 8]);
      colour_type = static_cast<unsigned char>(bytes[data + 9]);
      interlace = static_cast<unsigned char>(bytes[data + 12]);
    } else if (type == "IDAT") {
      idat.append(bytes, data, length);
    } else if (type == "IEND") {
      break;
    }
    at = data + length + 4;
  }
  if (bit_depth != 8 || interlace != 0 || (colour_type != 6 && colour_type != 2)) return std::nullopt;
  image.channels = colour_type == 6 ? 4 : 3;
  const std::size_t stride = std::size_t{image.width} * static_cast<std::size_t>(image.channels);
  std::vector<unsigned char> raw((stride + 1) * image.height);
  unsigned long raw_length = raw.size();
  if (uncompress(raw.data(), &raw_length, reinterpret_cast<const unsigned char*>(idat.data()), idat.size()) != 0 ||
      raw_length != raw.size()) {
    return std::nullopt;
  }
  // Undo each scanline's filter (none, sub, up, average, Paeth).
  image.pixels.resize(stride * image.height);
  const auto ch = static_cast<std::size_t>(image.channels);
  for (std::size_t row = 0; row < image.height; ++row) {
    const unsigned char filter = raw[row * (stride + 1)];
    const unsigned char* in = &raw[row * (stride + 1) + 1];
    unsigned char* out = &image.pixels[row * stride];
    const unsigned char* up = row > 0 ? out - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= ch ? out[i - ch] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c = up != nullptr && i >= ch ? up[i - ch] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = paeth(a, b, c);
          break;
        default:
          return std::nullopt;
      }
      out[i] = static_cast<unsigned char>((in[i] + predicted) & 0xFF);
    }
  }
  return image;
}

double number(const pugi::xml_attribute& a) { return std::strtod(a.value(), nullptr); }

std::vector<pugi::xml_node> circles(const pugi::xml_document& doc) {
  std::vector<pugi::xml_node> result;
  for (pugi::xml_node c : doc.child("svg").find_child_by_attribute("g", "id", "points").children("circle")) {
    result.push_back(c);
  }
  return result;
}

TEST(SvgDrawings, ThreeSpanCurvePointsMatchTheReportAndRender) {
  ScratchDir dir;
  const ProcessResult r = run_deckgeom(dir, {"--svg", "drawings", three_span_deck, "bridge.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> names{"0201-span-01.svg", "0201-span-02.svg", "0201-span-03.svg"};

  // Every point of the three drawings, in order, against the report's rows
  // (printed to four decimals).
  const std::vector<ReportXY> report = report_points(dir.read("bridge.rpt"));
  std::vector<pugi::xml_document> docs(names.size());
  std::size_t k = 0;
  for (std::size_t f = 0; f < names.size(); ++f) {
    ASSERT_TRUE(dir.exists("drawings/" + names[f])) << names[f];
    ASSERT_TRUE(docs[f].load_string(dir.read("drawings/" + names[f]).c_str())) << names[f];
    for (const pugi::xml_node& c : circles(docs[f])) {
      ASSERT_LT(k, report.size());
      // The very digits of the report.
      EXPECT_EQ(std::string(c.attribute("data-x").value()), report[k].x_text) << names[f] << " point " << k;
      EXPECT_EQ(std::string(c.attribute("data-y").value()), report[k].y_text) << names[f] << " point " << k;
      ++k;
    }
  }
  EXPECT_EQ(k, report.size());
  EXPECT_EQ(k, 3u * 7u * 11u);  // three spans, seven lines, two bents and nine T-lines each

  if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string command =
      "rsvg-convert -f png -o '" + dir.file("span1.png") + "' '" + dir.file("drawings/" + names[0]) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  void* zlib = ::dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
  if (zlib == nullptr) GTEST_SKIP() << "zlib cannot be loaded to read the PNG";
  const auto uncompress = reinterpret_cast<Uncompress>(::dlsym(zlib, "uncompress"));
  ASSERT_NE(uncompress, nullptr);
  const std::optional<Image> image = decode_png(dir.read("span1.png"), uncompress);
  ::dlclose(zlib);
  ASSERT_TRUE(image.has_value());

  const pugi::xml_node root = docs[0].child("svg");
  EXPECT_EQ(image->width, static_cast<std::uint32_t>(number(root.attribute("width"))));
  EXPECT_EQ(image->height, static_cast<std::uint32_t>(number(root.attribute("height"))));

  // Each computed point: its pixel has the point colour #dd6b20.
  for (const pugi::xml_node& c : circles(docs[0])) {
    const unsigned char* p = image->at(number(c.attribute("cx")), number(c.attribute("cy")));
    EXPECT_NEAR(p[0], 0xdd, 8) << c.attribute("data-x").value();
    EXPECT_NEAR(p[1], 0x6b, 8) << c.attribute("data-x").value();
    EXPECT_NEAR(p[2], 0x20, 8) << c.attribute("data-x").value();
  }
  // Girder 2 is a chord, straight from point to point: halfway between two
  // neighbouring points the pixel is dark.
  std::vector<pugi::xml_node> girder2;
  for (const pugi::xml_node& c : circles(docs[0])) {
    if (std::string(c.attribute("data-line").value()) == "2") girder2.push_back(c);
  }
  ASSERT_EQ(girder2.size(), 11u);
  for (std::size_t i = 1; i < girder2.size(); ++i) {
    const double mx = (number(girder2[i - 1].attribute("cx")) + number(girder2[i].attribute("cx"))) / 2.0;
    const double my = (number(girder2[i - 1].attribute("cy")) + number(girder2[i].attribute("cy"))) / 2.0;
    const unsigned char* p = image->at(mx, my);
    EXPECT_LT((p[0] + p[1] + p[2]) / 3, 200) << "between points " << i - 1 << " and " << i;
  }
  // Far from the plan, the page is white.
  const unsigned char* corner = image->at(5.0, image->height - 5.0);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
}

// ---- Labels -----------------------------------------------------------------

// The box a text element takes on the page, from its position, anchor and
// class: DejaVu Sans digits and capitals advance at most about 0.7 em (0.75
// em bold); a line of text is 1.2 em high, its baseline 0.95 em below the
// top. Font sizes and weights are those of the drawings' style sheet.
struct TextBox {
  double left, top, right, bottom;
  std::string text;
};

std::optional<TextBox> text_box_of(const pugi::xml_node& t) {
  const std::string css = t.attribute("class").value();
  const bool bold = css == "bent-label" || css == "title" || css == "incomplete" || css == "legend-head";
  double font = 12.0;
  if (css == "station" || css == "legend" || css == "legend-head" || css == "incomplete-cause") font = 11.0;
  if (css == "title" || css == "incomplete") font = 16.0;
  const std::string text = t.child_value();
  std::size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  const double width = static_cast<double>(characters) * font * (bold ? 0.75 : 0.7);
  double x = number(t.attribute("x"));
  const std::string anchor = t.attribute("text-anchor").value();
  if (anchor == "middle") x -= width / 2.0;
  const double baseline =
      number(t.attribute("y")) + (std::string(t.attribute("dy").value()) == "0.35em" ? 0.35 * font : 0.0);
  return TextBox{x, baseline - 0.95 * font, x + width, baseline + 0.25 * font, text};
}

// Every text of a drawing: labels, legend, title, scale bar, north arrow.
std::vector<TextBox> text_boxes(const pugi::xml_document& doc) {
  std::vector<TextBox> boxes;
  for (const pugi::xpath_node& n : doc.select_nodes("//text")) {
    if (auto box = text_box_of(n.node())) boxes.push_back(*box);
  }
  return boxes;
}

// On every example deck and on a dense generated one (up to 30 lines and 20
// T-lines a span), no two texts of a drawing overprint each other, and the
// line and T-line labels are all there.
TEST(SvgDrawings, NoTwoLabelsOverlap) {
  std::vector<std::string> decks;
  for (const std::string& name : example_decks()) decks.push_back((examples_dir() / name).string());
  decks.push_back(std::string(DECKGEOM_SOURCE_DIR) + "/tests/golden/generated-seed3.cards");
  std::size_t drawings = 0;
  for (const std::string& deck : decks) {
    ScratchDir dir;
    const ProcessResult r = run_deckgeom(dir, {"--svg", "drawings", deck, "bridge.rpt"});
    ASSERT_EQ(r.status, 0) << deck << r.err;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("drawings"))) {
      ++drawings;
      const std::string name = entry.path().filename().string();
      SCOPED_TRACE(name);
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_file(entry.path().c_str()));
      const std::vector<TextBox> boxes = text_boxes(doc);
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
          const TextBox& a = boxes[i];
          const TextBox& b = boxes[j];
          const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
          EXPECT_FALSE(overlap) << "\"" << a.text << "\" and \"" << b.text << "\"";
        }
      }
      // Each drawn longitudinal and transverse line has its label.
      const pugi::xml_node root = doc.child("svg");
      std::size_t named = 0, labelled = 0;
      for (const char* group : {"long-lines", "transverse-lines"}) {
        named += static_cast<std::size_t>(
            std::distance(root.find_child_by_attribute("g", "id", group).children("polyline").begin(),
                          root.find_child_by_attribute("g", "id", group).children("polyline").end()));
      }
      for (const pugi::xml_node t : root.find_child_by_attribute("g", "id", "labels").children("text")) {
        const std::string css = t.attribute("class").value();
        if (css == "line-label" || css == "bent-label" || css == "tline-label") ++labelled;
      }
      EXPECT_EQ(labelled, named);
    }
  }
  EXPECT_GT(drawings, 20u);
}

// A run stopped by a fatal card error inside span 2 (the deck ends after its
// third T-line card): the drawing of span 2, of which nothing was computed,
// is named and titled by its problem and carries the error.
TEST(SvgDrawings, ARunStoppedByACardErrorNamesTheSpanInProgress) {
  std::istringstream deck(read_file(three_span_deck));
  std::string cut;
  int n = 0;
  for (std::string line; std::getline(deck, line) && n < 40; ++n) cut += line + "\n";
  ScratchDir dir;
  dir.write("cut.cards", cut);
  const ProcessResult r = run_deckgeom(dir, {"--svg", "drawings", "cut.cards", "cut.rpt"});
  ASSERT_EQ(r.status, 24) << r.err;
  EXPECT_TRUE(dir.exists("drawings/0201-span-01.svg"));
  ASSERT_TRUE(dir.exists("drawings/0201-span-02.svg"));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(dir.read("drawings/0201-span-02.svg").c_str()));
  const pugi::xml_node root = doc.child("svg");
  EXPECT_STREQ(root.child_value("title"), "PROB. NO. 0201  SPAN 02  CEDAR RIVER - SPAN 2  PIER 1 TO PIER 2");
  EXPECT_STREQ(root.attribute("data-incomplete").value(), "yes");
  EXPECT_STREQ(root.find_child_by_attribute("text", "class", "incomplete").child_value(), "INCOMPLETE - ERROR 24");
  EXPECT_STREQ(root.find_child_by_attribute("text", "class", "incomplete-cause").child_value(),
               "the deck ends where the T-line card 4 of span 02 is expected");
}

}  // namespace
}  // namespace deckgeom::testing
