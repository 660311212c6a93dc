// Result records made by hand for the tests of the outputs beside the report:
// a girder's point on the ahead bent, a point on a T-line with a small negative
// crossing angle and values the report prints as asterisks, and a coordinate
// point whose remarks hold a comma.
#pragma once

#include <cstdint>
#include <limits>

#include "plan/angle_constants.hpp"
#include "problem/result_record.hpp"

namespace deckgeom::testing {

inline AngleForm angle_form(std::int64_t deg, std::int64_t min, std::int64_t sec_tens, double sec_rest, int sign) {
  AngleForm a;
  a.degrees = deg;
  a.minute_tens = min / 10;
  a.minute_units = min % 10;
  a.second_tens = sec_tens;
  a.second_rest = sec_rest;
  a.sign = sign;
  return a;
}

// Line 3 (CRD, 13.5 ft right) on bent 2 of span 01 at 12+90, square to it.
inline ResultRecord bent_record() {
  ResultRecord rec;
  rec.problem_no = "0012";
  rec.span_id = "01";
  rec.kind = RowKind::bent;
  rec.bent_no = "2";
  rec.line_no = 3;
  rec.line_type = "CRD";
  rec.station_ft = 1290.0;
  rec.elevation_ft = 815.76333;
  rec.offset_ft = -13.5;
  rec.dist_back_ft = 80.0;
  rec.dist_prev_ft = 9.0;
  rec.angle = angle_form(90, 0, 0, 0.0, 1);
  rec.x_ft = 40.0;
  rec.y_ft = 9986.5;
  rec.remarks = "ABUT 2, \"N\"   ";
  rec.type = "SKEW";
  return rec;
}

// Line 3 (ARC) on T-line 5, crossed at half a degree clockwise: printed
// "-0-30-00.0". No elevation (asterisks), outside the cross-section, and an
// X too long for its column.
inline ResultRecord tline_record() {
  ResultRecord rec;
  rec.problem_no = "0012";
  rec.span_id = "01";
  rec.kind = RowKind::tline;
  rec.tline_no = 5;
  rec.line_no = 3;
  rec.line_type = "ARC";
  rec.station_ft = 1234.56789;
  rec.elevation_ft = std::numeric_limits<double>::quiet_NaN();
  rec.elev_flag = '*';
  rec.offset_ft = -0.00004;
  rec.dist_back_ft = 40.0;
  rec.dist_prev_ft = 0.0;
  rec.angle = format_angle(-0.5 * DEG2RAD);
  rec.x_ft = 1.0e9;
  rec.y_ft = 9986.5;
  rec.remarks = "MIDSPAN       ";
  rec.type = "SKEW/    ";
  return rec;
}

// Point 3 of a coordinate request, labelled "P3": 10 ft right at 12+85.5.
inline ResultRecord coordinate_record() {
  ResultRecord rec;
  rec.problem_no = "0012";
  rec.span_id = "02";
  rec.kind = RowKind::coordinate_point;
  rec.point_no = 3;
  rec.station_ft = 1285.5;
  rec.elevation_ft = 815.8175;
  rec.offset_ft = -10.0;
  // Not printed for a coordinate point, so not written either.
  rec.dist_back_ft = 1.0;
  rec.dist_prev_ft = 2.0;
  rec.x_ft = 35.5;
  rec.y_ft = 9990.0;
  rec.remarks = "RT 10, STA 12+85.5  ";
  rec.type = "P3  ";
  return rec;
}

}  // namespace deckgeom::testing
