// End-to-end runs of the program as a Unix tool: "-" for standard input and
// output, a fixed SOURCE_DATE_EPOCH making two runs give identical files,
// the progress line only on a terminal, and a missing card file explained.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

// Runs the program in scratch directories, mostly on one sample deck held in memory, and checks
// its exit status, its two output streams and the files left behind. The deck goes in as
// deck.cards or as standard input, so both routes can be held against the same masked report from
// sample_report. For the fixed-clock test, run_files takes the outputs named in every_output into
// memory between two runs in one directory. SOURCE_DATE_EPOCH belongs to the whole test process,
// so a test that depends on it sets or clears it itself.
const std::string sample = read_file(examples_dir() / "sample.cards");

// The report of the sample deck run from its file, stamps masked.
std::string sample_report() {
  ScratchDir dir;
  dir.write("deck.cards", sample);
  const ProcessResult r = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
  // EXPECT, since a fatal ASSERT can only leave a function that returns void.
  EXPECT_EQ(r.status, 0) << r.err;
  return mask_run_stamp(dir.read("deck.rpt"));
}

TEST(StandardStreams, DashReadsTheCardsAndWritesTheReportAsAFileWould) {
  const std::string expected = sample_report();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool report_on_output;  // else in r.rpt
  };
  const Case cases[] = {
      {"cards on standard input", {"-", "r.rpt"}, false},
      {"report on standard output", {"deck.cards", "-"}, true},
      {"both", {"-", "-"}, true},
      {"an existing report replaced with --yes", {"--yes", "-", "old.rpt"}, false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("deck.cards", sample);
    // Present in every case, but only the --yes case names it as its report.
    dir.write("old.rpt", "old");
    // The deck is on standard input in every case, even where the arguments name deck.cards.
    const ProcessResult r = run_deckgeom(dir, c.args, sample);
    EXPECT_EQ(r.status, 0) << c.name << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    // With "-" as the last argument this gives r.rpt, the file that must then not appear.
    const std::string report_file = c.args.back() == "old.rpt" ? "old.rpt" : "r.rpt";
    EXPECT_EQ(mask_run_stamp(c.report_on_output ? r.out : dir.read(report_file)), expected) << c.name;
    if (c.report_on_output) {
      EXPECT_FALSE(dir.exists(report_file)) << c.name;
    }
    EXPECT_FALSE(dir.exists("-")) << c.name;  // no file named "-" is created
  }
}

TEST(StandardStreams, TheCardsOnStandardInputCannotAlsoAnswerTheQuestion) {
  ScratchDir dir;
  dir.write("old.rpt", "precious");
  // The Y after the last card is what a prompt reading standard input might take as consent;
  // old.rpt must survive it.
  const ProcessResult r = run_deckgeom(dir, {"-", "old.rpt"}, sample + "Y\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "deckgeom: the report file old.rpt already exists, and the cards come from standard input, which cannot "
            "also answer whether to replace it; give --yes to replace it\n");
  EXPECT_EQ(r.out, "");  // the question is not asked
  EXPECT_EQ(dir.read("old.rpt"), "precious");
}

TEST(StandardStreams, DiagnosticsNameStandardInput) {
  ScratchDir dir;
  const ProcessResult r = run_deckgeom(dir, {"-", "r.rpt"}, "*B020001\n1    1.5A\n");
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.err,
            "deckgeom: error 64: input conversion error, unit 5, file standard input\n"
            "-:2:2: error 64: columns 2-11 (BACK STA. of a location card) hold \"    1.5A\", which is not a number\n");
}

TEST(StandardStreams, NoOutputBesideTheReportGoesToStandardOutput) {
  ScratchDir dir;
  dir.write("deck.cards", sample);
  const ProcessResult r = run_deckgeom(dir, {"--csv", "-", "deck.cards", "r.rpt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "deckgeom: the --csv file - would be standard output, which only the report is written to; name another "
            "file\n");
  EXPECT_EQ(r.out, "");
  // Refused before the report is created, so the next run in this directory finds no r.rpt to
  // replace.
  EXPECT_FALSE(dir.exists("r.rpt"));
  // "./-" is a file called "-".
  const ProcessResult file = run_deckgeom(dir, {"--csv", "./-", "deck.cards", "r.rpt"});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_TRUE(dir.exists("-"));
}

// Every file a run with every output writes, by name (drawings as "svg/NAME").
std::map<std::string, std::string> run_files(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const char* name : {"r.rpt", "r.csv", "r.txt", "r.xml", "r.dxf", "r.html", "r.lst"}) {
    files[name] = dir.read(name);
  }
  // A directory is listed in no particular order; the map sorts the names, and the svg/ prefix
  // keeps drawings apart from the other outputs.
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("svg"))) {
    files["svg/" + entry.path().filename().string()] = read_file(entry.path());
  }
  return files;
}

