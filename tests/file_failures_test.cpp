// End-to-end runs against files that fail: a card file that cannot be read, a
// report that cannot be created or written, decks that are not decks at all,
// and decks far larger than usual. Each failure must end with a clear
// diagnostic and a non-zero status, never a crash and never a report that
// silently lacks its end; memory must not grow with the deck.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
      << "small " << small.peak_rss_kb << " KB, large " << large.peak_rss_kb << " KB, report " << report_size << " bytes";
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
    return std::vector<std::string>{"--csv",     name + ".csv",   "--pnezd", name + ".txt", "--landxml",
                                    name + ".xml", "--dxf",       name + ".dxf", "--svg",   name + "-svg",
                                    "--html",      name + ".html",  name + ".cards", name + ".rpt"};
  };
  ProcessResult small = run_deckgeom_measured(dir, outputs("small"));
  ProcessResult large = run_deckgeom_measured(dir, outputs("large"));
  ASSERT_EQ(small.status, 0) << small.err;
  ASSERT_EQ(large.status, 0) << large.err;
  ASSERT_GT(std::filesystem::file_size(dir.file("large.dxf")), 9 * std::filesystem::file_size(dir.file("small.dxf")));
  // Each output streams problem by problem: what grows is a name per span
  // and drawing, a few kilobytes, not the points or the text.
  EXPECT_LE(large.peak_rss_kb, small.peak_rss_kb + 512)
      << "small " << small.peak_rss_kb << " KB, large " << large.peak_rss_kb << " KB";
#endif
}

}  // namespace
}  // namespace deckgeom::testing
