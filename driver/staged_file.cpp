#include "driver/staged_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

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
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporary_name(destination_, next_temporary.fetch_add(1));
    // The name is in the table before the file exists, and no interruption
    // comes between creating it and knowing it is created.
    DeferInterruption hold;
    const std::optional<std::size_t> slot = enter_live_temporary(name);
    if (!slot) fail("create", name.size() >= live_temporary_name_size ? ENAMETOOLONG : EMFILE);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int err = errno;
      leave_live_temporary(*slot);
      if (err == EEXIST) continue;  // a leftover of a run that was killed outright
      fail("create", err);
    }
    fd_ = fd;
    slot_ = *slot;
    registered_ = true;
    temporary_ = name;
    break;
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

void StagedFile::commit() {
  if (committed_) return;
  if (fd_ < 0) fail("write", EBADF);
  const int fd = fd_;
  fd_ = -1;
  if (in_place()) {
    if (::close(fd) != 0) fail("write", errno);
    committed_ = true;
    return;
  }
  // A file system that cannot sync a file (EINVAL) has nothing to sync.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    const int err = errno;
    ::close(fd);
    abandon();
    fail("write", err);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    abandon();
    fail("write", err);
  }
  DeferInterruption hold;
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
    const int err = errno;
    abandon();
    fail("write", err);
  }
  note_file_renamed();
  leave_live_temporary(slot_);
  registered_ = false;
  committed_ = true;
}

void StagedFile::abandon() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (registered_) {
    ::unlink(temporary_.c_str());
    leave_live_temporary(slot_);
    registered_ = false;
  }
}

void StagedFile::fail(const char* what, int err) {
  throw FileError(std::string("cannot ") + what + " " + kind_ + " " + target_ + ": " + std::strerror(err));
}

}  // namespace deckgeom
