// End-to-end runs of the built program: command line, file setup, fatal
// card errors with their exit status and diagnostics, and the console
// dialogue on a pseudo-terminal.
#include <gtest/gtest.h>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

// A problem that fails at its title card (program code B03), so the deck
// runs the same whatever the phases read.
const std::string failing_problem = "*B030001BAD CODE\n9\n";

// The size test comes first because the subtraction is unsigned: for a 2-character s and a
// 3-character tail it would wrap to a huge position and compare would throw. A shorter s gives
// false, and an empty tail matches any string.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(CommandLine, HelpVersionAndWrongOptions) {
  ScratchDir dir;
  ProcessResult help = run_deckgeom(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: deckgeom [OPTIONS] [CARD_FILE REPORT_FILE]"), std::string::npos);
  // The loop searches for each name with a newline and two blanks before it and a blank after it.
  // The option must therefore open its own help line; a mention inside running text does not
  // count.
  for (const char* option : {"--csv FILE", "--pnezd FILE", "--landxml FILE", "--svg DIR", "--dxf FILE",
                             "--listing FILE", "--explain", "--yes, --force", "--quiet", "-h, --help", "--version"}) {
    EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  ProcessResult short_help = run_deckgeom(dir, {"-h"});
  EXPECT_EQ(short_help.status, 0);
  // Comparing the whole text with the --help output carries the option checks above over to -h.
  EXPECT_EQ(short_help.out, help.out);
  EXPECT_EQ(short_help.err, "");
  ProcessResult version = run_deckgeom(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test. The version
  // number after the blank is left open.
  EXPECT_EQ(version.out.rfind("deckgeom ", 0), 0u);
}

// Each row is run in a folder that holds no card file. Status 2 instead of the 29 of a missing
// file shows that the command line is judged before a card file is opened.
TEST(CommandLine, UsageErrorsSayWhatIsWrongInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Several rows fix finer points of the parsing. An unknown option is named without its "=1"
  // part, an argument that starts with a dash is not taken as the value of --csv, and an empty
  // value is reported differently from a missing one.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x", "y"}, "unknown option -x"},
      {{"--csv=a.csv", "--bogus=1", "a", "b"}, "unknown option --bogus"},
      {{"only-one"}, "give both the card file and the report file, or neither"},
      {{"a", "b", "c"}, "give two file names, the card file and the report file; 3 are given"},
      {{"--csv"}, "option --csv needs a file name"},
      {{"--csv", "--pnezd", "p.txt", "a", "b"}, "option --csv needs a file name"},
      {{"a", "b", "--svg"}, "option --svg needs a folder name"},
      {{"--csv", "", "a", "b"}, "option --csv is given an empty file name"},
      {{"--landxml=", "a", "b"}, "option --landxml is given an empty file name"},
      {{"--svg", "", "a", "b"}, "option --svg is given an empty folder name"},
      {{"--csv", "x", "--csv", "y", "a", "b"}, "option --csv is given twice"},
      {{"--explain=yes", "a", "b"}, "option --explain takes no value"},
      {{"", "b.rpt"}, "the card file name is empty"},
      {{"a.cards", ""}, "the report file name is empty"},
      {{"--help", "a", "b"}, "--help goes alone"},
      {{"-h", "--version"}, "--help and --version go alone"},
      {{"--explain", "a"}, "give both the card file and the report file, or neither"},
      {{"--check"}, "--check takes one card file and no other option"},
      {{"--check", "a.cards", "--yes"}, "--check takes one card file and no other option"},
      {{"--check", "a.cards", "--quiet"}, "--check takes one card file and no other option"},
      {{"--quiet=no", "a", "b"}, "option --quiet takes no value"},
      {{"--card-formats", "--force"}, "--card-formats goes alone"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    ProcessResult r = run_deckgeom(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    // The match is exact, so a second diagnostic or a changed hint line fails the row.
    EXPECT_EQ(r.err, "deckgeom: " + c.says + "\nTry 'deckgeom --help'.\n");
    EXPECT_EQ(r.out, "");
  }
  // A file name that starts with a dash is given after "--" or with "=".
  dir.write("-deck.cards", failing_problem);
  // The deck's one problem fails, yet the status is 0 and the points file is still created.
  ProcessResult dashed = run_deckgeom(dir, {"--csv=-points.csv", "--", "-deck.cards", "-deck.rpt"});
  EXPECT_EQ(dashed.status, 0) << dashed.err;
  EXPECT_TRUE(dir.exists("-points.csv"));
  EXPECT_TRUE(dir.exists("-deck.rpt"));
}

TEST(CommandLine, YesReplacesTheReportWithoutAsking) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  for (const char* option : {"--yes", "--force"}) {
    // The old text is put back on each pass. Otherwise the report left by --yes would satisfy the
    // check for --force even if that run wrote nothing.
    dir.write("a.rpt", "old");
    ProcessResult r = run_deckgeom(dir, {option, "a.cards", "a.rpt"});
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.out, "") << option;  // no question, no answer read
    EXPECT_TRUE(ends_with(dir.read("a.rpt"), "ERROR  1 PROB. NO. 0001\r\n")) << option;
  }
  // A report that does not exist yet is created as without the option.
  ProcessResult fresh = run_deckgeom(dir, {"--yes", "a.cards", "new.rpt"});
  EXPECT_EQ(fresh.status, 0);
  EXPECT_TRUE(ends_with(dir.read("new.rpt"), "ERROR  1 PROB. NO. 0001\r\n"));
}

TEST(CommandLine, NamesFromArgumentsWriteTheReport) {
  ScratchDir dir;
  dir.write("deck.cards", failing_problem);
  ProcessResult r = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "deckgeom: 1 of 1 problem ended with an error; see the report\n");
  // --strict makes such a run fail.
  EXPECT_EQ(run_deckgeom(dir, {"--strict", "deck.cards", "strict.rpt"}).status, 1);
  const std::string report = dir.read("deck.rpt");
  EXPECT_TRUE(ends_with(report, "\n\nERROR  1 PROB. NO. 0001\r\n")) << report;
  EXPECT_EQ(report.rfind("\n", 0), 0u);  // a "0" first line opens with a single LF
}

