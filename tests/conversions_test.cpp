// End-to-end runs of the conversions: a deck into its named form and back,
// a deck in named fields run wherever a card file is, and the alignment cards
// from a road's LandXML.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

const std::string kDeck = "three-span-curve.cards";

// The named form of the example deck `deck` (written as deck.toml in `dir`),
// with the text `from` replaced by `to`.
std::string edited_toml(const ScratchDir& dir, const std::string& deck, const std::string& from,
                        const std::string& to) {
  dir.write("deck.cards", read_file(examples_dir() / deck));
  EXPECT_EQ(run_deckgeom(dir, {"--to-toml", "deck.cards", "deck.toml"}).status, 0);
  std::string toml = dir.read("deck.toml");
  const std::size_t at = toml.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) toml.replace(at, from.size(), to);
  return toml;
}

// The line (from 1) of the [[problem.card]] table that holds `text`.
long table_line(const std::string& toml, const std::string& text) {
  const std::size_t table = toml.rfind("[[problem.card]]", toml.find(text));
  return 1 + static_cast<long>(std::count(toml.begin(), toml.begin() + static_cast<long>(table), '\n'));
}

TEST(Conversions, ANamedDeckRunsToTheSameReportAndComesBackToTheSameText) {
  ScratchDir dir;
  dir.write("deck.cards", read_file(examples_dir() / kDeck));
  ASSERT_EQ(run_deckgeom(dir, {"--to-toml", "deck.cards", "deck.toml"}).status, 0);
  // Standard output when no file is named.
  const ProcessResult printed = run_deckgeom(dir, {"--to-toml", "deck.cards"});
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.out, dir.read("deck.toml"));

  ASSERT_EQ(run_deckgeom(dir, {"--yes", "--csv", "cards.csv", "deck.cards", "cards.rpt"}).status, 0);
  ASSERT_EQ(run_deckgeom(dir, {"--yes", "--csv", "toml.csv", "deck.toml", "toml.rpt"}).status, 0);
  EXPECT_EQ(mask_run_stamp(dir.read("toml.rpt")), mask_run_stamp(dir.read("cards.rpt")));
  EXPECT_EQ(dir.read("toml.csv"), dir.read("cards.csv"));
  const ProcessResult check = run_deckgeom(dir, {"--check", "deck.toml"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, "");

  ASSERT_EQ(run_deckgeom(dir, {"--to-cards", "deck.toml", "canonical.cards"}).status, 0);
  ASSERT_EQ(run_deckgeom(dir, {"--to-toml", "canonical.cards", "again.toml"}).status, 0);
  EXPECT_EQ(dir.read("again.toml"), dir.read("deck.toml"));
}

