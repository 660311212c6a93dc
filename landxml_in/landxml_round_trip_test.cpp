// Round trip through the road designer's LandXML: each deck's alignment and
// profile written with --landxml, converted back over the deck's own
// stations into cards 1 to 4, spliced into the deck in place of its own
// (every other card as it was), must print the same report. Where a case
// differs, it differs only in the listed report lines, each the echo of a
// field whose rounding the conversion states.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cards/card_reader.hpp"
#include "landxml_in/alignment_cards_from_landxml.hpp"
#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

const std::filesystem::path source_dir = DECKGEOM_SOURCE_DIR;

struct RoundTripCase {
  std::string deck;  // under the source tree
  // Report lines that differ (line numbers from 1), with the field whose
  // stated rounding makes them differ; empty: the report is the same.
  std::vector<int> differing_lines;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

double field(const std::string& card, std::size_t first_column, std::size_t width) {
  const std::string text = card.size() < first_column ? "" : card.substr(first_column - 1, width);
  return convert_real_field(text, 4).value();
}

// The deck with every problem's cards 1 to 4 replaced by those converted
// from `xml` over the problem's BACK STA. to AHEAD STA., reference station
// kept; the problems' alignments are the document's in order.
std::string converted_deck(const std::string& deck, const std::string& xml, std::vector<std::string>& messages) {
  const std::vector<std::string> names = landxml_alignment_names(xml);
  std::vector<std::string> lines = lines_of(deck);
  std::string out;
  std::size_t problem = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i] + "\n";
    const bool title = !lines[i].empty() && lines[i][0] == '*';
    const bool next_title = i + 1 < lines.size() && !lines[i + 1].empty() && lines[i + 1][0] == '*';
    if (!title || next_title) continue;
    if (problem >= names.size() || i + 4 >= lines.size()) {
      ADD_FAILURE() << "no alignment for problem " << problem + 1;
      return "";
    }
    const std::string& location = lines[i + 1];
    LandxmlCardOptions options;
    options.alignment = names[problem++];
    options.from_sta = field(location, 2, 10);
    options.to_sta = field(location, 12, 10);
    options.ref_sta = field(location, 22, 10);
    const LandxmlCards cards = alignment_cards_from_landxml(xml, options);
    if (cards.refused()) {
      ADD_FAILURE() << options.alignment << ": " << cards.refusal;
      return "";
    }
    messages.insert(messages.end(), cards.messages.begin(), cards.messages.end());
    out += cards.cards;
    i += 4;
  }
  return out;
}

class LandxmlRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LandxmlRoundTrip, ConvertedCardsPrintTheSameReport) {
  const RoundTripCase& c = GetParam();
  ScratchDir dir;
  const ProcessResult first = run_deckgeom(dir, {"--landxml", "deck.xml", (source_dir / c.deck).string(), "deck.rpt"});
  ASSERT_EQ(first.status, 0) << first.err;
  std::vector<std::string> messages;
  const std::string deck = converted_deck(read_file(source_dir / c.deck), dir.read("deck.xml"), messages);
  ASSERT_FALSE(deck.empty());
  dir.write("converted.cards", deck);
  const ProcessResult second = run_deckgeom(dir, {"converted.cards", "converted.rpt"});
  ASSERT_EQ(second.status, 0) << second.err;

  const std::vector<std::string> want = lines_of(mask_run_stamp(dir.read("deck.rpt")));
  const std::vector<std::string> got = lines_of(mask_run_stamp(dir.read("converted.rpt")));
  ASSERT_EQ(got.size(), want.size());
  std::vector<int> differing;
  std::string shown;
  for (std::size_t k = 0; k < got.size(); ++k) {
    if (got[k] == want[k]) continue;
    differing.push_back(static_cast<int>(k + 1));
    shown += "\nline " + std::to_string(k + 1) + "\n  got:  " + got[k] + "\n  want: " + want[k];
  }
  EXPECT_EQ(differing, c.differing_lines) << shown;
}

INSTANTIATE_TEST_SUITE_P(Decks, LandxmlRoundTrip,
                         ::testing::Values(RoundTripCase{"examples/sample.cards", {}},
                                           RoundTripCase{"examples/three-span-curve.cards", {}},
                                           RoundTripCase{"examples/skewed-tangent.cards", {}},
                                           RoundTripCase{"examples/flared-taper.cards", {}},
                                           RoundTripCase{"tests/golden/generated-seed3.cards", {}}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                           std::string name = std::filesystem::path(info.param.deck).stem().string();
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace deckgeom::testing
