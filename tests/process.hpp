// Running the built deckgeom binary in tests: in a scratch directory, with
// given arguments and standard input, without a controlling terminal (as in
// CI and in scripts), or on a pseudo-terminal as a user at the console.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace deckgeom::testing {

// The example decks shipped in examples/, and their file names (*.cards), sorted.
const std::filesystem::path& examples_dir();
std::vector<std::string> example_decks();

// A whole file's bytes.
std::string read_file(const std::filesystem::path& path);

// A report with the run stamp of every page header replaced: the date
// (DD-MMM-YY) that opens the department line and the time (HH:MM:SS) that
// opens the division line, the only bytes that change from run to run.
std::string mask_run_stamp(std::string report);

struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
};

struct ProcessResult {
  int status = -1;  // exit status, or -1 when killed
  std::string out;
  std::string err;
  long peak_rss_kb = 0;  // largest resident set, when measured
};

// Runs the binary in `dir` with `args` and `input` on standard input, in a new
// session (no controlling terminal).
ProcessResult run_deckgeom(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& input = "");

// The same, run under peak-rss so that peak_rss_kb is the program's own peak
// memory, not this test process's pages carried over by fork.
ProcessResult run_deckgeom_measured(const ScratchDir& dir, const std::vector<std::string>& args,
                                    const std::string& input = "");

// A deckgeom process on a pseudo-terminal: what it writes to the terminal is
// collected, and lines are typed as at the console.
class TerminalSession {
 public:
  // Runs the binary in `dir` with `args` (none: the name dialogue).
  explicit TerminalSession(const ScratchDir& dir, const std::vector<std::string>& args = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Waits (up to a few seconds) until the screen output contains `text`.
  bool wait_for(const std::string& text);
  void type(const std::string& text);
  void end_of_input();  // Ctrl-D at the start of a line
  int wait_exit();      // exit status, collecting the remaining output
  const std::string& screen() const { return screen_; }

 private:
  void pump(int timeout_ms);
  int master_ = -1;
  int pid_ = -1;
  std::string screen_;
};

}  // namespace deckgeom::testing
