/*
 * Runs whole decks, given as strings, through run_deck and compares the report byte for byte with
 * text put together from the expected pieces. ScriptedPhases stands in for the alignment and span
 * work, so what shows is the driver's own part: page headers, title echoes, error lines, and which
 * card starts or ends a problem. The expected pieces include the carriage control already turned
 * into LF and CR.
 */
#include "driver/problem_driver.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "cards/fatal_error.hpp"

namespace deckgeom {
namespace {

// Phases that read nothing, or fail with a given error number.
class ScriptedPhases : public Phases {
 public:
  // Does nothing unless a test puts in a function that reads cards or throws, which makes the
  // problem fail in its first phase.
  std::function<void(ProblemContext&)> on_alignment = [](ProblemContext&) {};
  void alignment(ProblemContext& p) override { on_alignment(p); }
  void span(ProblemContext&) override {}
};

const RunStamp stamp{"14-DEC-26", "13:05:09"};

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The four page-header lines, worked out from their column positions; `first`
// when they open the report (no LF in front of the first line).
std::string page_header(const std::string& problem_no, bool first) {
  // The "0" in column 1 of the format becomes an extra LF, hence two of them except at the top of
  // the report. Column 1 is never printed, so the last line's 50X leaves 49 blanks here.
  return std::string(first ? "\n" : "\n\n") + "14-DEC-26" + blanks(34) + "KESTREL DEPARTMENT OF TRANSPORTATION" +
         blanks(26) + "PROB. NO. " + problem_no + "\r" + "\n13:05:09" + blanks(22) +
         "DESIGN SERVICES DIVISION - BUREAU OF SPANS & DECK LAYOUT GROUP\r" + "\n" + blanks(40) +
         "COMPUTED LAYOUT OF BRIDGE DECK GEOMETRIES\r" + "\n" + blanks(49) + "REVISED:  JUNE 30, 2008\r";
}

// Title echo: card columns 9-80 (blank padded) in columns 26-97.
std::string title_echo(const std::string& text72) {
  std::string t = text72;
  // A full title is 18 words of 4 characters, 72 in all; the blanks after a short one are printed
  // too.
  t.resize(72, ' ');
  return "\n\n" + blanks(24) + t + "\r";
}

// `number` is the whole three-column field, leading blanks included: "  1" for error 1.
std::string error_line(const char* number, const std::string& problem_no) {
  return std::string("\n\nERROR") + number + " PROB. NO. " + problem_no + "\r";
}

// The report is closed before its bytes are taken; each expected text ends in one more LF after
// the last CR. A FatalCardError passes straight through to the test.
std::string run(const std::string& deck, ScriptedPhases& phases) {
  StringLineSource source(deck);
  CardReader cards(source, "/d/deck.cards");
  StringSink sink;
  ReportWriter report(sink);
  run_deck(cards, report, stamp, phases);
  report.close();
  return sink.bytes();
}

std::string run(const std::string& deck) {
  ScriptedPhases phases;
  return run(deck, phases);
}

TEST(ProblemDriver, ProblemThenNineCard) {
  EXPECT_EQ(run("*B020012FIRST BRIDGE\n9\n*B020013NOT READ\n"),
            page_header("0012", true) + title_echo("FIRST BRIDGE") + "\n");
}

TEST(ProblemDriver, DeckEndingWithoutNineCard) {
  // A CR before the LF does not become part of the title, and a last card without a line end still
  // counts.
  EXPECT_EQ(run("*B020012A\r\n*B020013B"),
            page_header("0012", true) + title_echo("A") + page_header("0013", false) + title_echo("B") + "\n");
}

// The very first card is not tested for "9": it is taken as a title card, so header and title are
// printed before column 1 is found wrong. The "X" card is then passed over without a trace.
TEST(ProblemDriver, FirstCardNineFailsWithErrorOneAndSkips) {
  EXPECT_EQ(run("9   0077NINE\nX\n*B020012OK\n"), page_header("0077", true) + title_echo("NINE") +
                                                      error_line("  1", "0077") + page_header("0012", false) +
                                                      title_echo("OK") + "\n");
}

TEST(ProblemDriver, WrongProgramCodeFails) {
  EXPECT_EQ(run("*B030005X\n"), page_header("0005", true) + title_echo("X") + error_line("  1", "0005") + "\n");
}

// A continuation card gives its columns 2-80 to the title, 79 characters, so "ABCDEFG" is followed
// by 72 blanks. Each card with "CONT" in columns 77-80 calls for one more.
TEST(ProblemDriver, ContinuationCards) {
  const std::string first = "*B020012" + std::string(68, 'T') + "CONT";
  const std::string second = "*" + std::string(75, 'U') + "CONT";
  const std::string third = "*ABCDEFG";
  std::string expected = page_header("0012", true) + title_echo(first.substr(8)) + "\n\n" + blanks(24) +
                         second.substr(1) + "\r" + "\n\n" + blanks(24) + "ABCDEFG" + blanks(72) + "\r" + "\n";
  EXPECT_EQ(run(first + "\n" + second + "\n" + third + "\n9\n"), expected);
}

// The continuation card is echoed before its column 1 is checked, so its text stands above the
// error line. It carries no problem number, and 0012 from the first card stays in force.
TEST(ProblemDriver, ContinuationWithoutStarFailsWithFirstCardsNumber) {
  const std::string first = "*B020012" + std::string(68, ' ') + "CONT";
  std::string expected = page_header("0012", true) + title_echo(first.substr(8)) + "\n\n" + blanks(24) + "B02MORE" +
                         blanks(72) + "\r" + error_line("  1", "0012") + "\n";
  EXPECT_EQ(run(first + "\nXB02MORE\n"), expected);
}

TEST(ProblemDriver, SkippingTakesAContinuationCardAsNextProblem) {
  // The first card fails (program code B03) before its continuation card is
  // read; while skipping, that "*" card starts the next problem and fails too.
  const std::string first = "*B030012" + std::string(68, ' ') + "CONT";
  // Read as a first title card, "*ONTINUED TITLE" splits into program code "ONT", problem number
  // "INUE" and title "D TITLE".
  EXPECT_EQ(run(first + "\n*ONTINUED TITLE\n"), page_header("0012", true) + title_echo(first.substr(8)) +
                                                    error_line("  1", "0012") + page_header("INUE", false) +
                                                    title_echo("D TITLE") + error_line("  1", "INUE") + "\n");
}

TEST(ProblemDriver, PhaseErrorLineAndSkip) {
  ScriptedPhases phases;
  // The phase uses up card "1" before it fails, so skipping begins at "2" and stops at "9", which
  // ends the run without a page of its own.
  phases.on_alignment = [](ProblemContext& p) {
    p.cards.read(EditLayout("A1"), EndOfCards::not_allowed);
    throw ProblemError(ErrorNo::lanes_or_superelevation);
  };
  EXPECT_EQ(run("*B020012\n1\n2\n3\n9\n", phases),
            page_header("0012", true) + title_echo("") + error_line("  7", "0012") + "\n");
}

// After a problem that went well, the next card is taken as a title card unless it has "9" in
// column 1. The stray card therefore gets a header, a title and error 1, while "2", met during
// skipping, leaves nothing in the report.
TEST(ProblemDriver, StrayCardAfterProblem) {
  EXPECT_EQ(run("*B020001A\nZ   0042STRAY\n2\n9\n"), page_header("0001", true) + title_echo("A") +
                                                         page_header("0042", false) + title_echo("STRAY") +
                                                         error_line("  1", "0042") + "\n");
}

TEST(ProblemDriver, FatalEndOfFile) {
  try {
    run("");
    FAIL() << "an empty card file must be fatal";
  } catch (const FatalCardError& e) {
    EXPECT_EQ(e.status(), ExitStatus::end_of_file);
    EXPECT_EQ(std::string(e.what()), "end-of-file during read, unit 5, file /d/deck.cards");
  }
  // The end of the file is a normal end after a problem, but not where "CONT" has called for
  // another card.
  EXPECT_THROW(run("*B020001" + std::string(68, ' ') + "CONT\n"), FatalCardError);
}

}  // namespace
}  // namespace deckgeom
