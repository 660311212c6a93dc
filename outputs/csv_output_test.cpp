/*
 * Checks the text CsvOutput sends to its sink: when a field is quoted, what the three kinds of row
 * hold, which fields stay empty and what a run without rows gives. Records from the shared test
 * support are fed through feed_row() into a CsvOutput over a StringSink, and after finish() the
 * whole text is compared, so a changed column, digit count or line end fails a test.
 */
#include "outputs/csv_output.hpp"

#include <gtest/gtest.h>

#include "outputs/output_test_support.hpp"
#include "outputs/result_record_test_support.hpp"

namespace deckgeom {
namespace {

TEST(CsvField, QuotedOnlyWhenRfc4180NeedsIt) {
  struct Case {
    const char* name;
    std::string text;
    std::string field;
  } cases[] = {
      {"plain", "ABUT 1", "ABUT 1"},
      {"empty", "", ""},
      {"comma", "RT 10, STA 12", "\"RT 10, STA 12\""},
      {"double quote doubled", "6\" DROP", "\"6\"\" DROP\""},
      {"line feed", "A\nB", "\"A\nB\""},
      {"carriage return", "A\rB", "\"A\rB\""},
      {"single quote is plain", "O'NEIL", "O'NEIL"},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.name;
}

TEST(CsvOutput, OneRowPerPointWithThePrintedValues) {
  StringSink sink;
  CsvOutput csv(sink);
  testing::feed_row(csv, testing::bent_record());
  testing::feed_row(csv, testing::tline_record());
  testing::feed_row(csv, testing::coordinate_record());
  csv.finish();
  // The header is spelled out here, not taken from header(), so that a renamed or moved column
  // fails. Each row has 18 fields and ends in CR LF.
  EXPECT_EQ(sink.bytes(),
            "problem,span,row_kind,transverse_line,long_line,line_type,station_ft,elevation_ft,outside_section,"
            "offset_ft,dist_back_ft,dist_prev_ft,angle_deg,x_ft,y_ft,remarks,type,point\r\n"
            // Remarks with a comma and quotes are quoted, their quotes doubled.
            "0012,01,bent,B 2,3,CRD,1290.0000,815.7633,,-13.5000,80.0000,9.0000,90.000000,40.0000,9986.5000,"
            "\"ABUT 2, \"\"N\"\"\",SKEW,1\r\n"
            // Elevation and X print asterisks: empty fields; the flag is "*";
            // -0.00004 prints 0.0000; "-0-30-00.0" is -0.5 degree.
            "0012,01,T-line,T 5,3,ARC,1234.5679,,*,0.0000,40.0000,0.0000,-0.500000,,9986.5000,MIDSPAN,SKEW/,2\r\n"
            // A coordinate point has no line, distances along lines or angle.
            "0012,02,coordinate point,P 3,,,1285.5000,815.8175,,-10.0000,,,,35.5000,9990.0000,"
            "\"RT 10, STA 12+85.5\",P3,3\r\n");
}

// The flags decide, not the values: the record keeps its 9.0000 and 90.000000 in each case, and
// only the flags change.
TEST(CsvOutput, AValueNotMeasuredIsAnEmptyFieldThoughTheReportPrintsZero) {
  struct Case {
    const char* name;
    bool dist_prev_measured;
    bool angle_measured;
    // Holds the comma between the two fields but not those around them, so "," gives
    // "80.0000,,,40.0000": both empty.
    const char* dist_prev_and_angle;  // fields 12 and 13 of the row
  } cases[] = {
      {"both measured", true, true, "9.0000,90.000000"},
      {"line 1, or the line before left out", false, true, ",90.000000"},
      {"a CONS T-line row", false, false, ","},
  };
  for (const Case& c : cases) {
    ResultRecord rec = testing::bent_record();
    rec.dist_prev_measured = c.dist_prev_measured;
    rec.angle_measured = c.angle_measured;
    // A new sink and writer for each case, so that the header comes again and the row is point 1.
    StringSink sink;
    CsvOutput csv(sink);
    testing::feed_row(csv, rec);
    csv.finish();
    EXPECT_EQ(sink.bytes(), CsvOutput::header() + "0012,01,bent,B 2,3,CRD,1290.0000,815.7633,,-13.5000,80.0000," +
                                c.dist_prev_and_angle + ",40.0000,9986.5000,\"ABUT 2, \"\"N\"\"\",SKEW,1\r\n")
        << c.name;
  }
}

TEST(CsvOutput, ARunWithoutPointsStillHasItsHeader) {
  StringSink sink;
  CsvOutput csv(sink);
  csv.finish();
  csv.finish();  // once more after a failure: nothing is written twice
  EXPECT_EQ(sink.bytes(), CsvOutput::header());
  // The line above compares header() with itself in effect; this one ties its start to fixed text.
  EXPECT_EQ(sink.bytes().substr(0, 16), "problem,span,row");
}

}  // namespace
}  // namespace deckgeom
