// End-to-end runs that must lose nothing: a file the run may not write (the
// deck under another name, the report as a drawing, two names of one file, a
// file that holds a card deck) is refused before anything is replaced; a run
// that is interrupted or hits a write error leaves every old file exactly as
// it was and no temporary behind; two runs on one report leave one whole
// report.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

namespace fs = std::filesystem;

const std::string kDeck = "three-span-curve.cards";  // problem 0201, three spans

std::string deck_text() { return read_file(examples_dir() / kDeck); }

// Every file in the folder (and its subfolders) with its bytes.
std::map<std::string, std::string> files_in(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir.path).string()] = read_file(entry.path());
  }
  return files;
}

// The names of the files that differ between two listings (or are in one
// only), for a short failure message.
std::string changed(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string names;
  for (const auto& [name, bytes] : before) {
    const auto it = after.find(name);
    if (it == after.end() || it->second != bytes) names += " " + name;
  }
  for (const auto& [name, bytes] : after) {
    if (before.count(name) == 0) names += " +" + name;
  }
  return names;
}

// The names of temporaries a run left behind.
std::vector<std::string> temporaries_in(const ScratchDir& dir) {
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) left.push_back(entry.path().string());
  }
  return left;
}

struct RefusalCase {
  std::string name;
  std::vector<std::string> setup_links;  // "link -> target" pairs made first
  std::vector<std::string> args;
  std::string message;  // the line on standard error
};