TEST(CommandLine, NamesFromStandardInputWithoutTerminal) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  ProcessResult r = run_deckgeom(dir, {}, "a.cards\na.rpt\n");
  EXPECT_EQ(r.status, 0);
  // The two prompts run together on one line because the program prints no line end after a prompt
  // and no terminal is there to echo the typed one.
  EXPECT_EQ(r.out, " ENTER INPUT FILE NAME: ENTER OUTPUT FILE NAME:");
  EXPECT_TRUE(dir.exists("a.rpt"));
  // End of input at the first prompt: silent, nothing created.
  ProcessResult empty = run_deckgeom(dir, {}, "");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.err, "");
}

TEST(CommandLine, OverwriteRefusedLeavesReportUntouched) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  dir.write("a.rpt", "precious");
  // Refusing is a normal way out with status 0, unlike end of input at the same question, which
  // ends with 24 further down.
  ProcessResult r = run_deckgeom(dir, {"a.cards", "a.rpt"}, "N\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " OUTPUT FILE ALREADY EXISTS.  DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) \n EXITING PROGRAM\n");
  EXPECT_EQ(dir.read("a.rpt"), "precious");
  ProcessResult yes = run_deckgeom(dir, {"a.cards", "a.rpt"}, "y\n");
  EXPECT_EQ(yes.status, 0);
  EXPECT_TRUE(ends_with(dir.read("a.rpt"), "ERROR  1 PROB. NO. 0001\r\n"));
  // No answer at all: fatal end of file, the old report kept.
  dir.write("a.rpt", "precious");
  ProcessResult none = run_deckgeom(dir, {"a.cards", "a.rpt"}, "");
  EXPECT_EQ(none.status, 24);
  EXPECT_EQ(dir.read("a.rpt"), "precious");
}

