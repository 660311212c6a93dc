/*
 * Feeds decks of punched line cards through the span phase entry and the line reader, then
 * compares the printed rows, the error number and the stored span tables with expected ones. Each
 * run goes through run_lines, which starts the span phase before it reads the set, because
 * preparing a line uses the side segment count set there. A closing "8" card follows the sets, so
 * that a run that succeeds can show where reading stopped. The last printed row tells how far a
 * failing set came, since rows are written between the checks.
 */
#include "span/long_lines.hpp"

#include <gtest/gtest.h>

#include "span/long_lines_test_support.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::curve_alone;
using testing::curve_with_back;
using testing::last_line;
using testing::line_card;
using testing::report_bytes;
using testing::run_lines;
using testing::tangent_alone;

// The second heading line of the page. It starts with a blank of its own, as the layout's literal
// does, and the tests expect an empty line between it and the title.
const std::string kHeading = "  NO. TYPE  REF.    DR / X1     STA./ Y1   TR / R / X2       Y2      SK.  REMARKS";

// Follows two lines and an END card through reading, printing and storing, so that a field shifted
// by a column shows up in the page or in the tables.
TEST(LongitudinalLinesPage, EchoesEveryCardAsRead) {
  // Card 1 leaves REF., STA./ Y1, TR / R / X2 and Y2 blank, and they print as zeros. The END card
  // carries a DR and remarks on purpose: neither may reach the page.
  const auto run =
      run_lines(curve_alone(), {line_card(1, "CRD", "", "-12.5").at(49, "0").at(50, "LEFT EDGE OF DECK"),
                                line_card(2, "RLG", " 1", "3.25", "1234567", "-0.75", "99999.9999").at(49, "1"),
                                line_card(3, "END").at(9, "55.").at(50, "NOT PRINTED"), Card("8")});
  ASSERT_EQ(run.step.error_no, 0);
  // The card after END is still unread, so the reader took exactly the three cards of the set.
  EXPECT_EQ(run.step.next, "8   ");
  // "0" I3 3X A3 I5 4F13.4 I4 3X A3 7A4: the remarks fill columns 75-105.
  const std::string row1 = std::string("0") + "  1" + "   " + "CRD" + "    0" + "     -12.5000" + "       0.0000" +
                           "       0.0000" + "       0.0000" + "   0" + "   " + "LEFT EDGE OF DECK" + blanks(14);
  // STA./ Y1 punched without a point takes its four implied decimals.
  const std::string row2 = std::string("0") + "  2" + "   " + "RLG" + "    1" + "       3.2500" + "     123.4567" +
                           "      -0.7500" + "   99999.9999" + "   1" + "   " + blanks(31);
  EXPECT_EQ(run.step.bytes,
            report_bytes({"1" + blanks(31) + "LONGITUDINAL LINES", "", kHeading, row1, row2, "0  3   END"}));
  // The END card is numbered 3 but is not a line, hence 3 - 1 = 2.
  EXPECT_EQ(run.span.num_lines, 2);
  // The first remarks word holds three characters and the later ones four: "LEF", "T ED", "GE O",
  // "F DE", "CK  ". Word 4 is therefore the blank-padded tail.
  EXPECT_EQ(run.span.line(1).line_remarks[0], Word("LEF"));
  EXPECT_EQ(run.span.line(1).line_remarks[4], Word("CK  "));
  EXPECT_EQ(run.span.line(2).line_skip, 1);
  EXPECT_EQ(run.span.line(2).line_ref, 1);
  EXPECT_EQ(run.span.line(2).line_dr, 3.25);
}

