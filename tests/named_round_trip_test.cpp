// The deck in named fields runs to the same report as the card deck it came
// from: the canonical cards made from the TOML of a deck give the same
// report, byte for byte (run stamp masked), and the same exit status, on the
// example decks, the golden generated deck and generated decks of a few
// fixed seeds; and the TOML of those canonical cards is the TOML they were
// made from. The named form of the three-span example in docs/ is the
// converter's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "named/named_deck.hpp"
#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

const std::filesystem::path source_dir = DECKGEOM_SOURCE_DIR;

// Runs the deck text through the program and through its named form; both
// must print the same report.
void expect_round_trip(const std::string& name, const std::string& deck) {
  const TomlFromCards toml = cards_to_toml(deck, name);
  const CardsFromToml canonical = toml_to_cards(toml.toml, name + ".toml");
  ASSERT_TRUE(canonical.errors.empty()) << name << ": " << canonical.errors[0];
  EXPECT_EQ(cards_to_toml(canonical.cards, name).toml, toml.toml) << name;

  ScratchDir dir;
  dir.write("deck.cards", deck);
  dir.write("canonical.cards", canonical.cards);
  const ProcessResult a = run_deckgeom(dir, {"--yes", "deck.cards", "deck.rpt"});
  const ProcessResult b = run_deckgeom(dir, {"--yes", "canonical.cards", "canonical.rpt"});
  EXPECT_EQ(a.status, b.status) << name;
  const std::string want = mask_run_stamp(dir.read("deck.rpt"));
  EXPECT_FALSE(want.empty()) << name;
  EXPECT_TRUE(mask_run_stamp(dir.read("canonical.rpt")) == want) << name << ": the reports differ";
}

TEST(NamedRoundTrip, ExampleAndGoldenDecks) {
  std::vector<std::filesystem::path> decks;
  for (const std::string& deck : example_decks()) decks.push_back(examples_dir() / deck);
  decks.push_back(source_dir / "tests" / "golden" / "generated-seed3.cards");
  for (const std::filesystem::path& deck : decks) expect_round_trip(deck.filename().string(), read_file(deck));
}

TEST(NamedRoundTrip, GeneratedDecks) {
  for (const int seed : {1, 2, 5}) {
    ScratchDir dir;
    const std::string out = dir.file("gen.cards");
    const std::string command = "python3 " + (source_dir / "tools" / "gendeck.py").string() + " --seed " +
                                std::to_string(seed) + " --problems 20 --out " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    expect_round_trip("seed " + std::to_string(seed), dir.read("gen.cards"));
  }
}

// Decks with faults: a refused card, a field that is not a number (the run
// stops), the end card and lines after it, a title card with a wrong code.
TEST(NamedRoundTrip, DecksWithFaults) {
  const std::string sample = read_file(examples_dir() / "sample.cards");
  const std::string first = sample.substr(0, sample.find('\n') + 1);
  const std::string rest = sample.substr(first.size());
  struct Case {
    const char* name;
    std::string deck;
  } cases[] = {
      {"a location card with the wrong code", first + "X" + rest.substr(1) + sample},
      {"a field that is not a number", first + "1  ABC\n" + rest},
      {"lines after the end card", sample + "UNREAD LINE\n"},
      {"a title card without its star", " " + sample.substr(1)},
  };
  for (const Case& c : cases) expect_round_trip(c.name, c.deck);
}

TEST(NamedRoundTrip, TheDocsExampleIsTheConvertersOwn) {
  const std::string deck = read_file(examples_dir() / "three-span-curve.cards");
  EXPECT_EQ(read_file(source_dir / "docs" / "three-span-curve.toml"),
            cards_to_toml(deck, "three-span-curve.cards").toml);
}

}  // namespace
}  // namespace deckgeom::testing
