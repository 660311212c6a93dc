// End-to-end runs of --html: the page of every example deck passes the HTML
// checker (tidy) with nothing to say, and tests/html_check.py finds in it,
// value for value, the points of the CSV output of the same run, then loads
// it in headless Chromium (no console message, the script runs, the drawing
// is on the screenshot). Decks that fail show their --explain line and the
// card at fault; text from the cards is escaped; a run stopped by a card
// error still gets a whole page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

std::string example(const std::string& name) { return examples_dir().string() + "/" + name; }

// Runs tidy's error check on a page: nothing reported, errors or warnings.
void expect_valid_html(const ScratchDir& dir, const std::string& page) {
  ASSERT_EQ(std::system("command -v tidy >/dev/null 2>&1"), 0)
      << "tidy is needed to check the page (tools/install-deps.sh installs it)";
  const std::string command = "tidy -errors -q '" + dir.file(page) + "' > '" + dir.file("tidy.out") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("tidy.out");
}

// Runs the page check (tests/html_check.py): values against the CSV, then the browser.
void expect_page_matches(const ScratchDir& dir, const std::string& page, const std::string& csv, int failed) {
  ASSERT_EQ(std::system("test -x /usr/bin/chromium && /usr/bin/python3 -c 'import PIL' 2>/dev/null"), 0)
      << "chromium and python3-pil are needed to load the page (tools/install-deps.sh installs them)";
  const std::string command = "/usr/bin/python3 '" DECKGEOM_SOURCE_DIR "/tests/html_check.py' '" + dir.file(page) +
                              "' '" + dir.file(csv) + "' '" + dir.file(page + ".png") + "' --failed " +
                              std::to_string(failed) + " > '" + dir.file("html_check.out") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("html_check.out");
}

TEST(HtmlPage, EveryExampleDeckIsValidMatchesTheCsvAndRendersInChromium) {
  for (const std::string& deck : example_decks()) {
    SCOPED_TRACE(deck);
    ScratchDir dir;
    const ProcessResult r = run_deckgeom(dir, {"--html", "run.html", "--csv", "run.csv", example(deck), "run.rpt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ProcessResult plain = run_deckgeom(dir, {example(deck), "plain.rpt"});
    EXPECT_EQ(mask_run_stamp(dir.read("run.rpt")), mask_run_stamp(dir.read("plain.rpt")))
        << "the page changed the report";
    expect_valid_html(dir, "run.html");
    expect_page_matches(dir, "run.html", "run.csv", 0);
  }
}

// The three-span example with line 3 referring to a line the set lacks,
// then the sample deck's problem, which runs.
std::string failing_deck() {
  std::string deck = read_file(example("three-span-curve.cards"));
  deck = deck.substr(0, deck.rfind("\n9") + 1);
  const std::string card = "7 3PAR 2 ";
  deck.replace(deck.find(card), card.size(), "7 3PAR 9 ");
  return deck + read_file(example("sample.cards"));
}

TEST(HtmlPage, AFailedProblemShowsItsExplainLineAndTheCardAsPunched) {
  ScratchDir dir;
  dir.write("bad.cards", failing_deck());
  const ProcessResult r =
      run_deckgeom(dir, {"--explain", "--html", "bad.html", "--csv", "bad.csv", "bad.cards", "bad.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string explain =
      "bad.cards:17: problem 0201: error 8: line card 3: the line refers to line 9, but the "
      "set has 7 lines";
  ASSERT_NE(r.err.find(explain + "\n"), std::string::npos) << r.err;
  const std::string page = dir.read("bad.html");
  EXPECT_NE(page.find("<pre class=\"explain\">" + explain + "</pre>"), std::string::npos);
  EXPECT_NE(page.find("The card at fault, line 17 of the card file"), std::string::npos);
  // The reference field, columns 7-8, marked and named on the punched card.
  EXPECT_NE(page.find("title=\"columns 7-8: REF. of a longitudinal line card = 9\"> 9</span>"), std::string::npos);
  expect_valid_html(dir, "bad.html");
  expect_page_matches(dir, "bad.html", "bad.csv", 1);
}

TEST(HtmlPage, TextFromTheCardsIsEscaped) {
  std::string deck = read_file(example("sample.cards"));
  const std::string title = deck.substr(8, deck.find('\n') - 8);
  deck.replace(8, title.size(), "<script>alert(1)</script> & \"Q\" <b>");
  ScratchDir dir;
  dir.write("x.cards", deck);
  const ProcessResult r = run_deckgeom(dir, {"--html", "x.html", "--csv", "x.csv", "x.cards", "x.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = dir.read("x.html");
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Q&quot; &lt;b&gt;"), std::string::npos);
  expect_valid_html(dir, "x.html");
}

TEST(HtmlPage, ARunStoppedByACardErrorStillGetsAWholePage) {
  std::string deck = read_file(example("sample.cards"));
  const std::string sample = deck;
  // The second problem's location card: a letter in BACK STA.
  deck = deck.substr(0, deck.rfind("\n9") + 1) + sample.substr(0, sample.find("\n1") + 1) + "1   10X0.00\n9\n";
  ScratchDir dir;
  dir.write("stop.cards", deck);
  const ProcessResult r = run_deckgeom(dir, {"--html", "stop.html", "stop.cards", "stop.rpt"});
  EXPECT_EQ(r.status, 64) << r.err;
  const std::string page = dir.read("stop.html");
  EXPECT_NE(page.find("<h3>The run stopped</h3>"), std::string::npos);
  EXPECT_NE(page.find("columns 2-11 (BACK STA. of a location card) hold"), std::string::npos) << page;
  EXPECT_NE(page.find("<td class=\"n\" id=\"count-problems\">2</td>"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
  expect_valid_html(dir, "stop.html");
}

TEST(HtmlPage, TheSummaryCountsTheProblemAFatalCardErrorEnded) {
  const std::string sample = read_file(example("sample.cards"));
  const std::string first_problem = sample.substr(0, sample.rfind("\n9") + 1);
  struct Case {
    const char* name;
    std::string deck;
    int problems;
    int failed;
  } cases[] = {
      {"the deck ends inside the coordinate request", sample.substr(0, sample.find("C  2P2")), 1, 1},
      {"a letter in the second problem's BACK STA.",
       first_problem + sample.substr(0, sample.find("\n1") + 1) + "1   10X0.00\n9\n", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("stop.cards", c.deck);
    const ProcessResult r = run_deckgeom(dir, {"--html", "stop.html", "stop.cards", "stop.rpt"});
    EXPECT_NE(r.status, 0);
    const std::string page = dir.read("stop.html");
    EXPECT_NE(page.find("<td class=\"n\" id=\"count-problems\">" + std::to_string(c.problems) + "</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td class=\"n\" id=\"count-failed\">" + std::to_string(c.failed) + "</td>"),
              std::string::npos);
    EXPECT_NE(page.find("ending the problem it was running"), std::string::npos);
    // The diagnostic is two lines (the fixed one and the one in plain words),
    // each on a line of its own in the box.
    const std::size_t box = page.find("<pre class=\"explain\">", page.find("id=\"run-stopped\""));
    ASSERT_NE(box, std::string::npos);
    const std::string shown = page.substr(box, page.find("</pre>", box) - box);
    EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
    EXPECT_NE(shown.find(">error "), std::string::npos) << shown;
    EXPECT_NE(shown.find("\nstop.cards:"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace deckgeom::testing
