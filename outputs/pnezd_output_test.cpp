#include "outputs/pnezd_output.hpp"

#include <gtest/gtest.h>

#include "outputs/result_record_test_support.hpp"

namespace deckgeom {
namespace {

TEST(PnezdOutput, NumberedPointsNorthingEastingElevationDescription) {
  StringSink sink;
  PnezdOutput pnezd(sink);
  pnezd.row(testing::bent_record());
  pnezd.row(testing::tline_record());
  ResultRecord labelled = testing::coordinate_record();
  labelled.type = "A,B\n";  // a comma or a control character would split the line
  pnezd.row(labelled);
  pnezd.finish();
  EXPECT_EQ(sink.bytes(),
            "1,9986.5000,40.0000,815.7633,0012 S01 L3 B2\r\n"
            // X and elevation print asterisks: empty E and Z.
            "2,9986.5000,,,0012 S01 L3 T5\r\n"
            "3,9990.0000,35.5000,815.8175,0012 P3 A B\r\n");
}

TEST(PnezdOutput, NumbersCountOnOverTheWholeRun) {
  StringSink sink;
  PnezdOutput pnezd(sink);
  for (int i = 0; i < 11; ++i) pnezd.row(testing::coordinate_record());
  pnezd.finish();
  EXPECT_NE(sink.bytes().find("\r\n11,9990.0000,35.5000,815.8175,0012 P3 P3\r\n"), std::string::npos);
}

}  // namespace
}  // namespace deckgeom
