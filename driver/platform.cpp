#include "driver/platform.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cards/fatal_error.hpp"
#include "driver/deck_target.hpp"
#include "driver/file_identity.hpp"
#include "driver/staged_file.hpp"

namespace deckgeom {
namespace {

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a console that cannot be written to has nobody to tell
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A channel over two file descriptors. Reads byte by byte so that it never
// takes more of its input than one line: the name dialogue and the overwrite
// question may share standard input.
class FdConsole : public Console {
 public:
  FdConsole(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {}
  void write(std::string_view text) override { write_all(out_, text); }
  bool is_terminal() override { return ::isatty(out_) == 1; }
  std::optional<std::string> read_line() override {
    std::string line;
    bool any = false;
    for (;;) {
      char c;
      ssize_t n = ::read(in_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      any = true;
      if (c == '\n') {
        drop_trailing_cr(line);
        return line;
      }
      line += c;
    }
    if (!any) return std::nullopt;
    return line;
  }

 private:
  int in_;
  int out_;
};

// The terminal itself: /dev/tty, independent of any redirection of the
// standard streams. A process without a controlling terminal (a script, a
// pipe, CI) talks over standard input and output instead.
class TerminalConsole : public Console {
 public:
  ~TerminalConsole() override {
    if (tty_ >= 0) ::close(tty_);
  }
  void write(std::string_view text) override { channel().write(text); }
  std::optional<std::string> read_line() override {
    std::optional<std::string> line = channel().read_line();
    // End of input typed at a prompt leaves the cursor after the prompt; the
    // line is ended so that the shell's prompt starts on a line of its own.
    if (!line && tty_ >= 0) channel().write("\n");
    return line;
  }

 private:
  Console& channel() {
    if (!channel_) {
      tty_ = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
      if (tty_ >= 0)
        channel_ = std::make_unique<FdConsole>(tty_, tty_);
      else
        channel_ = std::make_unique<FdConsole>(STDIN_FILENO, STDOUT_FILENO);
    }
    return *channel_;
  }
  int tty_ = -1;
  std::unique_ptr<Console> channel_;
};

// A file the run writes, written through a buffer to where its bytes go.
// After the first write error the sink stays failed: the error is reported
// once, and nothing more is written behind a gap.
class BufferedSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { write_line("", bytes, ""); }

  void write_line(std::string_view head, std::string_view text, std::string_view tail) override {
    if (failed_) return;
    const std::size_t size = head.size() + text.size() + tail.size();
    if (used_ + size > capacity) flush();
    if (used_ == 0 && size >= direct_size) {
      // Large enough to go straight to the file (a whole drawing, a block
      // of a CAD file): a copy through the buffer would gain nothing.
      for (std::string_view part : {head, text, tail}) write_through(part);
      return;
    }
    // The buffer is taken when first needed: a file written in large
    // pieces never needs one.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
    append(head);
    append(text);
    append(tail);
  }

  void finish() override {
    if (failed_) return;
    flush();
    guarded([&] { end(); });
  }

 protected:
  // Writes all of `bytes` where they go; failures throw FileError.
  virtual void put(std::string_view bytes) = 0;
  // Ends the writing once every byte is put; failures throw FileError.
  virtual void end() {}

 private:
  static constexpr std::size_t capacity = 1 << 18;
  static constexpr std::size_t direct_size = 1 << 15;

  void append(std::string_view part) {
    if (part.empty()) return;  // an empty view may hold no pointer at all
    std::memcpy(buffer_.get() + used_, part.data(), part.size());
    used_ += part.size();
  }

  void flush() {
    if (used_ == 0) return;
    const std::string_view bytes(buffer_.get(), used_);
    used_ = 0;
    write_through(bytes);
  }

  void write_through(std::string_view bytes) {
    if (!bytes.empty()) guarded([&] { put(bytes); });
  }

  template <class Op>
  void guarded(Op op) {
    try {
      op();
    } catch (const FileError&) {
      failed_ = true;
      used_ = 0;
      throw;
    }
  }

  bool failed_ = false;
  std::unique_ptr<char[]> buffer_;  // capacity bytes, the first used_ of them filled
  std::size_t used_ = 0;
};

// A file the run writes (the report, an output, a drawing) staged: the bytes
// go to a temporary beside the target, and the file is put in place only
// when the whole run has ended well.
class StagedSink : public BufferedSink {
 public:
  explicit StagedSink(std::shared_ptr<StagedFile> file) : file_(std::move(file)) {}

