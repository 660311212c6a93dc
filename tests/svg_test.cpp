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
};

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
    points.push_back(
        {std::strtod(line.substr(75, 12).c_str(), nullptr), std::strtod(line.substr(87, 12).c_str(), nullptr)});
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
      EXPECT_NEAR(number(c.attribute("data-x")), report[k].x, 0.00005 + 1e-9) << names[f] << " point " << k;
      EXPECT_NEAR(number(c.attribute("data-y")), report[k].y, 0.00005 + 1e-9) << names[f] << " point " << k;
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

}  // namespace
}  // namespace deckgeom::testing