TEST(NothingLost, FilesThatAreOneFileAreRefusedBeforeAnythingIsWritten) {
  const RefusalCase cases[] = {
      {"DrawingOverTheDeck",
       {},
       {"--yes", "--svg", "s", "s/0201-span-01.svg", "r.rpt"},
       "deckgeom: the output file s/0201-span-01.svg is the card file s/0201-span-01.svg; name another file\n"},
      {"DrawingOverTheReport",
       {},
       {"--yes", "--svg", "s", "deck.cards", "s/0201-span-01.svg"},
       "deckgeom: the output file s/0201-span-01.svg is the report file s/0201-span-01.svg; name another file\n"},
      {"DotSlashSpellingOfTheReport",
       {},
       {"--csv", "./r.rpt", "deck.cards", "r.rpt"},
       "deckgeom: the --csv file ./r.rpt is the report file; name another file\n"},
      {"DanglingLinkToTheReport",
       {"link.csv -> r.rpt"},
       {"--csv", "link.csv", "deck.cards", "r.rpt"},
       "deckgeom: the --csv file link.csv is the report file; name another file\n"},
      {"TwoOutputsOnOneNewFile",
       {},
       {"--csv", "a.out", "--pnezd", "./a.out", "deck.cards", "r.rpt"},
       "deckgeom: --csv and --pnezd both name ./a.out; name another file\n"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("deck.cards", deck_text());
    fs::create_directory(dir.file("s"));
    if (c.name == "DrawingOverTheDeck") dir.write("s/0201-span-01.svg", deck_text());
    for (const std::string& link : c.setup_links) {
      const std::size_t arrow = link.find(" -> ");
      fs::create_symlink(link.substr(arrow + 4), dir.file(link.substr(0, arrow)));
    }
    const auto before = files_in(dir);
    const ProcessResult r = run_deckgeom(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(changed(before, files_in(dir)), "");
    EXPECT_TRUE(temporaries_in(dir).empty());
  }
}

TEST(NothingLost, AFileThatReadsAsACardDeckIsNeverReplaced) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      // The names swapped: the report of an earlier run given as the deck,
      // the deck as the report.
      {"SwappedNamesWithYes",
       {"--yes", "old.rpt", "deck.cards"},
       "",
       "deckgeom: the report file deck.cards reads as a card deck (its first card is a title card); remove it first "
       "if it is to be replaced\n"},
      {"SwappedNamesAnsweredYes",
       {"old.rpt", "deck.cards"},
       "y\n",
       "deckgeom: the report file deck.cards reads as a card deck (its first card is a title card); remove it first "
       "if it is to be replaced\n"},
      {"AnOutputNamedLikeAnotherDeck",
       {"--yes", "--csv", "other.cards", "deck.cards", "r.rpt"},
       "",
       "deckgeom: the --csv file other.cards reads as a card deck (its first card is a title card); remove it first "
       "if it is to be replaced\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("deck.cards", deck_text());
    dir.write("other.cards", deck_text());
    dir.write("old.rpt", "an old report\n");
    const auto before = files_in(dir);
    const ProcessResult r = run_deckgeom(dir, c.args, c.input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(changed(before, files_in(dir)), "");
  }
}

TEST(NothingLost, TheQuestionNamesTheFileItWouldReplace) {
  ScratchDir dir;
  dir.write("deck.cards", deck_text());
  dir.write("r.rpt", "an old report\n");
  const ProcessResult r = run_deckgeom(dir, {"deck.cards", "r.rpt"}, "n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "deckgeom: the report file r.rpt already exists\n");
  EXPECT_EQ(dir.read("r.rpt"), "an old report\n");
}

// A deck large enough that a run with every output takes a while: the
// generated deck of the throughput benchmark.
std::string large_deck() {
  static const std::string text = [] {
    const std::string out = fs::temp_directory_path() / ("deckgeom-large-" + std::to_string(::getpid()) + ".cards");
    const std::string command = "python3 '" + std::string(DECKGEOM_SOURCE_DIR) +
                                "/tools/gendeck.py' --seed 5 --problems 120 --out '" + out + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return std::string();
    std::string bytes = read_file(out);
    fs::remove(out);
    return bytes;
  }();
  return text;
}

const std::vector<std::string> kEveryOutput = {"--yes",  "--csv",     "r.csv", "--pnezd",    "r.pnezd", "--landxml",
                                               "r.xml",  "--svg",     "svg",   "--dxf",      "r.dxf",   "--html",
                                               "r.html", "--listing", "r.lst", "deck.cards", "r.rpt"};

// The files of an earlier run, which an interrupted or failed run must leave.
void write_old_files(const ScratchDir& dir) {
  for (const char* name : {"r.rpt", "r.csv", "r.pnezd", "r.xml", "r.dxf", "r.html", "r.lst"}) {
    dir.write(name, std::string("old ") + name + "\n");
  }
  fs::create_directory(dir.file("svg"));
  dir.write("svg/0001-span-01.svg", "old drawing\n");
}

// In a child process: into `dir`, standard input from /dev/null, standard
// output to /dev/null, standard error to `err_file`, a session of its own.
void child_streams(const ScratchDir& dir, const std::string& err_file) {
  if (::chdir(dir.path.c_str()) != 0) ::_exit(126);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open("/dev/null", O_WRONLY);
  const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::setsid();
}

// Starts deckgeom in `dir` with its standard streams on files there.
pid_t start_deckgeom(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& err_file) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    child_streams(dir, err_file);
    std::vector<char*> argv;
    std::string binary = DECKGEOM_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

int wait_status(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a shell command in `dir`; its status and standard error.
ProcessResult run_shell(const ScratchDir& dir, const std::string& command) {
  const std::string err_file = dir.path + ".err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    child_streams(dir, err_file);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ProcessResult r;
  r.status = wait_status(pid);
  r.err = read_file(err_file);
  fs::remove(err_file);
  return r;
}

TEST(NothingLost, AnInterruptedRunLeavesEveryOldFileAsItWas) {
  ASSERT_FALSE(large_deck().empty());
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    ScratchDir dir;
    dir.write("deck.cards", large_deck());
    write_old_files(dir);
    const auto before = files_in(dir);
    const std::string err_file = dir.file("../err-" + std::to_string(c.signal) + ".txt");
    const pid_t pid = start_deckgeom(dir, kEveryOutput, err_file);
    // Wait until the run is well under way: its staged report has grown.
    bool writing = false;
    for (int i = 0; i < 2000 && !writing; ++i) {
      for (const auto& entry : fs::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".r.rpt.tmp-", 0) == 0 && entry.is_regular_file() && entry.file_size() > 100000) writing = true;
      }
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(writing) << "the run ended before it could be interrupted";
    ::kill(pid, c.signal);
    EXPECT_EQ(wait_status(pid), c.status);
    EXPECT_EQ(read_file(err_file), "deckgeom: interrupted: no file was changed\n");
    fs::remove(err_file);
    EXPECT_EQ(changed(before, files_in(dir)), "");
    EXPECT_TRUE(temporaries_in(dir).empty());
  }
}

TEST(NothingLost, AWriteErrorLeavesEveryOldFileAsItWas) {
  // Files may grow to 64 KiB only, and the signal a larger write would
  // raise is ignored, so the first file to outgrow it fails as on a full
  // disk, with each output in turn beside the report (and the report alone).
  const std::vector<std::string> outputs[] = {
      {"--csv", "r.csv"}, {"--pnezd", "r.pnezd"}, {"--landxml", "r.xml"}, {"--svg", "svg"},
      {"--dxf", "r.dxf"}, {"--html", "r.html"},   {"--listing", "r.lst"}, {},
  };
  for (const auto& output : outputs) {
    SCOPED_TRACE(output.empty() ? "the report" : output.front());
    ScratchDir dir;
    dir.write("deck.cards", large_deck());
    write_old_files(dir);
    const auto before = files_in(dir);
    std::string command = "trap '' XFSZ; ulimit -f 128; exec '" + std::string(DECKGEOM_BINARY) + "' --yes";
    for (const std::string& a : output) command += " " + a;
    command += " deck.cards r.rpt";
    const ProcessResult r = run_shell(dir, command);
    EXPECT_EQ(r.status, 74);
    EXPECT_NE(r.err.find("deckgeom: error 74: cannot write "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(changed(before, files_in(dir)), "");
    EXPECT_TRUE(temporaries_in(dir).empty());
  }
}

TEST(NothingLost, TwoRunsOnOneReportLeaveOneWholeReport) {
  ScratchDir dir;
  dir.write("deck.cards", large_deck());
  dir.write("small.cards", deck_text());
  ASSERT_EQ(run_deckgeom(dir, {"--yes", "deck.cards", "large.rpt"}).status, 0);
  ASSERT_EQ(run_deckgeom(dir, {"--yes", "small.cards", "small.rpt"}).status, 0);
  const pid_t a = start_deckgeom(dir, {"--yes", "deck.cards", "r.rpt"}, dir.file("../err-a.txt"));
  const pid_t b = start_deckgeom(dir, {"--yes", "small.cards", "r.rpt"}, dir.file("../err-b.txt"));
  EXPECT_EQ(wait_status(a), 0);
  EXPECT_EQ(wait_status(b), 0);
  fs::remove(dir.file("../err-a.txt"));
  fs::remove(dir.file("../err-b.txt"));
  const std::string report = mask_run_stamp(dir.read("r.rpt"));
  EXPECT_TRUE(report == mask_run_stamp(dir.read("large.rpt")) || report == mask_run_stamp(dir.read("small.rpt")));
  EXPECT_TRUE(temporaries_in(dir).empty());
}

TEST(NothingLost, ControlBytesOfCardTextAreShownAsQuestionMarks) {
  // A form feed and an escape in the title, a carriage return in a line's
  // remarks, a bell in a bent's: the report and the CSV show "?" for each.
  std::string deck = deck_text();
  const std::size_t title = deck.find("SR 47");
  deck[title + 2] = '\f';
  deck[title + 5] = '\x1b';
  const std::size_t remark = deck.find("FACE OF RAIL RT");
  deck[remark + 4] = '\r';
  const std::size_t bent = deck.find("ABUT 1 BRG");
  deck[bent + 4] = '\x07';
  ScratchDir dir;
  dir.write("deck.cards", deck);
  const ProcessResult r = run_deckgeom(dir, {"--csv", "r.csv", "deck.cards", "r.rpt"});
  EXPECT_EQ(r.status, 0);
  const std::string report = dir.read("r.rpt");
  EXPECT_NE(report.find("SR?47?OVER CEDAR RIVER"), std::string::npos);
  EXPECT_NE(report.find("FACE?OF RAIL RT"), std::string::npos);
  EXPECT_EQ(report.find('\x1b'), std::string::npos);
  const std::string csv = dir.read("r.csv");
  EXPECT_NE(csv.find("ABUT?1 BRG"), std::string::npos);
  EXPECT_EQ(csv.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace deckgeom::testing