 protected:
  void put(std::string_view bytes) override { file_->write(bytes); }
  // The file is written: it waits, closed, under its temporary name until the
  // run puts its files in place.
  void end() override { file_->finish_writing(); }

 private:
  std::shared_ptr<StagedFile> file_;
};

// The report on standard output ("-"): a stream has nothing to keep or put
// in place, so its bytes go out as the run goes. A reader that goes away (a
// pipe into `head`) is a write error like a full disk.
class StandardOutputSink : public BufferedSink {
 protected:
  void put(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        throw FileError(std::string("cannot write report file on standard output: ") + std::strerror(errno));
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
};

// A spool in a temporary file in the folder of the output it is for: on the
// same file system, removed from its folder as soon as it is created, so
// that nothing is left behind whatever ends the run.
class FileSpool : public Spool {
 public:
  FileSpool(int fd, std::string beside) : fd_(fd), beside_(std::move(beside)) {}
  ~FileSpool() override { ::close(fd_); }
  FileSpool(const FileSpool&) = delete;
  FileSpool& operator=(const FileSpool&) = delete;

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        fail();
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void replay(ByteSink& sink) override {
    if (::lseek(fd_, 0, SEEK_SET) != 0) fail();
    std::string chunk(kChunk, '\0');
    for (;;) {
      const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        fail();
      }
      if (n == 0) break;
      sink.write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) fail();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 18;

  [[noreturn]] void fail() {
    throw FileError("cannot write the temporary file of output file " + beside_ + ": " + std::strerror(errno));
  }

  int fd_;
  std::string beside_;
};

class PosixFileSystem : public FileSystem {
 public:
  // In the output's folder or, where none can be made there (a device such
  // as /dev/null), in the folder for temporary files.
  std::unique_ptr<Spool> open_spool(const std::string& beside) override {
    const char* tmp = std::getenv("TMPDIR");
    for (const std::string& folder : {parent_folder(beside), std::string(tmp != nullptr && *tmp ? tmp : "/tmp")}) {
      std::string name = folder + "/.deckgeom-spool-XXXXXX";
      const int fd = ::mkstemp(name.data());
      if (fd < 0) continue;
      ::unlink(name.c_str());
      return std::make_unique<FileSpool>(fd, beside);
    }
    throw FileError("cannot create a temporary file for output file " + beside + ": " + std::strerror(errno));
  }

  std::unique_ptr<LineSource> open_cards(const std::string& name) override {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return nullptr;
      throw FileError("cannot open card file " + name + ": " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw FileError("cannot open card file " + name + ": " + std::strerror(EISDIR));
    }
    run_files_.emplace(name);
    return std::make_unique<StreamLineSource>(fd, name);
  }

  std::unique_ptr<LineSource> open_standard_input() override {
    // A copy of the descriptor: the cards are read through it and it is
    // closed with them, standard input itself staying open.
    const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw FileError(std::string("cannot open card file on standard input: ") + std::strerror(errno));
    run_files_.emplace(FileIdentity::of_descriptor(fd, "on standard input"));
    return std::make_unique<StreamLineSource>(fd, "standard input");
  }

  std::unique_ptr<ByteSink> open_standard_output() override { return std::make_unique<StandardOutputSink>(); }

  std::optional<std::string> read_input(const std::string& name) override {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return std::nullopt;
      throw FileError("cannot open input file " + name + ": " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw FileError("cannot open input file " + name + ": " + std::strerror(EISDIR));
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        throw FileError("cannot read input file " + name + ": " + std::strerror(err));
      }
      text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    run_files_.emplace(name);
    return text;
  }

  bool exists(const std::string& name) override {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
  }

  bool same_file(const std::string& a, const std::string& b) override {
    return deckgeom::same_file(FileIdentity::of(a), FileIdentity::of(b));
  }

  std::unique_ptr<ByteSink> open_report(const std::string& name, bool /*existing*/) override {
    return stage(name, "report file");
  }

  std::unique_ptr<ByteSink> open_output(const std::string& name) override { return stage(name, "output file"); }

  void commit_written() override {
    const std::lock_guard<std::mutex> hold(staging_);
    std::vector<StagedFile*> files;
    files.reserve(staged_.size());
    for (const auto& file : staged_) files.push_back(file.get());
    commit_together(files);
    staged_.clear();
  }

