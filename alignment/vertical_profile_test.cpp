/*
 * Feeds cards 3 and 4 to read_vertical_profile and checks the echo, the reduced profile pieces and
 * the errors. pvis and grades punch the cards, model_ahead_at supplies the alignment end that
 * closes the last piece, and run_step returns the error number, the report bytes and the next
 * card. elevation then evaluates a piece on its own, so the tests can compare neighbouring pieces
 * where they meet.
 */
#include "alignment/vertical_profile.hpp"

#include <gtest/gtest.h>

#include "alignment/alignment_test_support.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;

// The columns must agree with the fields of the profile card format; a shifted value would be read
// into another field or cut.
Card pvis(const std::string& z, const std::string& p1, const std::string& p2) {
  return Card("3").at(2, z).at(12, p1).at(22, p2);
}

Card grades(const std::string& elev, const std::string& gz1, const std::string& lvc1, const std::string& g12,
            const std::string& lvc2, const std::string& g23) {
  return Card("4").at(2, elev).at(10, gz1).at(19, lvc1).at(26, g12).at(35, lvc2).at(42, g23);
}

// The reader takes only ahead_sta from the location. It must be set before the run, because it
// becomes the end station of the last piece.
AlignmentModel model_ahead_at(double ahead_sta) {
  AlignmentModel model;
  model.location.back_sta = 900.0;
  model.location.ahead_sta = ahead_sta;
  return model;
}

// Profile grade elevation of piece i at station s.
double elevation(const Profile& p, int i, double s) {
  // Distance from the start of the piece, not from the PVI. The curvature entry is half the rate
  // of change of grade, (g2 - g1) / (2 L), so it multiplies d squared without a further half.
  const double d = s - entry(p.profile_sta, i);
  return entry(p.profile_elev, i) + (entry(p.profile_grade, i) + entry(p.profile_curv, i) * d) * d;
}

TEST(VerticalProfileCards, Echoes) {
  AlignmentModel model = model_ahead_at(2000.0);
  const auto r = run_step(deck({pvis("1000.", "1200.", ""), grades("100.", "2.", "200.", "-2.", "", ""), Card("5")}),
                          model, read_vertical_profile);
  EXPECT_EQ(r.error_no, 0);
  // Card 5 is still waiting, which shows that the reader takes two cards and no more.
  EXPECT_EQ(r.next, "5   ");
  EXPECT_EQ(r.bytes,
            report_bytes({"0", "", blanks(16) + "VERTICAL CURVE DATA", "", "  PVI Z STA.   PVI 1 STA.   PVI 2 STA.", "",
                          // F12.4 F13.4 F13.4
                          "   1000.0000"
                          "    1200.0000"
                          "       0.0000",
                          "0 EL. PVI Z   % GR. Z-1    LVC 1    % GR. 1-2    LVC 2    % GR. 2-3", "",
                          // F10.4 F12.6 F10.3 F12.6 F10.3 F12.6, grades in percent as read
                          "  100.0000"
                          "    2.000000"
                          "   200.000"
                          "   -2.000000"
                          "     0.000"
                          "    0.000000"}));
}

TEST(VerticalProfileCards, OneVerticalCurve) {
  // PVI Z 1000 at 100.0, +2 % to PVI 1 at 1200 (PVI elevation 104.0), a
  // 200 ft curve, then −2 %: the curve runs 1100 to 1300.
  AlignmentModel model = model_ahead_at(2000.0);
  ASSERT_EQ(run_step(deck({pvis("1000.", "1200.", "1600."), grades("100.", "2.", "200.", "-2.", "", "")}), model,
                     read_vertical_profile)
                .error_no,
            0);
  const Profile& p = model.profile;
  EXPECT_EQ(p.profile_pieces, 3);
  EXPECT_EQ(entry(p.profile_sta, 1), 1000.0);
  EXPECT_EQ(entry(p.profile_sta, 2), 1100.0);
  EXPECT_EQ(entry(p.profile_sta, 3), 1300.0);
  // PVI 2 was first read into this entry as 1600; with no second curve the reader overwrites it
  // with the end of the alignment.
  EXPECT_EQ(entry(p.profile_sta, 4), 2000.0);  // the last piece ends at AHEAD_STA
  EXPECT_EQ(entry(p.profile_curv, 1), 0.0);
  // (-0.02 - 0.02) * 0.25 / 100, where 100 is half the curve length.
  EXPECT_DOUBLE_EQ(entry(p.profile_curv, 2), -0.0001);
  EXPECT_EQ(entry(p.profile_curv, 3), 0.0);
  EXPECT_EQ(entry(p.profile_grade, 1), 0.02);
  EXPECT_EQ(entry(p.profile_grade, 2), 0.02);
  EXPECT_EQ(entry(p.profile_grade, 3), -0.02);
  EXPECT_EQ(entry(p.vc_length, 1), 200.0);
  // Pieces 1 and 2 must agree where the curve starts: 100 + 0.02 * 100 = 102.
  EXPECT_NEAR(elevation(p, 1, 1100.0), 102.0, 1e-12);
  EXPECT_NEAR(elevation(p, 2, 1100.0), 102.0, 1e-12);
  EXPECT_NEAR(elevation(p, 2, 1200.0), 103.0, 1e-12);  // 1.0 below the PVI
  EXPECT_NEAR(elevation(p, 2, 1300.0), 102.0, 1e-12);
  EXPECT_NEAR(elevation(p, 3, 1300.0), 102.0, 1e-12);
  EXPECT_NEAR(elevation(p, 3, 1500.0), 98.0, 1e-12);
}

