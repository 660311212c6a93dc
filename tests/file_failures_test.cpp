// End-to-end runs against files that fail: a card file that cannot be read, a
// report that cannot be created or written, decks that are not decks at all,
// and decks far larger than usual. Each failure must end with a clear
// diagnostic and a non-zero status, never a crash and never a report that
// silently lacks its end; memory must not grow with the deck.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

const std::string failing_problem = "*B030001BAD CODE\n9\n";

TEST(FileFailures, CardFileThatIsADirectory) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("deck.cards"));
  ProcessResult r = run_deckgeom(dir, {"deck.cards", "a.rpt"});
  EXPECT_EQ(r.status, 74);
  EXPECT_EQ(r.err, "deckgeom: error 74: cannot open card file deck.cards: Is a directory\n");
  EXPECT_FALSE(dir.exists("a.rpt"));
}

TEST(FileFailures, CardFileWithoutReadPermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
  ScratchDir dir;
  dir.write("locked.cards", failing_problem);
  ::chmod(dir.file("locked.cards").c_str(), 0);
  ProcessResult locked = run_deckgeom(dir, {"locked.cards", "b.rpt"});
  EXPECT_EQ(locked.status, 74);
  EXPECT_EQ(locked.err, "deckgeom: error 74: cannot open card file locked.cards: Permission denied\n");
  EXPECT_FALSE(dir.exists("b.rpt"));
}

TEST(FileFailures, ReportThatCannotBeCreatedOrWritten) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  std::filesystem::create_directory(dir.file("reports"));
  struct Case {
    std::string report;
    std::string answer;  // to the overwrite question, when the name exists
    std::string diagnostic;
  };
  const std::vector<Case> cases = {
      {"missing/a.rpt", "", "cannot create report file missing/a.rpt: No such file or directory"},
      {"reports", "Y\n", "cannot create report file reports: Is a directory"},
      // A full disk: the error comes at the first write of the buffered
      // report, and is told once, not again when the report is closed.
      {"/dev/full", "Y\n", "cannot write report file /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    ProcessResult r = run_deckgeom(dir, {"a.cards", c.report}, c.answer);
    EXPECT_EQ(r.status, 74) << c.report;
    EXPECT_EQ(r.err, "deckgeom: error 74: " + c.diagnostic + "\n") << c.report;
  }
}

// Every output is checked before the report is created or the overwrite
// question asked: an output that cannot be written stops the run with status
// 74 and leaves neither a new report nor a changed old one.
struct UnwritableOutput {
  std::string option, path, diagnostic;
  bool needs_permissions = false;  // root writes anywhere: such a case only runs as another user
};

const std::vector<UnwritableOutput> unwritable_outputs = {
    {"--csv", "missing/a.csv", "cannot create output file missing/a.csv: No such file or directory"},
    {"--pnezd", "folder", "cannot create output file folder: Is a directory"},
    {"--landxml", "plain.txt/a.xml", "cannot create output file plain.txt/a.xml: Not a directory"},
    {"--listing", "missing/listing.txt", "cannot create output file missing/listing.txt: No such file or directory"},
    {"--svg", "plain.txt", "cannot create output folder plain.txt: Not a directory"},
    {"--svg", "missing/drawings", "cannot create output folder missing/drawings: No such file or directory"},
    {"--csv", "locked/a.csv", "cannot create output file locked/a.csv: Permission denied", true},
    {"--pnezd", "read-only.txt", "cannot create output file read-only.txt: Permission denied", true},
    {"--svg", "locked/drawings", "cannot create output folder locked/drawings: Permission denied", true},
    {"--svg", "locked", "cannot create output folder locked: Permission denied", true},
};

void expect_stopped_before_the_report(bool permission_cases) {
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  dir.write("plain.txt", "plain");
  dir.write("read-only.txt", "kept");
  ::chmod(dir.file("read-only.txt").c_str(), 0444);
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_directory(dir.file("locked"));
  ::chmod(dir.file("locked").c_str(), 0555);
  for (const UnwritableOutput& c : unwritable_outputs) {
    if (c.needs_permissions != permission_cases) continue;
    SCOPED_TRACE(c.option + " " + c.path);
    // A new report is not created.
    ProcessResult fresh = run_deckgeom(dir, {c.option, c.path, "a.cards", "new.rpt"});
    EXPECT_EQ(fresh.status, 74);
    EXPECT_EQ(fresh.err, "deckgeom: error 74: " + c.diagnostic + "\n");
    EXPECT_EQ(fresh.out, "");
    EXPECT_FALSE(dir.exists("new.rpt"));
    // An old report is neither asked about nor touched, with or without --yes.
    for (const bool yes : {false, true}) {
      dir.write("old.rpt", "precious");
      std::vector<std::string> args{c.option, c.path, "a.cards", "old.rpt"};
      if (yes) args.insert(args.begin(), "--yes");
      ProcessResult old = run_deckgeom(dir, args, "Y\n");
      EXPECT_EQ(old.status, 74);
      EXPECT_EQ(old.err, "deckgeom: error 74: " + c.diagnostic + "\n");
      EXPECT_EQ(old.out, "");
      EXPECT_EQ(dir.read("old.rpt"), "precious");
    }
  }
  EXPECT_EQ(dir.read("read-only.txt"), "kept");
  ::chmod(dir.file("locked").c_str(), 0755);
}