TEST(CommandLine, ReplacedReportIsCutToTheNewReport) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  // The old report is made far longer than the new one. If the new text were written over its
  // start without cutting the file, x characters would remain behind it.
  dir.write("a.rpt", std::string(100000, 'x'));
  ProcessResult r = run_deckgeom(dir, {"a.cards", "a.rpt"}, "Y\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("a.rpt").find('x'), std::string::npos);
}

TEST(CommandLine, SameFileIsRefused) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  // The second name is spelled differently, so comparing the two strings would not reveal the
  // clash. The Y stands ready in case the overwrite question is asked; the empty output below
  // shows that it is not.
  ProcessResult r = run_deckgeom(dir, {"a.cards", "./a.cards"}, "Y\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "deckgeom: the report file ./a.cards is the card file itself; name another report file\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.read("a.cards"), failing_problem);
}

TEST(FatalErrors, MissingCardFile) {
  ScratchDir dir;
  ProcessResult r = run_deckgeom(dir, {"none.cards", "a.rpt"});
  EXPECT_EQ(r.status, 29);
  // The fixed line, then the same in plain words.
  EXPECT_EQ(r.err,
            "deckgeom: error 29: file not found, unit 5, file none.cards\n"
            "deckgeom: cannot open card file none.cards: No such file or directory\n");
  // The report must not be created when the card file cannot be opened.
  EXPECT_FALSE(dir.exists("a.rpt"));
}

TEST(FatalErrors, EndOfFileWhereACardIsRequired) {
  ScratchDir dir;
  dir.write("a.cards", "*B020007" + std::string(68, ' ') + "CONT\n");
  ProcessResult r = run_deckgeom(dir, {"a.cards", "a.rpt"});
  EXPECT_EQ(r.status, 24);
  EXPECT_EQ(r.err, "deckgeom: error 24: end-of-file during read, unit 5, file " + dir.file("a.cards") +
                       "\na.cards:2: error 24: the deck ends where a continuation title card is expected\n");
  const std::string report = dir.read("a.rpt");
  EXPECT_TRUE(ends_with(report, "CONT\r\n")) << report;  // title echo, then the closing LF
  // An empty card file fails at its first card, before any report line.
  dir.write("empty.cards", "");
  ProcessResult empty = run_deckgeom(dir, {"empty.cards", "empty.rpt"});
  EXPECT_EQ(empty.status, 24);
  EXPECT_EQ(empty.err, "deckgeom: error 24: end-of-file during read, unit 5, file " + dir.file("empty.cards") +
                           "\nempty.cards:1: error 24: the card file is empty\n");
  EXPECT_EQ(dir.read("empty.rpt"), "");
}

TEST(FatalErrors, ConversionError) {
  ScratchDir dir;
  // On the second card, column 1 holds "1" and the number field starts at column 2. The card stops
  // at column 9, so the message quotes the 8 characters present, not the full width of columns
  // 2-11. The position 2:2 is the start of the field, not the stray A in column 9.
  dir.write("a.cards", "*B020001\n1    1.5A\n");
  ProcessResult r = run_deckgeom(dir, {"a.cards", "a.rpt"});
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.err, "deckgeom: error 64: input conversion error, unit 5, file " + dir.file("a.cards") +
                       "\na.cards:2:2: error 64: columns 2-11 (BACK STA. of a location card) hold \"    1.5A\", "
                       "which is not a number\n");
  // Even after a fatal error the last report line is properly ended.
  EXPECT_TRUE(ends_with(dir.read("a.rpt"), "\r\n"));
}

