/*
 * Runs single cards through the span header reader and, for a "SPAN" request, the page printer,
 * then checks the error number, the report bytes and the card left next. The expected page is
 * built by hand from the columns of the layout, so a shift of one blank fails the comparison.
 * Cases that must print nothing expect empty bytes.
 */
#include "span/span_header.hpp"

#include <gtest/gtest.h>

#include "alignment/alignment_test_support.hpp"
#include "cards/keywords.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::report_bytes;
using testing::run_step;

struct HeaderRun {
  testing::StepResult step;
  SpanHeader header;
};

// Reads a header; a "SPAN" header also prints its page top.
HeaderRun run_header(const Card& card) {
  HeaderRun run;
  AlignmentModel model;
  // The "B" card stands behind the header so that the tests can see that exactly one card was
  // taken. The header is captured by reference, which keeps its fields readable after the step has
  // ended.
  run.step = run_step(card.str() + "\nB\n", model, [&](ProblemContext& p, AlignmentModel&) {
    read_span_header(p, run.header);
    if (run.header.request == SpanRequest::span) write_span_input_page(p, run.header);
  });
  return run;
}

Card span_header(const std::string& key, const std::string& count) {
  return Card("8").at(2, key).at(7, "S1").at(9, count).at(13, "MODE").at(18, "TITLE OF THE SPAN").at(74, "YES");
}

// The page top: title with the span identifier; the count, mode, title and
// repeat word (the count's I4 field gives the blank carriage control); the
// BENT DATA title and the column headings.
std::string span_page(const std::string& count4) {
  return report_bytes(
      {"1" + blanks(31) + "SPAN S1 INPUT DATA", "",
       count4 + " T-LINES  MODE" + blanks(3) + "TITLE OF THE SPAN" + blanks(39) + "YES", "0" + blanks(61) + "BENT DATA",
       "",
       "     C  NO. TYPE     STATION    SKEW ANGLE   STA./NORM.     REMARKS" + blanks(25) + "LONGITUDINAL LINE SKIPS"});
}

TEST(SpanHeader, ReadsTheCardAndPrintsTheSpanPage) {
  const auto run = run_header(span_header("SPAN", " 20"));
  EXPECT_EQ(run.step.error_no, 0);
  EXPECT_EQ(run.step.next, "B   ");
  EXPECT_EQ(run.step.bytes, span_page("  20"));
  EXPECT_EQ(run.header.span_id, Word("S1"));
  EXPECT_EQ(run.header.num_tlines, 20);
  EXPECT_EQ(run.header.span_mode, Word("MODE"));
  EXPECT_EQ(run.header.span_title[0], Word("TITL"));
  // The title is cut into words of four characters, blanks included: "TITL", "E OF", " THE", "
  // SPA", "N   ", then blank words.
  EXPECT_EQ(run.header.span_title[3], Word(" SPA"));
  EXPECT_EQ(run.header.span_title[4], Word("N   "));
  EXPECT_EQ(run.header.span_title[5], Word("    "));
  EXPECT_EQ(run.header.span_repeat, kw::yes);
}

TEST(SpanHeader, Errors) {
  struct Case {
    const char* name;
    Card card;
    int error_no;
    std::string bytes;
  };
  // Counts 20 (the test above) and 21 stand on either side of the limit; error 11 comes only after
  // the page, so its bytes are still expected.
  const Case cases[] = {
      {"21 T-lines, after the headings", span_header("SPAN", " 21"), 11, span_page("  21")},
      {"a negative count passes here", span_header("SPAN", " -5"), 0, span_page("  -5")},
      {"keyword in lower case", span_header("span", "  2"), 12, ""},
      {"another keyword", span_header("SPAM", "  2"), 12, ""},
      {"a coordinate request prints nothing here", span_header("COOR", "  2"), 0, ""},
      {"card code 7", Card("7").at(2, "SPAN").at(9, "  2"), 9, ""},
      {"card code 9", Card("9").at(2, "SPAN").at(9, "  2"), 9, ""},
  };
  for (const Case& c : cases) {
    const auto run = run_header(c.card);
    EXPECT_EQ(run.step.error_no, c.error_no) << c.name;
    EXPECT_EQ(run.step.bytes, c.bytes) << c.name;
    // A rejected header card is used up too: the next card is "B" in the error cases as well.
    EXPECT_EQ(run.step.next, "B   ") << c.name;
  }
}

}  // namespace
}  // namespace deckgeom