TEST(FileFailures, OutputThatCannotBeWrittenStopsTheRunBeforeTheReport) { expect_stopped_before_the_report(false); }

TEST(FileFailures, OutputWithoutWritePermissionStopsTheRunBeforeTheReport) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  expect_stopped_before_the_report(true);
}

// An output named like the card file, the report or another output would
// destroy it or be lost: refused with status 2 before anything is written.
TEST(FileFailures, OutputThatWouldOverwriteAnotherFileIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string diagnostic;
  };
  const std::vector<Case> cases = {
      {{"--csv", "a.cards", "a.cards", "a.rpt"}, "the --csv file a.cards is the card file itself"},
      {{"--pnezd", "./a.cards", "a.cards", "a.rpt"}, "the --pnezd file ./a.cards is the card file itself"},
      {{"--landxml", "a.rpt", "a.cards", "a.rpt"}, "the --landxml file a.rpt is the report file"},
      {{"--csv", "p.txt", "--pnezd", "p.txt", "a.cards", "a.rpt"}, "--csv and --pnezd both name p.txt"},
  };
  ScratchDir dir;
  dir.write("a.cards", failing_problem);
  for (const Case& c : cases) {
    ProcessResult r = run_deckgeom(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.diagnostic;
    EXPECT_EQ(r.err, "deckgeom: " + c.diagnostic + "; name another file\n");
    EXPECT_EQ(dir.read("a.cards"), failing_problem);
    EXPECT_FALSE(dir.exists("a.rpt"));
    EXPECT_FALSE(dir.exists("p.txt"));
  }
}

// Drawings are drawn and written on threads of their own while the run goes
// on; a drawing that cannot be written still stops the run with status 74,
// told once.
TEST(FileFailures, DrawingThatCannotBeWrittenStopsTheRunOnce) {
  ScratchDir dir;
  dir.write("a.cards", read_file(examples_dir() / "three-span-curve.cards"));
  // A folder stands where the first span's drawing would go.
  std::filesystem::create_directories(dir.file("drawings/0201-span-01.svg"));
  struct Case {
    std::vector<std::string> args;
    std::string diagnostic;
  };
  const std::vector<Case> cases = {
      {{"--svg", "drawings"}, "cannot create output file drawings/0201-span-01.svg: Is a directory"},
      {{"--dxf", "/dev/full"}, "cannot write output file /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--yes");
    args.insert(args.end(), {"a.cards", "a.rpt"});
    const ProcessResult r = run_deckgeom(dir, args);
    EXPECT_EQ(r.status, 74);
    EXPECT_EQ(r.err, "deckgeom: error 74: " + c.diagnostic + "\n");
  }
}

TEST(FileFailures, ExistingReportKeptWhenTheRunStopsBeforeItsFirstLine) {
  ScratchDir dir;
  dir.write("empty.cards", "");
  dir.write("a.rpt", "precious");
  ProcessResult r = run_deckgeom(dir, {"empty.cards", "a.rpt"}, "Y\n");
  EXPECT_EQ(r.status, 24);
  EXPECT_EQ(dir.read("a.rpt"), "precious");
  ProcessResult missing = run_deckgeom(dir, {"none.cards", "a.rpt"}, "Y\n");
  EXPECT_EQ(missing.status, 29);
  EXPECT_EQ(dir.read("a.rpt"), "precious");
}

