// End-to-end runs of the example decks shipped in examples/: every deck is a
// bridge a designer could hand in, so every one must run clean: normal exit,
// nothing on standard error, no problem rejected with an error line, and one
// output page for each span or coordinate request of the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

// Span header cards ("8" in column 1) of the deck: each one asks for a span
// output page or a coordinate output page.
int span_headers(const std::string& deck) {
  int count = 0;
  std::istringstream lines(deck);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '8') ++count;
  }
  return count;
}

// The report line around `at` (lines end with CR in the report), for failure messages.
std::string line_at(const std::string& report, std::size_t at) {
  if (at == std::string::npos) return "";
  const std::size_t before = report.find_last_of("\n\f", at);
  const std::size_t begin = before == std::string::npos ? 0 : before + 1;
  const std::size_t end = report.find('\r', at);
  return report.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

int occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

TEST(ExampleDecks, TheDocumentedDecksAreThere) {
  const std::vector<std::string> decks = example_decks();
  for (const char* name : {"sample.cards", "three-span-curve.cards", "skewed-tangent.cards", "flared-taper.cards"}) {
    EXPECT_NE(std::find(decks.begin(), decks.end(), name), decks.end()) << name;
  }
}

class ExampleDeck : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleDeck, RunsCleanWithAPagePerSpan) {
  const std::string deck = read_file(examples_dir() / GetParam());
  ASSERT_FALSE(deck.empty()) << GetParam();
  ScratchDir dir;
  dir.write("deck.cards", deck);
  const ProcessResult run = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string report = dir.read("deck.rpt");
  const std::size_t error_at = report.find("ERROR");
  EXPECT_EQ(error_at, std::string::npos) << line_at(report, error_at);
  EXPECT_EQ(occurrences(report, " OUTPUT DATA"), span_headers(deck));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDeck, ::testing::ValuesIn(example_decks()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace deckgeom::testing