TEST(VerticalProfileCards, TwoVerticalCurves) {
  // As above, then PVI 2 at 1600: its elevation follows from the end of the
  // first curve along −2 %: 102 − 0.02·300 = 96.0; a 100 ft curve to +1 %.
  AlignmentModel model = model_ahead_at(2000.0);
  ASSERT_EQ(run_step(deck({pvis("1000.", "1200.", "1600."), grades("100.", "2.", "200.", "-2.", "100.", "1.")}), model,
                     read_vertical_profile)
                .error_no,
            0);
  const Profile& p = model.profile;
  // One starting grade line, then two more pieces for each curve built. The stations run one entry
  // further, since the last one closes piece 5.
  EXPECT_EQ(p.profile_pieces, 5);
  const double sta[] = {1000.0, 1100.0, 1300.0, 1550.0, 1650.0, 2000.0};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(entry(p.profile_sta, i), sta[i - 1]) << i;
  EXPECT_EQ(entry(p.profile_grade, 4), -0.02);
  EXPECT_EQ(entry(p.profile_grade, 5), 0.01);
  // The curve starts 50 ft before the PVI at 96.0, and on a falling grade that is higher: 96 +
  // 0.02 * 50 = 97. It ends at 96 + 0.01 * 50 = 96.5.
  EXPECT_NEAR(entry(p.profile_elev, 4), 97.0, 1e-12);
  EXPECT_NEAR(entry(p.profile_elev, 5), 96.5, 1e-12);
  // (0.01 + 0.02) * 0.25 / 50; a positive value bends the profile upward.
  EXPECT_DOUBLE_EQ(entry(p.profile_curv, 4), 0.00015);
  EXPECT_EQ(entry(p.profile_curv, 5), 0.0);
  EXPECT_NEAR(elevation(p, 4, 1600.0), 96.375, 1e-12);  // a sag: L·(g2 − g1)/8 above the PVI
  EXPECT_NEAR(elevation(p, 4, 1650.0), 96.5, 1e-12);
}

// A zero LVC 1 makes the reader return early, so the PVI stations 5 and 7, which lie behind PVI Z,
// and the negative LVC 2 do no harm.
TEST(VerticalProfileCards, SingleGradeLineWhenNoFirstCurve) {
  AlignmentModel model = model_ahead_at(2500.0);
  ASSERT_EQ(run_step(deck({pvis("1000.", "5.", "7."), grades("100.", "-1.5", "", "9.", "-3.", "8.")}), model,
                     read_vertical_profile)
                .error_no,
            0);  // LVC 2 is not examined
  const Profile& p = model.profile;
  EXPECT_EQ(p.profile_pieces, 1);
  EXPECT_EQ(entry(p.profile_sta, 2), 2500.0);
  // 1000 ft down a 1.5 percent grade from 100.0.
  EXPECT_NEAR(elevation(p, 1, 2000.0), 85.0, 1e-12);
}

// Pieces are counted from a nonzero curve length, not from a change of grade, so a curve between
// equal grades still makes three pieces, with zero curvature.
TEST(VerticalProfileCards, EqualGradesGiveAStraightCurve) {
  AlignmentModel model = model_ahead_at(2000.0);
  ASSERT_EQ(run_step(deck({pvis("1000.", "1200.", ""), grades("100.", "1.", "100.", "1.", "", "")}), model,
                     read_vertical_profile)
                .error_no,
            0);
  EXPECT_EQ(entry(model.profile.profile_curv, 2), 0.0);
  EXPECT_EQ(model.profile.profile_pieces, 3);
}

// The echo flags record how far the reader got. Each card is echoed once its code is accepted and
// before any length is checked, so a negative LVC leaves both echoes in the report, while a wrong
// card 3 leaves neither.
TEST(VerticalProfileCards, Errors) {
  struct Case {
    const char* name;
    Card c3;
    Card c4;
    int error_no;
    bool pvi_echoed;
    bool grade_echoed;
  };
  const Card good3 = pvis("1000.", "1200.", "1600.");
  const Case cases[] = {
      {"wrong code for card 3", Card("4"), grades("100.", "", "", "", "", ""), 4, false, false},
      {"wrong code for card 4", good3, Card("5"), 5, true, false},
      {"negative LVC 1", good3, grades("100.", "2.", "-1.", "", "", ""), 5, true, true},
      {"negative LVC 2", good3, grades("100.", "2.", "200.", "-2.", "-100.", "1."), 5, true, true},
  };
  for (const Case& c : cases) {
    // A fresh model for each case, since a negative LVC 2 is found after the first curve has
    // already been stored.
    AlignmentModel model = model_ahead_at(2000.0);
    const auto r = run_step(deck({c.c3, c.c4, Card("5")}), model, read_vertical_profile);
    EXPECT_EQ(r.error_no, c.error_no) << c.name;
    EXPECT_EQ(r.bytes.find("PVI Z STA.") != std::string::npos, c.pvi_echoed) << c.name;
    EXPECT_EQ(r.bytes.find("% GR. Z-1") != std::string::npos, c.grade_echoed) << c.name;
  }
}

}  // namespace
}  // namespace deckgeom
