#include "outputs/pnezd_output.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "outputs/output_test_support.hpp"
#include "outputs/result_record_test_support.hpp"

namespace deckgeom {
namespace {

TEST(PnezdOutput, NumberedPointsNorthingEastingElevationDescription) {
  StringSink sink;
  PnezdOutput pnezd(sink);
  testing::feed_row(pnezd, testing::bent_record());
  testing::feed_row(pnezd, testing::tline_record());
  ResultRecord labelled = testing::coordinate_record();
  labelled.type = "A,B\n";  // a comma or a control character would split the line
  testing::feed_row(pnezd, labelled);
  pnezd.finish();
  EXPECT_EQ(sink.bytes(),
            "1,9986.5000,40.0000,815.7633,BENT 0012 S01 L3 B2\r\n"
            // X and elevation print asterisks: empty E and Z.
            "2,9986.5000,,,TLINE 0012 S01 L3 T5\r\n"
            "3,9990.0000,35.5000,815.8175,COOR 0012 P3 A B\r\n");
}

TEST(PnezdOutput, NumbersCountOnOverTheWholeRun) {
  StringSink sink;
  PnezdOutput pnezd(sink);
  for (int i = 0; i < 11; ++i) testing::feed_row(pnezd, testing::coordinate_record());
  pnezd.finish();
  EXPECT_NE(sink.bytes().find("\r\n11,9990.0000,35.5000,815.8175,COOR 0012 P3 P3\r\n"), std::string::npos);
}

// Two spans of one problem on a tangent along +X, lines 1 and 2 (Y 9986.5
// and 9995.5), then a coordinate point. Span 02 takes span 01's ahead bent
// (12+90, X 40) as its back bent: line 1 prints the same X, Y and elevation
// there, so it is one point; line 2's elevation differs in its last printed
// digit, so it is two.
ResultRecord bent_row(const char* span, Bent side, const char* bent_no, int line, double x, double y, double z) {
  ResultRecord rec = testing::bent_record();
  rec.span_id = span;
  rec.bent_side = side;
  rec.bent_no = bent_no;
  rec.line_no = line;
  rec.x_ft = x;
  rec.y_ft = y;
  rec.elevation_ft = z;
  return rec;
}

ResultRecord tline_row(const char* span, int line, double x, double y) {
  ResultRecord rec = testing::tline_record();
  rec.span_id = span;
  rec.tline_no = 1;
  rec.line_no = line;
  rec.x_ft = x;
  rec.y_ft = y;
  rec.elevation_ft = 815.5;
  return rec;
}

TEST(PnezdOutput, APointTwoSpansShareIsWrittenOnceNamingBoth) {
  StringSink sink;
  PnezdOutput pnezd(sink);
  const std::vector<ResultRecord> rows = {
      bent_row("01", Bent::back, "1", 1, -40.0, 9986.5, 815.0),  // 1
      tline_row("01", 1, 0.0, 9986.5),                           // 2
      bent_row("01", Bent::ahead, "2", 1, 40.0, 9986.5, 815.7),  // 3, waits for span 02
      bent_row("01", Bent::back, "1", 2, -40.0, 9995.5, 815.1),  // 4
      bent_row("01", Bent::ahead, "2", 2, 40.0, 9995.5, 815.8),  // 5, waits for span 02
      // Span 02: an X of 40.00004 still prints 40.0000.
      bent_row("02", Bent::back, "2", 1, 40.00004, 9986.5, 815.70001),  // is 3
      tline_row("02", 1, 80.0, 9986.5),                                 // 6
      bent_row("02", Bent::ahead, "3", 1, 120.0, 9986.5, 816.0),        // 7, waits; the problem ends
      bent_row("02", Bent::back, "2", 2, 40.0, 9995.5, 815.8001),       // 8: not point 5
      testing::coordinate_record(),                                     // 9
  };
  for (const ResultRecord& rec : rows) testing::feed_row(pnezd, rec);
  pnezd.finish();
  EXPECT_EQ(sink.bytes(),
            "1,9986.5000,-40.0000,815.0000,BENT 0012 S01 L1 B1\r\n"
            "2,9986.5000,0.0000,815.5000,TLINE 0012 S01 L1 T1\r\n"
            "4,9995.5000,-40.0000,815.1000,BENT 0012 S01 L2 B1\r\n"
            "3,9986.5000,40.0000,815.7000,BENT 0012 S01/S02 L1 B2\r\n"
            "6,9986.5000,80.0000,815.5000,TLINE 0012 S02 L1 T1\r\n"
            "5,9995.5000,40.0000,815.8000,BENT 0012 S01 L2 B2\r\n"
            "8,9995.5000,40.0000,815.8001,BENT 0012 S02 L2 B2\r\n"
            "7,9986.5000,120.0000,816.0000,BENT 0012 S02 L1 B3\r\n"
            "9,9990.0000,35.5000,815.8175,COOR 0012 P3 P3\r\n");
}

}  // namespace
}  // namespace deckgeom