// --yes is needed because the second run writes over the files of the first.
const std::vector<std::string> every_output = {"--yes",  "--csv",     "r.csv", "--pnezd",    "r.txt", "--landxml",
                                               "r.xml",  "--svg",     "svg",   "--dxf",      "r.dxf", "--html",
                                               "r.html", "--listing", "r.lst", "deck.cards", "r.rpt"};

TEST(SourceDateEpoch, TwoRunsGiveIdenticalFiles) {
  ScratchDir dir;
  dir.write("deck.cards", sample);
  // 1700000000 seconds after 1970-01-01 00:00:00 UTC is 2023-11-14 22:13:20.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  const ProcessResult first = run_deckgeom(dir, every_output);
  // Read now, because the second run writes to the same names.
  const std::map<std::string, std::string> before = run_files(dir);
  const ProcessResult second = run_deckgeom(dir, every_output);
  // Cleared before the assertions: a failing ASSERT leaves the test at once, and the variable
  // would stay set for later tests in this process.
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  const std::map<std::string, std::string> after = run_files(dir);
  EXPECT_GT(after.size(), 7u);  // drawings too
  // at() throws if the second run lacks a file, and comparing inside EXPECT_TRUE keeps whole files
  // out of the failure message.
  for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name;
  const std::string& report = after.at("r.rpt");
  // A newline and nine characters of date make the ten compared. Date and time are expected in
  // UTC, whatever the machine's time zone.
  EXPECT_EQ(report.substr(0, 10), "\n14-NOV-23");
  EXPECT_NE(report.find("\r\n22:13:20"), std::string::npos);
  EXPECT_NE(after.at("r.html").find("14-NOV-23 22:13:20"), std::string::npos);
  EXPECT_NE(after.at("r.xml").find("date=\"2023-11-14\" time=\"22:13:20\""), std::string::npos);
}

TEST(SourceDateEpoch, UnsetTheReportShowsTheClock) {
  ScratchDir dir;
  dir.write("deck.cards", sample);
  // The variable may also come from the environment the tests were started in.
  unsetenv("SOURCE_DATE_EPOCH");
  const ProcessResult r = run_deckgeom(dir, {"deck.cards", "r.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = dir.read("r.rpt");
  // This year's date, not the fixed moment; the rest as always.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The year stands at offsets 8 and 9, after the newline and "DD-MMM-". Adding 100 and dropping
  // the first digit keeps a leading zero: 2005 has tm_year 105, which gives 105 and then "05".
  EXPECT_EQ(report.substr(8, 2), std::to_string(local.tm_year % 100 + 100).substr(1)) << report.substr(0, 10);
  EXPECT_EQ(mask_run_stamp(report), sample_report());
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Progress, ShownOnATerminalUnlessQuietAndClearedAtTheEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool shown;
  };
  const Case cases[] = {
      {"a run with outputs", {"--csv", "r.csv", "deck.cards", "r.rpt"}, true},
      {"--quiet", {"--quiet", "--csv", "r.csv", "deck.cards", "r.rpt"}, false},
      {"the report itself on the terminal", {"deck.cards", "-"}, false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("deck.cards", sample);
    TerminalSession tty(dir, c.args);
    // The screen is complete only after wait_exit, which collects the remaining output.
    EXPECT_EQ(tty.wait_exit(), 0) << c.name;
    const std::string& screen = tty.screen();
    // The message shows only the first 200 characters, as the screen holds the whole report in the
    // last case.
    EXPECT_EQ(has(screen, "\rdeckgeom: "), c.shown) << c.name << screen.substr(0, 200);
    if (!c.shown) continue;
    // The sample's one problem and its two spans, what is finished, and the
    // line blanked at the end with the cursor at its start.
    EXPECT_TRUE(has(screen, "deckgeom: 1 problem, 2 spans")) << screen;
    EXPECT_TRUE(has(screen, "; finishing --csv r.csv")) << screen;
    EXPECT_TRUE(has(screen, "; putting the files in place")) << screen;
    // The search starts before the final carriage return to find the one ahead of it. In "\rabc\r
    // \r", of size 9, it finds index 4, and the first non-blank after that is index 8, the last
    // character.
    const std::size_t last = screen.rfind('\r', screen.size() - 2);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(screen.find_first_not_of(' ', last + 1), screen.size() - 1) << screen;
    EXPECT_EQ(screen.back(), '\r');
  }
}

TEST(Progress, NothingWithoutATerminal) {
  ScratchDir dir;
  dir.write("deck.cards", sample);
  // Has a --csv output like the run that shows progress on a terminal; here both streams are
  // captured and must stay empty.
  const ProcessResult r = run_deckgeom(dir, {"--csv", "r.csv", "--dxf", "r.dxf", "deck.cards", "r.rpt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace deckgeom::testing
