/*
 * Runs is_title_card over a table of lines, each with the answer expected of it. The true cases
 * show that text after column 4 and a trailing CR change nothing; the false ones show that the
 * star, the code, its case and its columns all count.
 */
#include "cards/title_card.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace deckgeom {
namespace {

// The name serves twice: gtest prints it for a failing case, and the suite adds it to the test's
// name.
struct TitleCase {
  const char* name;
  std::string line;
  bool title;
};
// Cases are shown by name.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleCard : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleCard, StarAndProgramCodeOpenAProblem) { EXPECT_EQ(is_title_card(GetParam().line), GetParam().title); }

// Names must be unique and hold no blanks, as gtest builds test names from them. In "* B02"
// columns 2-4 read " B0", so the code does not match.
INSTANTIATE_TEST_SUITE_P(Cases, TitleCard,
                         ::testing::Values(TitleCase{"FirstTitleCard", "*B020012THREE SPAN CURVE", true},
                                           TitleCase{"CodesAlone", "*B02", true},
                                           TitleCase{"CarriageReturnOfACrLfLine", "*B02\r", true},
                                           TitleCase{"LongLine", "*B02" + std::string(5000, 'X'), true},
                                           TitleCase{"Empty", "", false}, TitleCase{"StarAlone", "*", false},
                                           TitleCase{"OtherProgramCode", "*B030012TITLE", false},
                                           TitleCase{"LowerCaseCode", "*b020012TITLE", false},
                                           TitleCase{"ShiftedOneColumn", " *B020012TITLE", false},
                                           TitleCase{"CodeNotInColumnsTwoToFour", "* B02", false},
                                           TitleCase{"ReportCarriageControl", "0ERROR  5 PROB. NO. 0012", false},
                                           TitleCase{"LocationCard", "1   0012", false},
                                           TitleCase{"SvgDrawing", "<?xml version=\"1.0\"?>", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deckgeom
