#include "driver/staged_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "cards/fatal_error.hpp"
#include "driver/file_identity.hpp"
#include "driver/interruption.hpp"
#include "driver/live_temporaries.hpp"
#include "driver/platform.hpp"

namespace deckgeom {
namespace {

// Tells the temporaries of one process apart.
std::atomic<unsigned long> next_temporary{0};

// ".NAME.tmp-PID-N" beside `destination`; a long NAME is cut so that the
// temporary's name is no longer than a file name may be.
std::string temporary_name(const std::string& destination, unsigned long n) {
  const std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
  const std::size_t room = NAME_MAX - 1 - suffix.size();
  return path_in(parent_folder(destination), "." + file_name_part(destination).substr(0, room) + suffix);
}

}  // namespace

StagedFile::StagedFile(std::string target, std::string kind)
    : target_(std::move(target)), kind_(std::move(kind)), destination_(link_destination(target_)) {
  struct stat st {};
  const bool exists = ::stat(destination_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) fail("create", errno);
  if (exists) {
    if (S_ISDIR(st.st_mode)) fail("create", EISDIR);
    if (!S_ISREG(st.st_mode)) {
      fd_ = ::open(destination_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd_ < 0) fail("create", errno);
      return;
    }
    // A file the user may not write is not replaced behind its back.
    if (::faccessat(AT_FDCWD, destination_.c_str(), W_OK, AT_EACCESS) != 0) fail("create", errno);
  }
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string name = temporary_name(destination_, next_temporary.fetch_add(1));
    // The name is entered before the file exists, and no interruption comes
    // between creating it and knowing it is created.
    DeferInterruption hold;
    const std::optional<LiveTemporarySlot*> slot = enter_live_temporary(name);
    if (!slot) fail("create", name.size() >= live_temporary_name_size ? ENAMETOOLONG : ENOMEM);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int err = errno;
      leave_live_temporary(*slot);
      if (err == EEXIST) continue;  // a leftover of a run that was killed outright
      fail("create", err);
    }
    fd_ = fd;
    slot_ = *slot;
    temporary_ = name;
  }
  if (fd_ < 0) fail("create", EEXIST);
  // The new file takes the permissions of the one it replaces.
  if (exists && ::fchmod(fd_, st.st_mode & 0777) != 0) {
    const int err = errno;
    abandon();
    fail("create", err);
  }
}

StagedFile::~StagedFile() { abandon(); }

void StagedFile::write(std::string_view bytes) {
  if (fd_ < 0) fail("write", EBADF);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      abandon();
      fail("write", err);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    count_bytes_written(static_cast<std::uint64_t>(n));
  }
}

void StagedFile::finish_writing() {
  if (abandoned_) fail("write", EBADF);
  if (finished_ || committed_) return;
  if (fd_ < 0) fail("write", EBADF);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    abandon();
    fail("write", err);
  }
  finished_ = true;
}

void StagedFile::sync() {
  if (on_disk_ || in_place()) return;
  // A closed file is opened again to be synced: the sync reaches the file's
  // data, whichever descriptor asks. A file system that cannot sync a file
  // (EINVAL) has nothing to sync.
  const int fd = fd_ >= 0 ? fd_ : ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int err = fd < 0 ? errno : ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  if (fd >= 0 && fd != fd_) ::close(fd);
  if (err != 0) {
    abandon();
    fail("write", err);
  }
  on_disk_ = true;
}

void StagedFile::commit() {
  if (committed_) return;
  if (abandoned_) fail("write", EBADF);
  sync();
  finish_writing();
  if (!in_place()) {
    DeferInterruption hold;
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
      const int err = errno;
      abandon();
      fail("write", err);
    }
    note_file_renamed();
    leave_live_temporary(slot_);
    slot_ = nullptr;
  }
  committed_ = true;
}

void StagedFile::abandon() noexcept {
  if (!committed_) abandoned_ = true;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (slot_ != nullptr) {
    ::unlink(temporary_.c_str());
    leave_live_temporary(slot_);
    slot_ = nullptr;
  }
}

void commit_together(std::span<StagedFile* const> files) {
  for (StagedFile* file : files) file->finish_writing();
  // One sync of each file system the files lie on, instead of one per file
  // (a drawing per span makes hundreds).
  std::vector<dev_t> synced;
  for (StagedFile* file : files) {
    if (file->in_place() || file->committed()) continue;
    struct stat st {};
    if (::stat(file->temporary().c_str(), &st) != 0) {
      file->sync();  // tells what is wrong, and abandons the file
      continue;
    }
    if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end()) continue;
    const int fd = ::open(file->temporary().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
      if (fd >= 0) ::close(fd);
      file->sync();  // the file's own sync tells what failed
    } else {
      ::close(fd);
    }
    synced.push_back(st.st_dev);
  }
  for (StagedFile* file : files) file->on_disk_ = true;
  DeferInterruption hold;
  for (StagedFile* file : files) file->commit();
}

void StagedFile::fail(const char* what, int err) {
  throw FileError(std::string("cannot ") + what + " " + kind_ + " " + target_ + ": " + std::strerror(err));
}

}  // namespace deckgeom
