/*
 * Feeds single location cards to read_location and checks both what is printed and what is stored,
 * since the two can differ: the echo truncates degrees and minutes while the model keeps the
 * punched values. The conversion to radians is tested apart from the card, with angles given
 * directly.
 */
#include "alignment/location.hpp"

#include <gtest/gtest.h>

#include "alignment/alignment_test_support.hpp"
#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;

const std::string kHeadings =
    " "
    "  BACK STA.   AHEAD STA.    REF. STA.    REF. ANGLE   REF. DIST.";

TEST(LocationCard, EchoAndValues) {
  AlignmentModel model;
  const auto r = run_step(deck({Card("1")
                                    .at(2, "1000.")
                                    .at(12, "2000.")
                                    .at(22, "1500.")
                                    .at(32, "45")
                                    .at(35, "30")
                                    .at(37, "15.")
                                    .at(41, "500."),
                                Card("2")}),
                          model, read_location);
  EXPECT_EQ(r.error_no, 0);
  EXPECT_EQ(r.next, "2   ");
  // Fields F12.4 F13.4 F13.4 I5 I3 F6.2 F13.4, hyphens in columns 44 and 47.
  const std::string values =
      "   1000.0000"
      "    2000.0000"
      "    1500.0000"
      "   45"
      "-30"
      "-15.00"
      "     500.0000";
  EXPECT_EQ(r.bytes, report_bytes({"0", "", blanks(26) + "LOCATION DATA", "", kHeadings, "", values}));
  // The report bytes of the first lines as a printer would have moved its paper.
  EXPECT_EQ(r.bytes.substr(0, 5 + 25 + 13), "\n\r\n\r\n" + blanks(25) + "LOCATION DATA");

  EXPECT_EQ(model.location.back_sta, 1000.0);
  EXPECT_EQ(model.location.ahead_sta, 2000.0);
  EXPECT_EQ(model.location.ref_sta, 1500.0);
  EXPECT_EQ(model.location.ref_angle_dms.deg, 45.0);
  EXPECT_EQ(model.location.ref_angle_dms.min, 30.0);
  EXPECT_EQ(model.location.ref_angle_dms.sec, 15.0);
  EXPECT_EQ(model.location.ref_dist, 500.0);
}

TEST(LocationCard, FractionalDegreesEchoTruncatedAndBlankDistanceEchoedAsZero) {
  AlignmentModel model;
  const auto r = run_step(deck({Card("1").at(2, "-50.5").at(12, "99.").at(22, "0").at(32, "1.5").at(35, "-5")}), model,
                          read_location);
  EXPECT_EQ(r.error_no, 0);
  // Degrees 1.5 print as 1. Minutes -5 fill I3 as " -5", and the fixed hyphen takes the blank,
  // which gives "--5".
  const std::string values =
      "    -50.5000"
      "      99.0000"
      "       0.0000"
      "    1"
      "--5"
      "- 0.00"
      "       0.0000";
  EXPECT_EQ(r.bytes, report_bytes({"0", "", blanks(26) + "LOCATION DATA", "", kHeadings, "", values}));
  EXPECT_EQ(model.location.ref_angle_dms.deg, 1.5);
  // A blank distance is stored as 0; the 10000 ft default belongs to the curve step.
  EXPECT_EQ(model.location.ref_dist, 0.0);
}

TEST(LocationCard, WrongCodeIsErrorTwoWithoutEcho) {
  for (const char* code : {"2", " ", "*", "A"}) {
    AlignmentModel model;
    const auto r = run_step(deck({Card(code).at(2, "1000."), Card("2")}), model, read_location);
    EXPECT_EQ(r.error_no, 2) << code;
    // The code is tested before anything is stored or written, so the report stays empty.
    EXPECT_EQ(r.bytes, "") << code;
    EXPECT_EQ(r.next, "2   ") << code;  // the rejected card has been consumed
  }
}

TEST(DmsToRad, FieldsAddWithTheirOwnSigns) {
  struct Case {
    const char* name;
    DmsAngle dms;
    double degrees;
  };
  // Signs are not carried from one field to the next: -5 degrees with 30 minutes is -5 + 0.5 =
  // -4.5. Angles beyond a full turn are not wrapped, so 400 stays 400.
  const Case cases[] = {
      {"whole degrees", {90.0, 0.0, 0.0}, 90.0},
      {"minutes and seconds", {45.0, 30.0, 15.0}, 45.0 + 30.0 / 60.0 + 15.0 / 3600.0},
      {"negative degrees, positive minutes", {-5.0, 30.0, 0.0}, -4.5},
      {"negative seconds only", {0.0, 0.0, -36.0}, -0.01},
      {"above a full turn", {400.0, 0.0, 0.0}, 400.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(dms_to_rad(c.dms), c.degrees * DEG2RAD, 1e-15) << c.name;
  // The reduction multiplies by DEG2RAD last: one degree is DEG2RAD exactly.
  EXPECT_EQ(dms_to_rad({1.0, 0.0, 0.0}), DEG2RAD);
}

}  // namespace
}  // namespace deckgeom