TEST(Console, DialogueOnTheTerminal) {
  ScratchDir dir;
  // The card file exists only under this 35-character name. If the program kept more of the 40
  // typed characters, it would look for another file and the expected status 0 would not come.
  const std::string name35 = "deck-with-a-thirty-five-char-name.c";
  ASSERT_EQ(name35.size(), 35u);
  dir.write(name35, failing_problem);
  TerminalSession tty(dir);
  // Each prompt is awaited before typing, and ASSERT stops the test if it never appears, since the
  // later steps would then mean nothing.
  ASSERT_TRUE(tty.wait_for(" ENTER INPUT FILE NAME:"));
  tty.type(name35 + "IGNOR\n");  // 40 characters: the last five are dropped
  ASSERT_TRUE(tty.wait_for(" ENTER OUTPUT FILE NAME:"));
  tty.type("out.rpt    \n");  // trailing blanks are not part of the name
  EXPECT_EQ(tty.wait_exit(), 0);
  EXPECT_TRUE(dir.exists("out.rpt"));
}

TEST(Console, EndOfInputAtFirstPrompt) {
  ScratchDir dir;
  TerminalSession tty(dir);
  ASSERT_TRUE(tty.wait_for(" ENTER INPUT FILE NAME:"));
  tty.end_of_input();
  EXPECT_EQ(tty.wait_exit(), 0);
  EXPECT_EQ(tty.screen().find("error"), std::string::npos);
  // The prompt line is ended (the terminal turns LF into CR LF), so that the
  // shell's prompt does not land on it.
  EXPECT_TRUE(ends_with(tty.screen(), " ENTER INPUT FILE NAME:\r\n")) << tty.screen();
}

TEST(Console, EndOfInputAtSecondPrompt) {
  ScratchDir dir;
  // The card file exists, so a missing file cannot be what ends this run.
  dir.write("a.cards", failing_problem);
  TerminalSession tty(dir);
  ASSERT_TRUE(tty.wait_for(" ENTER INPUT FILE NAME:"));
  tty.type("a.cards\n");
  ASSERT_TRUE(tty.wait_for(" ENTER OUTPUT FILE NAME:"));
  tty.end_of_input();
  EXPECT_EQ(tty.wait_exit(), 0);
  EXPECT_TRUE(ends_with(tty.screen(), " ENTER OUTPUT FILE NAME:\r\n")) << tty.screen();
}

TEST(Console, OverwriteQuestionOnTheTerminal) {
  struct Case {
    const char* answer;
    // An empty line takes the default, N, and a full "yes" counts as agreement, as the single "y"
    // does without a terminal.
    bool replaced;
  } cases[] = {{"N\n", false}, {"\n", false}, {"yes\n", true}};
  for (const Case& c : cases) {
    // A fresh folder for each answer keeps a report replaced in one pass from reaching the next.
    ScratchDir dir;
    dir.write("a.cards", failing_problem);
    dir.write("a.rpt", "old");
    TerminalSession tty(dir);
    ASSERT_TRUE(tty.wait_for("NAME:"));
    tty.type("a.cards\n");
    // The longer text is needed here, because the first prompt also ends in "NAME:".
    ASSERT_TRUE(tty.wait_for("OUTPUT FILE NAME:"));
    tty.type("a.rpt\n");
    ASSERT_TRUE(tty.wait_for("(Y/N) "));
    tty.type(c.answer);
    EXPECT_EQ(tty.wait_exit(), 0);
    EXPECT_EQ(dir.read("a.rpt") != "old", c.replaced) << c.answer;
    // The exit notice and the replaced report exclude each other: the notice must appear exactly
    // when the old report is kept.
    EXPECT_EQ(tty.screen().find("EXITING PROGRAM") == std::string::npos, c.replaced) << c.answer;
  }
}

TEST(Console, SameFileRefusedOnTheTerminal) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  TerminalSession tty(dir);
  ASSERT_TRUE(tty.wait_for("NAME:"));
  tty.type("a.cards\n");
  ASSERT_TRUE(tty.wait_for("OUTPUT FILE NAME:"));
  tty.type("a.cards\n");
  EXPECT_EQ(tty.wait_exit(), 2);
  // Only a fragment is searched for, as the screen also holds the prompts and the diagnostic's
  // line end is changed by the terminal.
  EXPECT_NE(tty.screen().find("is the card file itself"), std::string::npos);
  EXPECT_EQ(dir.read("a.cards"), failing_problem);
}

}  // namespace
}  // namespace deckgeom::testing
