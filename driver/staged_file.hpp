// A file written whole or not at all. The bytes go to a temporary file in
// the target's own folder (one file system, so the final rename is atomic),
// and only commit() puts it in place: fsync, then rename over the target. A
// reader of the target sees the old file or the new one, never part of
// either; a run that stops early (an error, an interruption) removes the
// temporary and leaves the old file exactly as it was; of two runs writing
// one target, the later rename wins whole.
//
// A target that is a symbolic link keeps its link: the file the link points
// at is the one replaced (and created, when the link dangles), just as
// writing through the link would. A target that exists and is no regular
// file (a terminal, /dev/null, a pipe) has no contents to keep and cannot be
// renamed over: it is written in place, and commit() only closes it. A
// target with other hard links is replaced under its own name only: the
// other names keep the old file.
//
// The temporary is ".NAME.tmp-PID-N" beside the file replaced, created new
// (never through an existing name or link) with the permissions a new file
// gets (0666 less the umask), or those of the file it replaces. It is in the
// table of live temporaries from before it exists until it is renamed or
// removed, so that an interruption removes it too.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace deckgeom {

struct LiveTemporarySlot;

class StagedFile {
 public:
  // Opens the temporary for `target`. `kind` names the file in diagnostics
  // ("report file", "output file"). Failures throw FileError: "cannot create
  // <kind> <target>: <reason>"; a target that exists but may not be written
  // (a write-protected file) fails as opening it for writing would.
  StagedFile(std::string target, std::string kind);
  // Abandons the file unless it was committed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes all of `bytes`. Failures (a full disk, a file-size limit) throw
  // FileError: "cannot write <kind> <target>: <reason>".
  void write(std::string_view bytes);
  // The open file, for a writer that writes on its own; -1 once committed
  // or abandoned.
  int fd() const { return fd_; }

  // Ends the writing: the file is closed and waits under its temporary name
  // for commit(). A run that writes many files (a drawing per span) ends
  // each so, holding no open file per drawing. On failure (FileError, as
  // write) the temporary is removed.
  void finish_writing();
  // Puts the file in place: flushed to disk (fsync), closed if it was still
  // open, then renamed over the target. On failure (FileError, as write) the
  // temporary is removed and the target left as it was.
  void commit();
  // Removes the temporary (closes a file written in place); the target is
  // left as it was. Does nothing once committed or abandoned; a file
  // abandoned cannot be written or committed any more (FileError).
  void abandon() noexcept;

  const std::string& target() const { return target_; }            // as named
  const std::string& destination() const { return destination_; }  // the file replaced: target or link's end
  const std::string& temporary() const { return temporary_; }      // empty when written in place
  bool in_place() const { return temporary_.empty(); }
  bool committed() const { return committed_; }

 private:
  friend void commit_together(std::span<StagedFile* const> files);
  void sync();  // flushes the temporary to disk, once
  [[noreturn]] void fail(const char* what, int err);

  std::string target_;
  std::string kind_;
  std::string destination_;
  std::string temporary_;
  int fd_ = -1;
  LiveTemporarySlot* slot_ = nullptr;  // while the temporary is on disk
  bool finished_ = false;              // written and closed
  bool on_disk_ = false;               // flushed to disk
  bool committed_ = false;
  bool abandoned_ = false;  // nothing more may be written or committed
};

// Commits the files of a run together: every file's writing is ended and
// flushed to disk first (one sync of each file system, not one per file), so
// that a late write error (a full disk seen at the flush) leaves every target
// as it was; then all are renamed with interruptions held, so that an
// interruption replaces all of them or none. A rename that fails
// (FileError) leaves the files before it renamed and the rest abandoned.
void commit_together(std::span<StagedFile* const> files);

}  // namespace deckgeom
