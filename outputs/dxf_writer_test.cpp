/*
 * Checks how entities grow the drawing's extents and how those extents reach the written file. The
 * first test reads them straight from the writer while a block is being drawn; the second makes
 * the full sequence of calls, block, entities, end(), and searches the finished text. The sink has
 * to stay empty until end(), because the header at the top needs extents known only after the last
 * entity.
 */
#include "outputs/dxf_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace deckgeom {
namespace {

TEST(DxfWriter, TheExtentsHoldEverythingDrawnAndNoMore) {
  const double s10 = 10.0 * std::sin(10.0 * std::numbers::pi / 180.0);  // 1.7365 ft
  struct Case {
    const char* name;
    double start_deg, end_deg;  // an arc of radius 10 ft about (100, 200, 5), counterclockwise
    double min_x, min_y, max_x, max_y;
  } cases[] = {
      {"a quarter from east to north", 0.0, 90.0, 100.0, 200.0, 110.0, 210.0},
      {"across east", 350.0, 10.0, 100.0 + 10.0 * std::cos(10.0 * std::numbers::pi / 180.0), 200.0 - s10, 110.0,
       200.0 + s10},
      {"the west half", 90.0, 270.0, 90.0, 190.0, 100.0, 210.0},
      {"a whole circle", 0.0, 360.0, 90.0, 190.0, 110.0, 210.0},
      {"angles past a turn", 450.0, 540.0, 90.0, 200.0, 100.0, 210.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringSink sink;
    DxfWriter dxf(sink, {});
    dxf.begin_block("B");
    dxf.arc("0", {100.0, 200.0, 5.0}, 10.0, c.start_deg, c.end_deg);
    dxf.end_block();
    const DxfExtents& e = dxf.extents();
    EXPECT_NEAR(e.min.at.x, c.min_x, 1e-9);
    EXPECT_NEAR(e.min.at.y, c.min_y, 1e-9);
    EXPECT_NEAR(e.max.at.x, c.max_x, 1e-9);
    EXPECT_NEAR(e.max.at.y, c.max_y, 1e-9);
    // A flat arc has its centre's elevation, so Z must be exactly 5.0; X and Y go through sines
    // and cosines and get a tolerance.
    EXPECT_EQ(e.min.z, 5.0);
    EXPECT_EQ(e.max.z, 5.0);
  }
}

TEST(DxfWriter, TheHeaderNamesTheExtentsAndTheViewIsOnThem) {
  StringSink sink;
  DxfWriter dxf(sink, {{"DG-POINT", 7}});
  dxf.begin_block("B");
  // No single entity gives the whole box: the least X and Y come from the point, the least Z,
  // 812.0, from the line's second end.
  dxf.point("DG-POINT", {-40.0, 9986.5, 815.23});
  dxf.line("DG-POINT", {40.0, 10013.5, 815.9}, {0.0, 10000.0, 812.0});
  dxf.end_block();
  dxf.begin_entities();
  dxf.insert("0", "B");
  EXPECT_EQ(sink.bytes(), "") << "nothing is written before the extents are known";
  dxf.end();
  const std::string& out = sink.bytes();
  const std::size_t header = out.find("HEADER\n");
  const std::size_t min = out.find("$EXTMIN\n 10\n-40.0\n 20\n9986.5\n 30\n812.0\n");
  const std::size_t max = out.find("$EXTMAX\n 10\n40.0\n 20\n10013.5\n 30\n815.9\n");
  const std::size_t tables = out.find("TABLES\n");
  const std::size_t blocks = out.find("BLOCKS\n");
  ASSERT_NE(min, std::string::npos) << out.substr(0, 400);
  ASSERT_NE(max, std::string::npos);
  EXPECT_LT(header, min);
  EXPECT_LT(max, tables);
  EXPECT_LT(tables, blocks);
  // Centred on the middle of the extents (0, 10000), and 5 % higher than
  // the 80 ft width at the screen's proportions 1.92798353909465.
  const std::size_t view = out.find("*ACTIVE\n");
  ASSERT_NE(view, std::string::npos);
  const std::string centre = " 12\n0.0\n 22\n10000.0\n";
  EXPECT_EQ(out.substr(out.find("\n 12\n", view) + 1, centre.size()), centre) << out.substr(view, 200);
  // The +4 steps over " 40\n" itself, so that stod starts at the number, about 43.57 ft.
  const std::size_t height = out.find(" 40\n", view) + 4;
  EXPECT_NEAR(std::stod(out.substr(height, 20)), 1.05 * 80.0 / 1.92798353909465, 1e-9);
}

}  // namespace
}  // namespace deckgeom