// Which check stops the set, and the last row printed before it.
TEST(LongitudinalLinesPage, CardChecksAndTheRowsBeforeThem) {
  // An error_no of 0 means that the whole set was read and resolved.
  struct Case {
    const char* name;
    AlignmentModel model;
    std::vector<Card> cards;
    int error_no;
    std::string last_row;  // NO. and TYPE of the last row printed
  };
  const Case cases[] = {
      {"END as the first card", curve_alone(), {line_card(1, "END")}, 8, "  1   END"},
      {"numbers 1, 2, 4: stops before the third row",
       curve_alone(),
       {line_card(1, "CRD"), line_card(2, "CRD"), line_card(4, "CRD"), line_card(5, "END")},
       8,
       "  2   CRD"},
      {"a card with another code",
       curve_alone(),
       {line_card(1, "CRD"), Card("8").at(2, " 2").at(4, "END")},
       8,
       "  1   CRD"},
      {"END with a wrong number", curve_alone(), {line_card(1, "CRD"), line_card(3, "END")}, 8, "  1   CRD"},
      {"unknown type, printed first",
       curve_alone(),
       {line_card(1, "CRD"), line_card(2, "XYZ"), line_card(3, "END")},
       8,
       "  2   XYZ"},
      {"type in lower case", curve_alone(), {line_card(1, "crd"), line_card(2, "END")}, 8, "  1   crd"},
      {"RLG referring to itself",
       curve_alone(),
       {line_card(1, "CRD"), line_card(2, "RLG", " 2"), line_card(3, "END")},
       8,
       "  2   RLG"},
      {"RLG without a reference", curve_alone(), {line_card(1, "RLG", " 0"), line_card(2, "END")}, 8, "  1   RLG"},
      {"PAR referring to line 31", curve_alone(), {line_card(1, "PAR", "31"), line_card(2, "END")}, 8, "  1   PAR"},
      {"PIB referring to line -1", curve_alone(), {line_card(1, "PIB", "-1"), line_card(2, "END")}, 8, "  1   PIB"},
      {"PIA referring to line 30", curve_alone(), {line_card(1, "PIA", "30"), line_card(2, "END")}, 8, "  2   END"},
      {"RLG referring beyond the set, in the sweeps",
       curve_alone(),
       {line_card(1, "RLG", " 3", "5."), line_card(2, "CRD"), line_card(3, "END")},
       8,
       "  3   END"},
      {"an open CRD line referring beyond the set",
       curve_alone(),
       {line_card(1, "CRD", " 9"), line_card(2, "END")},
       8,
       "  2   END"},
      {"an open CRD line referring beyond the set on one tangent",
       tangent_alone(120.0),
       {line_card(1, "CRD", " 9"), line_card(2, "END")},
       8,
       "  2   END"},
      {"a fixed COR line's REF. is not looked at",
       curve_alone(),
       {line_card(1, "COR", "29", "", "", "1.", "1."), line_card(2, "END")},
       0,
       "  2   END"},
      {"CTP on a tangent segment",
       curve_with_back(0.0),
       {line_card(1, "CTP", "", "6.", "800.", "2."), line_card(2, "END")},
       8,
       "  1   CTP"},
      {"CTP with no taper",
       curve_alone(),
       {line_card(1, "CTP", "", "6.", "1600.", ""), line_card(2, "END")},
       8,
       "  1   CTP"},
      {"CTP with a taper too slight to hold its arc length",
       curve_alone(),
       {line_card(1, "CTP", "", "6.", "1600.", "1.0E-300"), line_card(2, "END")},
       8,
       "  1   CTP"},
      {"a good set",
       curve_alone(),
       {line_card(1, "CRD"), line_card(2, "ARC"), line_card(3, "RLG", " 4", "2."), line_card(4, "PAR", " 1"),
        line_card(5, "PIA", " 1"), line_card(6, "PIB", " 1"), line_card(7, "COR", "", "", "", "1.", "1."),
        line_card(8, "STP", "", "", "1600."), line_card(9, "CTP", "", "", "1600.", "2."),
        line_card(10, "COS", "", "", "1600.", "100."), line_card(11, "END")},
       0,
       " 11   END"},
  };
  for (const Case& c : cases) {
    std::vector<Card> cards = c.cards;
    cards.push_back(Card("8"));
    const auto run = run_lines(c.model, cards);
    EXPECT_EQ(run.step.error_no, c.error_no) << c.name;
    // Nine characters cover NO. and TYPE: I3, 3X and A3 give 3 + 3 + 3. The "0" that spaces the
    // row is carriage control and is not part of the text compared.
    EXPECT_EQ(last_line(run.step.bytes).substr(0, 9), c.last_row) << c.name;
  }
}

