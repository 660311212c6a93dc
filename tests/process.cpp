/*
 * Runs the deckgeom binary as a child process for tests, in a scratch directory, and collects its
 * exit status and output. Batch runs feed standard input from a file and capture both output
 * streams in files, which are read back once the child has been reaped. Interactive runs put the
 * child on a pseudo-terminal, where output reaches the accumulated screen text only while a wait
 * call is pumping. Both paths share the same exec helper and status decoding.
 */
#include "tests/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace deckgeom::testing {
namespace {

// A file that cannot be opened yields an empty string, not an error.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the binary, or `peak-rss KIB_FILE binary ...` when `rss_file` is given.
[[noreturn]] void exec_deckgeom(const std::vector<std::string>& args, const std::string& rss_file = "") {
  std::vector<std::string> copy;
  if (!rss_file.empty()) copy = {DECKGEOM_PEAK_RSS, rss_file};
  copy.push_back(DECKGEOM_BINARY);
  copy.insert(copy.end(), args.begin(), args.end());
  // These pointers refer to the strings inside copy, so copy must not grow or change once argv is
  // being filled.
  std::vector<char*> argv;
  const std::string binary = copy.front();
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

// A child ended by a signal gives -1, which no normal exit can produce because exit codes run from
// 0 to 255.
int decode(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1; }

}  // namespace

const std::filesystem::path& examples_dir() {
  static const std::filesystem::path dir = std::filesystem::path(DECKGEOM_SOURCE_DIR) / "examples";
  return dir;
}

std::vector<std::string> example_decks() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(examples_dir())) {
    if (entry.path().extension() == ".cards") names.push_back(entry.path().filename().string());
  }
  // Directory iteration order is unspecified, so sorting keeps the order of decks the same between
  // runs.
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const std::filesystem::path& path) { return slurp(path.string()); }

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "deckgeom-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real directory name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

ScratchDir::~ScratchDir() {
  // The error_code overload reports failure without throwing, which matters inside a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

std::string ScratchDir::read(const std::string& name) const { return slurp(file(name)); }

bool ScratchDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

namespace {

// Using files rather than pipes lets the parent simply wait: a large input or output cannot fill a
// pipe and stall both sides.
ProcessResult run(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& input,
                  bool measured) {
  const std::string in_path = dir.path + "/.stdin";
  const std::string out_path = dir.path + "/.stdout";
  const std::string err_path = dir.path + "/.stderr";
  const std::string rss_path = measured ? dir.path + "/.peak-rss" : "";
  dir.write(".stdin", input);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal
    // 126 marks a failed chdir, while 127 from the exec helper marks a failed exec.
    if (::chdir(dir.path.c_str()) != 0) ::_exit(126);
    int in = ::open(in_path.c_str(), O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    exec_deckgeom(args, rss_path);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  ProcessResult r;
  r.status = decode(wstatus);
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  if (measured) {
    r.peak_rss_kb = std::atol(slurp(rss_path).c_str());
    std::filesystem::remove(rss_path);
  }
  // The capture files go away so that later checks of the directory see only what the test and the
  // program put there.
  std::filesystem::remove(in_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return r;
}

}  // namespace

ProcessResult run_deckgeom(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& input) {
  return run(dir, args, input, false);
}

ProcessResult run_deckgeom_measured(const ScratchDir& dir, const std::vector<std::string>& args,
                                    const std::string& input) {
  return run(dir, args, input, true);
}

TerminalSession::TerminalSession(const ScratchDir& dir, const std::vector<std::string>& args) {
  pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (::chdir(dir.path.c_str()) != 0) ::_exit(126);
    exec_deckgeom(args);
  }
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

// Waits up to timeout_ms for output and appends at most 4096 bytes. A timeout or failed read
// leaves the screen unchanged, so callers loop against their own deadline.
void TerminalSession::pump(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return;
  char buf[4096];
  ssize_t n = ::read(master_, buf, sizeof buf);
  if (n > 0) screen_.append(buf, static_cast<std::size_t>(n));
}

// Searches everything received since the session began, so text that appeared before an earlier
// step matches at once.
bool TerminalSession::wait_for(const std::string& text) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (screen_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pump(50);
  }
  return true;
}

void TerminalSession::type(const std::string& text) {
  if (::write(master_, text.data(), text.size()) < 0) throw std::runtime_error("write to terminal failed");
}

// Sends the terminal's configured end-of-file character. In canonical mode it signals end of input
// only at the start of a line; after partial text it just delivers that text.
void TerminalSession::end_of_input() {
  termios t{};
  ::tcgetattr(master_, &t);
  type(std::string(1, static_cast<char>(t.c_cc[VEOF])));
}

int TerminalSession::wait_exit() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int wstatus = 0;
  for (;;) {
    // Draining while waiting keeps a child with much to print from blocking on a full terminal
    // buffer and never exiting.
    pump(20);
    pid_t r = ::waitpid(pid_, &wstatus, WNOHANG);
    if (r == pid_) break;
    // On timeout pid_ stays set, so the destructor still kills and reaps the child.
    if (std::chrono::steady_clock::now() > deadline) return -2;
  }
  // Output may remain buffered after the child has exited, so a few more reads collect it.
  for (int k = 0; k < 5; ++k) pump(10);
  // The child is already reaped; clearing pid_ stops the destructor from signalling a process id
  // that may have been reused.
  pid_ = -1;
  return decode(wstatus);
}

std::string mask_run_stamp(std::string report) {
  auto mask_line_start = [&](const std::string& marker, const std::string& mask) {
    for (std::size_t at = report.find(marker); at != std::string::npos; at = report.find(marker, at + 1)) {
      // A form feed also starts a line here, since a page's first line may follow one directly.
      const std::size_t line_start = report.find_last_of("\n\f", at);
      const std::size_t start = line_start == std::string::npos ? 0 : line_start + 1;
      // Masks only when the stamp fits before the marker: with a 9-character mask, a marker at
      // column 10 is masked and one at column 4 is left alone. Replacing equal lengths keeps the
      // marker at the same offset, so the search can resume from at + 1.
      if (start + mask.size() <= at) report.replace(start, mask.size(), mask);
    }
  };
  mask_line_start("KESTREL DEPARTMENT OF TRANSPORTATION", "DD-MMM-YY");
  mask_line_start("DESIGN SERVICES DIVISION", "HH:MM:SS");
  return report;
}

}  // namespace deckgeom::testing
