#include "driver/interruption.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "driver/staged_file.hpp"
#include "tests/process.hpp"

namespace deckgeom {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// A run in miniature: the old report "a.rpt" is being replaced and the new
// output "b.csv" written when the interruption comes.
struct InterruptCase {
  const char* name;
  std::function<void(const ScratchDir&)> run;  // in a child process, handlers installed
  int status;
  const char* line;              // standard error, whole
  std::optional<std::string> a;  // what a.rpt holds afterwards
  std::optional<std::string> b;  // what b.csv holds afterwards (none: absent)
};
// Cases are shown by name.
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class Interruption : public ::testing::TestWithParam<InterruptCase> {};

std::vector<std::string> temporaries(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST_P(Interruption, LeavesEveryOldFileAsItWasAndNoTemporary) {
  const InterruptCase& c = GetParam();
  ScratchDir dir;
  dir.write("a.rpt", "old");
  EXPECT_EXIT(
      {
        install_interruption_handlers();
        c.run(dir);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(c.status), std::string("^") + c.line + "$");
  EXPECT_EQ(dir.read("a.rpt"), c.a);
  EXPECT_EQ(dir.exists("b.csv") ? std::optional<std::string>(dir.read("b.csv")) : std::nullopt, c.b);
  EXPECT_TRUE(temporaries(dir).empty());
}

// Both files are written in part; the interruption comes at byte 150 of 200.
std::function<void(const ScratchDir&)> mid_write(int signal) {
  return [signal](const ScratchDir& dir) {
    StagedFile a(dir.file("a.rpt"), "report file");
    StagedFile b(dir.file("b.csv"), "output file");
    arm_interruption(signal, 150);
    a.write(std::string(100, 'a'));
    b.write(std::string(100, 'b'));
    a.commit();
    b.commit();
  };
}

void sent_from_outside(const ScratchDir& dir) {
  StagedFile a(dir.file("a.rpt"), "report file");
  StagedFile b(dir.file("b.csv"), "output file");
  a.write("new");
  ::kill(::getpid(), SIGTERM);
  b.write("new");
}

void after_one_rename(const ScratchDir& dir) {
  StagedFile a(dir.file("a.rpt"), "report file");
  StagedFile b(dir.file("b.csv"), "output file");
  a.write("new");
  a.commit();
  arm_interruption(SIGINT, 0);
  b.write("new");
}

void held_through_the_renames(const ScratchDir& dir) {
  StagedFile a(dir.file("a.rpt"), "report file");
  StagedFile b(dir.file("b.csv"), "output file");
  a.write("new");
  b.write("new");
  DeferInterruption hold;
  ::kill(::getpid(), SIGINT);
  a.commit();
  b.commit();
}

// Hundreds of drawings waiting for the end of the run, the old report
// among them.
void many_waiting(const ScratchDir& dir) {
  std::vector<std::unique_ptr<StagedFile>> files;
  for (int k = 0; k < 500; ++k) {
    files.push_back(std::make_unique<StagedFile>(dir.file(k == 0 ? "a.rpt" : "d" + std::to_string(k)), "output file"));
    files.back()->write("drawing");
    files.back()->finish_writing();
  }
  ::kill(::getpid(), SIGTERM);
}

// The progress line of a run at a terminal is showing, without its line end.
void with_progress_line(const ScratchDir& dir) {
  StagedFile a(dir.file("a.rpt"), "report file");
  a.write("new");
  note_progress_line(true);
  ::kill(::getpid(), SIGINT);
}

void ignored_at_start(const ScratchDir& dir) {
  // As under nohup: the signal was ignored before the handlers were installed.
  ::signal(SIGHUP, SIG_IGN);
  install_interruption_handlers();
  StagedFile a(dir.file("a.rpt"), "report file");
  a.write("new");
  ::kill(::getpid(), SIGHUP);
  a.commit();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Interruption,
    ::testing::Values(
        InterruptCase{"CtrlCMidWrite", mid_write(SIGINT), 130, interrupted_unchanged_line, "old", std::nullopt},
        InterruptCase{"TerminatedMidWrite", mid_write(SIGTERM), 143, interrupted_unchanged_line, "old", std::nullopt},
        InterruptCase{"HangUpMidWrite", mid_write(SIGHUP), 129, interrupted_unchanged_line, "old", std::nullopt},
        InterruptCase{"SignalSentFromOutside", sent_from_outside, 143, interrupted_unchanged_line, "old", std::nullopt},
        InterruptCase{"AfterOneFileWasRenamed", after_one_rename, 130, interrupted_after_rename_line, "new",
                      std::nullopt},
        InterruptCase{"HeldThroughTheRenames", held_through_the_renames, 130, interrupted_after_rename_line, "new",
                      "new"},
        InterruptCase{"HundredsOfFilesWaiting", many_waiting, 143, interrupted_unchanged_line, "old", std::nullopt},
        InterruptCase{"TheProgressLineIsEndedFirst", with_progress_line, 130,
                      "\ndeckgeom: interrupted: no file was changed\n", "old", std::nullopt},
        InterruptCase{"IgnoredSignalStaysIgnored", ignored_at_start, 0, "", "new", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deckgeom
