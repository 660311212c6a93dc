#include "span/point_row_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deckgeom {
namespace {

// The columns of the span output's point rows as the report page shows them:
// STATION I7 "+" I1 F6.4, ELEVATION F11.4 and its flag A1, DT TO ML, DT TO BT
// and DT TO PP F10.4, the angle's degrees I5, X and Y F12.4.
TEST(PointRowLayout, ValuesPrintInTheColumnsOfThePage) {
  struct Case {
    std::string name;
    PointRowField field;
    EditField expected;
  };
  const Case cases[] = {
      {"StationHundreds", PointRowField::station_hundreds, {EditKind::i, 7, 0}},
      {"StationTens", PointRowField::station_tens, {EditKind::i, 1, 0}},
      {"StationRest", PointRowField::station_rest, {EditKind::f, 6, 4}},
      {"Elevation", PointRowField::elevation, {EditKind::f, 11, 4}},
      {"ElevationFlag", PointRowField::elevation_flag, {EditKind::a, 1, 0}},
      {"Offset", PointRowField::offset, {EditKind::f, 10, 4}},
      {"DistBack", PointRowField::dist_back, {EditKind::f, 10, 4}},
      {"DistPrev", PointRowField::dist_prev, {EditKind::f, 10, 4}},
      {"AngleDegrees", PointRowField::angle_degrees, {EditKind::i, 5, 0}},
      {"X", PointRowField::x, {EditKind::f, 12, 4}},
      {"Y", PointRowField::y, {EditKind::f, 12, 4}},
  };
  // Both rows, as the report writer parses them, hold the same fields there.
  const EditLayout rows[] = {EditLayout(kBentPointRowNotation), EditLayout(kTLinePointRowNotation)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EditField f = point_row_field(c.field);
    EXPECT_EQ(f.kind, c.expected.kind);
    EXPECT_EQ(f.w, c.expected.w);
    EXPECT_EQ(f.d, c.expected.d);
    for (const EditLayout& row : rows) {
      std::vector<EditItem> fields;
      for (const EditItem& item : row.items()) {
        if (item.is_field()) fields.push_back(item);
      }
      const EditItem& item = fields.at(static_cast<std::size_t>(c.field));
      EXPECT_EQ(item.kind, c.expected.kind);
      EXPECT_EQ(item.w, c.expected.w);
      EXPECT_EQ(item.d, c.expected.d);
    }
  }
}

}  // namespace
}  // namespace deckgeom