TEST(Conversions, ANamedDeckWithAFaultIsToldAtItsValueAndNothingIsWritten) {
  ScratchDir dir;
  dir.write("bad.toml", edited_toml(dir, kDeck, "back_sta_ft = ", "bak_sta_ft = 2000.0\nback_sta_ft = "));
  const ProcessResult run = run_deckgeom(dir, {"--yes", "bad.toml", "r.rpt"});
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.err.find("bad.toml:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("bak_sta_ft"), std::string::npos) << run.err;
  EXPECT_FALSE(dir.exists("r.rpt"));
  const ProcessResult cards = run_deckgeom(dir, {"--to-cards", "bad.toml", "bad.cards"});
  EXPECT_EQ(cards.status, 64);
  EXPECT_FALSE(dir.exists("bad.cards"));
}

TEST(Conversions, TheCheckOfANamedDeckTellsItsFindingsAtTheTomlCard) {
  ScratchDir dir;
  const std::string toml = edited_toml(dir, kDeck, "gr_z_1_pct = -2.5", "gr_z_1_pct = -25.0");
  dir.write("steep.toml", toml);
  const long line = table_line(toml, "kind = \"grade\"");
  const ProcessResult r = run_deckgeom(dir, {"--check", "steep.toml"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("steep.toml:" + std::to_string(line) + ":1: warning: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("a grade of -25 % is steeper"), std::string::npos) << r.out;
}

TEST(Conversions, ThePageShowsTheTomlLinesOfACardAtFault) {
  // The sample's ahead bent moved far beyond the alignment: the midspan
  // T-line's points then lie beyond the ahead station (error 17), and the
  // page shows that T-line's table as written.
  ScratchDir dir;
  const std::string toml = edited_toml(dir, "sample.cards", "station_ft = 1290.0", "station_ft = 9290.0");
  dir.write("far.toml", toml);
  ASSERT_EQ(run_deckgeom(dir, {"--yes", "--html", "far.html", "far.toml", "far.rpt"}).status, 0);
  const long line = table_line(toml, "remarks = \"MIDSPAN\"");
  const std::string page = dir.read("far.html");
  EXPECT_NE(page.find("<p>As written in far.toml, from line " + std::to_string(line) +
                      ":</p>\n<pre class=\"toml\">[[problem.card]]\nkind = &quot;t_line&quot;\n"),
            std::string::npos);
  EXPECT_NE(page.find("remarks = &quot;MIDSPAN&quot;\n</pre>"), std::string::npos);
}

TEST(Conversions, AConversionNeverWritesOverItsInputOrADeck) {
  ScratchDir dir;
  dir.write("deck.cards", read_file(examples_dir() / kDeck));
  dir.write("other.cards", read_file(examples_dir() / kDeck));
  const ProcessResult self = run_deckgeom(dir, {"--to-toml", "deck.cards", "./deck.cards"});
  EXPECT_EQ(self.status, 2);
  EXPECT_EQ(self.err, "deckgeom: the output file ./deck.cards is the card file deck.cards; name another file\n");
  const ProcessResult over = run_deckgeom(dir, {"--to-toml", "deck.cards", "other.cards"});
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(dir.read("other.cards"), read_file(examples_dir() / kDeck));
}

TEST(Conversions, AlignmentCardsFromTheDecksOwnLandXml) {
  // The sample deck's alignment written as LandXML and read back over the
  // deck's range: its cards 1 to 4, in place of the deck's own, give the
  // same report.
  ScratchDir dir;
  const std::string deck = read_file(examples_dir() / "sample.cards");
  dir.write("deck.cards", deck);
  ASSERT_EQ(run_deckgeom(dir, {"--yes", "--landxml", "road.xml", "deck.cards", "deck.rpt"}).status, 0);
  const ProcessResult r = run_deckgeom(dir, {"--alignment-from-landxml", "road.xml", "--from", "10+00", "--to", "1500",
                                             "--ref", "1250", "alignment.cards"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("road.xml: note: "), std::string::npos);
  // Splice: the title card, the four new cards, the rest of the deck.
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < deck.size();) {
    const std::size_t end = deck.find('\n', p);
    lines.push_back(deck.substr(p, end - p + 1));
    p = end == std::string::npos ? deck.size() : end + 1;
  }
  std::string spliced = lines[0] + dir.read("alignment.cards");
  for (std::size_t i = 5; i < lines.size(); ++i) spliced += lines[i];
  dir.write("spliced.cards", spliced);
  ASSERT_EQ(run_deckgeom(dir, {"--yes", "spliced.cards", "spliced.rpt"}).status, 0);
  EXPECT_EQ(mask_run_stamp(dir.read("spliced.rpt")), mask_run_stamp(dir.read("deck.rpt")));

  // The named form, with the notes as comments; its cards are those above.
  ASSERT_EQ(run_deckgeom(dir, {"--alignment-from-landxml", "road.xml", "--from", "1000", "--to", "1500", "--ref",
                               "1250", "alignment.toml"})
                .status,
            0);
  const std::string toml = dir.read("alignment.toml");
  EXPECT_NE(toml.find("# road.xml: plan frame: "), std::string::npos);
  const std::size_t body = toml.find("\n\n");
  ASSERT_NE(body, std::string::npos);
  dir.write("titled.cards", "*B020001ALIGNMENT FROM road.xml\n" + dir.read("alignment.cards"));
  const ProcessResult titled = run_deckgeom(dir, {"--to-toml", "titled.cards"});
  EXPECT_EQ(toml.substr(body + 2), titled.out);

  const ProcessResult missing = run_deckgeom(dir, {"--alignment-from-landxml", "road.xml", "--from", "1000"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "deckgeom: --alignment-from-landxml needs --from and --to\nTry 'deckgeom --help'.\n");
}

}  // namespace
}  // namespace deckgeom::testing
