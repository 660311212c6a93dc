/*
 * Checks how card text is echoed: each case pairs a raw text with the text expected on the page.
 * The same pair is run through the whole-text function and through the single-byte one, so the two
 * cannot drift apart.
 */
#include "cards/printable.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace deckgeom {
namespace {

struct PrintableCase {
  // Also becomes the test's name, so it must be unique and hold only characters GoogleTest accepts
  // there.
  const char* name;
  std::string text;
  std::string shown;
};
// Cases are shown by name.
void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

class Printable : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, ControlBytesShowAsQuestionMarks) {
  EXPECT_EQ(printable(GetParam().text), GetParam().shown);
  std::string one_by_one;
  for (char c : GetParam().text) one_by_one += printable_byte(c);
  EXPECT_EQ(one_by_one, GetParam().shown);
}

// The case with a NUL passes its length, 3, since a string built from the bare literal would stop
// at the NUL and hold only "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, Printable,
    ::testing::Values(PrintableCase{"PlainTitle", "THREE SPAN CURVE", "THREE SPAN CURVE"},
                      PrintableCase{"Empty", "", ""}, PrintableCase{"FormFeedStartsNoPage", "\fREMARK", "?REMARK"},
                      PrintableCase{"CarriageReturnOverprintsNothing", "AB\rCD", "AB?CD"},
                      PrintableCase{"EscapeSequenceReachesNoTerminal", "\x1b[2J", "?[2J"},
                      PrintableCase{"NulInsideAWord", std::string("A\0B", 3), "A?B"},
                      PrintableCase{"TabAndLineFeed", "\t\n", "??"},
                      PrintableCase{"UnitSeparatorIsTheLastControl", "\x1f ", "? "},
                      PrintableCase{"Delete", "X\x7f", "X?"}, PrintableCase{"BlankAndTildeArePrintable", " ~", " ~"},
                      PrintableCase{"NonAsciiBytesUnchanged", "PONT \xc3\xa9\x80\xff", "PONT \xc3\xa9\x80\xff"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deckgeom