// As many lines as a set can hold, without an END card, so that each test chooses what follows.
// Line n has the DR n, which lets a stored line be told from its neighbours.
std::vector<Card> full_set() {
  std::vector<Card> cards;
  for (int n = 1; n <= 30; ++n) cards.push_back(line_card(n, "CRD", "", std::to_string(n) + "."));
  return cards;
}

TEST(LongitudinalLinesPage, ThirtyLinesAndTheCardThatClosesThem) {
  struct Case {
    const char* name;
    Card closing;
    int error_no;
    std::string last_row;
  };
  const Case cases[] = {
      // After 30 lines only the type of the next card counts, and only its
      // first six columns are read: the END row shows its own number.
      {"END with any code and number", Card("X").at(2, "99").at(4, "END"), 0, " 99   END"},
      {"END with a blank number", Card("7").at(4, "END"), 0, "  0   END"},
      {"END whose later columns would not convert", Card("7").at(2, "31").at(4, "END").at(9, "1.5A"), 0, " 31   END"},
      {"a 31st line", line_card(31, "CRD"), 8, " 30   CRD"},
  };
  for (const Case& c : cases) {
    std::vector<Card> cards = full_set();
    cards.push_back(c.closing);
    cards.push_back(Card("8"));
    const auto run = run_lines(curve_alone(), cards);
    EXPECT_EQ(run.step.error_no, c.error_no) << c.name;
    EXPECT_EQ(last_line(run.step.bytes).substr(0, 9), c.last_row) << c.name;
    // A refused closing card throws before num_lines is set, so the tables are compared for
    // accepted sets only.
    if (c.error_no == 0) {
      EXPECT_EQ(run.span.num_lines, 30) << c.name;
      EXPECT_EQ(run.span.line(30).line_dr, 30.0) << c.name;
      // Just one card was taken after the thirty lines.
      EXPECT_EQ(run.step.next, "8   ") << c.name;
    }
  }
  // A set of 29 closes with an ordinary END card, number 30.
  std::vector<Card> cards = full_set();
  cards.pop_back();
  cards.push_back(line_card(30, "END"));
  const auto run = run_lines(curve_alone(), cards);
  EXPECT_EQ(run.step.error_no, 0);
  EXPECT_EQ(run.span.num_lines, 29);
  // The whole row is compared here, so nothing may be printed after the type, not even blanks.
  EXPECT_EQ(last_line(run.step.bytes), " 30   END");
}

// A back or an ahead segment is enough for two side segments, whether it is straight or curved.
TEST(SpanPhaseEntry, SideSegmentsAndFirstSpan) {
  struct Case {
    const char* name;
    AlignmentModel model;
    int side_segs;
  };
  // Built from the lone curve by marking an ahead segment present, as the other alignments have at
  // most a back segment.
  AlignmentModel ahead_only = curve_alone();
  ahead_only.segment(kAheadSeg).present = true;
  ahead_only.segment(kAheadSeg).form.kind = PlanKind::line_x_of_y;
  const Case cases[] = {
      {"one tangent", tangent_alone(120.0), 1},  {"one curve", curve_alone(), 1},
      {"back tangent", curve_with_back(0.0), 2}, {"back curve", curve_with_back(2.0), 2},
      {"ahead tangent", ahead_only, 2},
  };
  for (Case c : cases) {
    SpanState span;
    // Starts from a value other than 1, so that the check below proves the entry resets it.
    span.span_ordinal = 2;
    SpanContext ctx{c.model, span};
    start_span_phase(ctx);
    EXPECT_EQ(span.side_segs, c.side_segs) << c.name;
    EXPECT_EQ(span.span_ordinal, 1) << c.name;
  }
}

}  // namespace
}  // namespace deckgeom