  void abandon_written() override {
    const std::lock_guard<std::mutex> hold(staging_);
    for (const auto& file : staged_) file->abandon();
    staged_.clear();
  }

  bool reads_as_deck(const std::string& name) override { return reads_as_card_deck(name); }

  bool is_regular_file(const std::string& name) override {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  void make_directory(const std::string& name) override {
    if (::mkdir(name.c_str(), 0777) == 0) return;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    throw FileError("cannot create output folder " + name + ": " + std::strerror(err == EEXIST ? ENOTDIR : err));
  }

  std::string write_obstacle(const std::string& name, OutputKind kind) override {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
      const bool folder = S_ISDIR(st.st_mode);
      if (kind == OutputKind::file && folder) return std::strerror(EISDIR);
      if (kind == OutputKind::folder && !folder) return std::strerror(ENOTDIR);
      // A folder takes new files only when it can be written and searched.
      if (::access(name.c_str(), folder ? W_OK | X_OK : W_OK) != 0) return std::strerror(errno);
      return {};
    }
    // A component that is no folder, a folder that cannot be searched, ...
    if (errno != ENOENT) return std::strerror(errno);
    // A new file or folder: the folder it goes into must exist and take it.
    const std::string parent = parent_folder(name);
    if (::stat(parent.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    if (::access(parent.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
  }

  std::string full_path(const std::string& name) override {
    char buf[PATH_MAX];
    if (::realpath(name.c_str(), buf) != nullptr) return buf;
    return name;
  }

 private:
  // A file the run is to write, staged beside its target. Each is first
  // checked against the card file and every file opened before it, by what
  // the names reach (a drawing named like the deck or the report, two names
  // of one file), and a target that reads as a card deck is never replaced.
  std::unique_ptr<ByteSink> stage(const std::string& name, const char* kind) {
    // Drawings are opened on a thread of their own.
    const std::lock_guard<std::mutex> hold(staging_);
    if (run_files_) {
      if (const std::optional<FileClash> clash = run_files_->take(name)) {
        const auto other = kinds_.find(clash->first);
        const std::string other_kind =
            clash->first_is_card_file ? "card file" : (other != kinds_.end() ? other->second : "output file");
        throw FileRefusal("the " + std::string(kind) + " " + name + " is the " + other_kind + " " + clash->first +
                          "; name another file");
      }
      kinds_[name] = kind;
    }
    if (reads_as_card_deck(name)) {
      throw FileRefusal("the " + std::string(kind) + " " + name +
                        " reads as a card deck (its first card is a title card); remove it first if it is to be "
                        "replaced");
    }
    auto file = std::make_shared<StagedFile>(name, kind);
    staged_.push_back(file);
    return std::make_unique<StagedSink>(std::move(file));
  }

  std::mutex staging_;
  std::optional<RunFiles> run_files_;                // the card file and every file opened for writing
  std::map<std::string, std::string> kinds_;         // "report file", "output file" of each, by name
  std::vector<std::shared_ptr<StagedFile>> staged_;  // not yet in place
};

class LocalClock : public Clock {
 public:
  std::tm local_now() override {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return tm;
  }

  std::optional<std::tm> source_date() override {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') return std::nullopt;
    long long seconds = 0;
    const char* end = text + std::strlen(text);
    const auto [last, ec] = std::from_chars(text, end, seconds);
    if (ec != std::errc() || last != end || seconds < 0) return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (::gmtime_r(&t, &tm) == nullptr) return std::nullopt;
    return tm;
  }
};

}  // namespace

std::unique_ptr<Spool> OutputFiles::open_spool(const std::string&) { return std::make_unique<MemorySpool>(); }

std::string parent_folder(const std::string& name) {
  std::string path = name;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

struct SystemPlatform::Impl {
  TerminalConsole console;
  FdConsole standard{STDIN_FILENO, STDOUT_FILENO};
  FdConsole errors{-1, STDERR_FILENO};
  PosixFileSystem files;
  LocalClock clock;
};

SystemPlatform::SystemPlatform() : impl_(std::make_unique<Impl>()) {}
SystemPlatform::~SystemPlatform() = default;

Platform SystemPlatform::platform() {
  return Platform{impl_->console, impl_->standard, impl_->errors, impl_->files, impl_->clock};
}

}  // namespace deckgeom