TEST(HostileDecks, BytesThatAreNoDeck) {
  ScratchDir dir;
  // A title card that runs on for 8 MB without a line end: read as a title
  // card (its first 80 columns), then the deck ends where the alignment
  // begins.
  std::string runaway = "*B020001RUNAWAY";
  runaway.resize(8u << 20, 'z');
  dir.write("runaway.cards", runaway);
  ProcessResult r = run_deckgeom_measured(dir, {"runaway.cards", "runaway.rpt"});
  EXPECT_EQ(r.status, 24);
  const std::string report = dir.read("runaway.rpt");
  EXPECT_NE(report.find("RUNAWAYzzzz"), std::string::npos);
  EXPECT_LT(report.size(), 2000u);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's own memory would hide it
  EXPECT_LT(r.peak_rss_kb, 6 * 1024) << "the runaway card was held in memory";
#endif

  // NUL bytes and bytes above 127 in a card: text fields take them as they
  // are; a number field holding them is a conversion error.
  dir.write("nul.cards", std::string("*B020001NUL \0 TITLE\n1 \0 \xff 1000.00\n", 35));
  ProcessResult nul = run_deckgeom(dir, {"nul.cards", "nul.rpt"});
  EXPECT_EQ(nul.status, 64);
  EXPECT_EQ(nul.err, "deckgeom: error 64: input conversion error, unit 5, file " + dir.file("nul.cards") +
                         "\nnul.cards:2:2: error 64: columns 2-11 (BACK STA. of a location card) hold \" ? ? 1000.\", "
                         "which is not a number\n");
}

// The problems of every example deck, without their closing "9" cards,
// `copies` times over, then the "9" card.
[[maybe_unused]] std::string repeated_examples(int copies) {
  std::string problems;
  for (const auto& entry : std::filesystem::directory_iterator(examples_dir())) {
    if (entry.path().extension() != ".cards") continue;
    std::istringstream deck(read_file(entry.path()));
    for (std::string line; std::getline(deck, line);) {
      if (line.rfind('9', 0) != 0) problems += line + "\n";
    }
  }
  std::string deck;
  for (int k = 0; k < copies; ++k) deck += problems;
  return deck + "9\n";
}

TEST(Memory, PeakDoesNotGrowWithTheNumberOfProblems) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
#else
  ScratchDir dir;
  dir.write("small.cards", repeated_examples(10));
  dir.write("large.cards", repeated_examples(1000));
  ProcessResult small = run_deckgeom_measured(dir, {"small.cards", "small.rpt"});
  ProcessResult large = run_deckgeom_measured(dir, {"large.cards", "large.rpt"});
  ASSERT_EQ(small.status, 0);
  ASSERT_EQ(large.status, 0);
  const auto report_size = std::filesystem::file_size(dir.file("large.rpt"));
  ASSERT_GT(report_size, 90 * std::filesystem::file_size(dir.file("small.rpt")));
  // Page-sized noise only: a report kept in memory would add megabytes.
  EXPECT_LE(large.peak_rss_kb, small.peak_rss_kb + 512)
      << "small " << small.peak_rss_kb << " KB, large " << large.peak_rss_kb << " KB, report " << report_size
      << " bytes";
#endif
}

TEST(Memory, PeakDoesNotGrowWithTheNumberOfProblemsWithEveryOutput) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
#else
  ScratchDir dir;
  dir.write("small.cards", repeated_examples(10));
  dir.write("large.cards", repeated_examples(100));
  const auto outputs = [](const std::string& name) {
    return std::vector<std::string>{"--csv",       name + ".csv",  "--pnezd",       name + ".txt", "--landxml",
                                    name + ".xml", "--dxf",        name + ".dxf",   "--svg",       name + "-svg",
                                    "--html",      name + ".html", name + ".cards", name + ".rpt"};
  };
  ProcessResult small = run_deckgeom_measured(dir, outputs("small"));
  ProcessResult large = run_deckgeom_measured(dir, outputs("large"));
  ASSERT_EQ(small.status, 0) << small.err;
  ASSERT_EQ(large.status, 0) << large.err;
  ASSERT_GT(std::filesystem::file_size(dir.file("large.dxf")), 9 * std::filesystem::file_size(dir.file("small.dxf")));
  // Each output streams problem by problem: what grows is a name per span
  // and drawing (the drawing's block list, the page's contents, the names
  // of the plan files), about 2.5 KB per copy of the examples, 0.25 MB in
  // all, not the points or the text: 90 copies' points alone would be
  // some 10 MB. Each drawing also waits, written and closed, under its
  // temporary name until the run ends and puts every file in place: its
  // names and identity, under 3 KB a drawing. The rest of the allowance is
  // room for the noise of a second thread's heap.
  const auto drawings = [&](const std::string& folder) {
    return static_cast<long>(
        std::distance(std::filesystem::directory_iterator(dir.file(folder)), std::filesystem::directory_iterator()));
  };
  const long waiting_kb = 3 * (drawings("large-svg") - drawings("small-svg"));
  EXPECT_LE(large.peak_rss_kb, small.peak_rss_kb + 1024 + waiting_kb)
      << "small " << small.peak_rss_kb << " KB, large " << large.peak_rss_kb << " KB, " << waiting_kb
      << " KB for the drawings waiting";
#endif
}

}  // namespace
}  // namespace deckgeom::testing
