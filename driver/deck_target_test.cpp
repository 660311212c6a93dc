/*
 * Checks which files reads_as_card_deck takes for a card deck. Each case builds an entry "f" in a
 * scratch folder, or leaves it out, and the one test body compares the answer with the case's
 * expected value.
 */
#include "driver/deck_target.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "tests/process.hpp"

namespace deckgeom {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

struct DeckCase {
  const char* name;
  std::function<void(const ScratchDir&)> setup;  // makes "f", or leaves it out
  bool deck;
};
// Cases are shown by name.
void PrintTo(const DeckCase& c, std::ostream* os) { *os << c.name; }

class ReadsAsCardDeck : public ::testing::TestWithParam<DeckCase> {};

// The folder is made anew for each case, so the NoFile case really finds nothing under the name.
TEST_P(ReadsAsCardDeck, ByItsFirstCardOnly) {
  ScratchDir dir;
  GetParam().setup(dir);
  EXPECT_EQ(reads_as_card_deck(dir.file("f")), GetParam().deck);
}

// The lambda keeps its own copy of the bytes, because it runs only when the test body calls setup,
// long after this function has returned.
std::function<void(const ScratchDir&)> holding(std::string bytes) {
  return [bytes](const ScratchDir& d) { d.write("f", bytes); };
}

const std::string deck = "*B020012THREE SPAN CURVE\n1   0012\n9\n";

// The long-line case holds 4 + 3 * 4096 = 12292 bytes without a line end, so reading stops at the
// 4096-byte limit and the title card must be known from that part.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsAsCardDeck,
    ::testing::Values(DeckCase{"ADeck", holding(deck), true},
                      DeckCase{"ADeckWithCrLfLines", holding("*B020012TITLE\r\n9\r\n"), true},
                      DeckCase{"OneTitleCardWithoutItsLineEnd", holding("*B02"), true},
                      DeckCase{"AFirstLineLongerThanIsRead",
                               holding("*B02" + std::string(3 * deck_first_line_limit, 'x')), true},
                      DeckCase{"ThroughALink",
                               [](const ScratchDir& d) {
                                 // The link's target is a relative name, which the system resolves
                                 // from the folder holding the link, so it finds the deck written
                                 // here.
                                 d.write("deck.cards", deck);
                                 fs::create_symlink("deck.cards", d.file("f"));
                               },
                               true},
                      DeckCase{"AReport", holding("1" + std::string(8, ' ') + "KESTREL\n"), false},
                      DeckCase{"ADrawing", holding("<?xml version=\"1.0\"?>\n<svg/>\n"), false},
                      DeckCase{"TitleCardSecond", holding("\n" + deck), false},
                      DeckCase{"OtherProgramCode", holding("*B030012TITLE\n"), false},
                      DeckCase{"AnEmptyFile", holding(""), false}, DeckCase{"NoFile", [](const ScratchDir&) {}, false},
                      DeckCase{"AFolder", [](const ScratchDir& d) { fs::create_directory(d.file("f")); }, false},
                      // A pipe is not opened, so nothing waits for a writer.
                      DeckCase{"APipe", [](const ScratchDir& d) { ::mkfifo(d.file("f").c_str(), 0600); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deckgeom
