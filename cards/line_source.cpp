/*
 * Cuts card text into lines, from a string in memory or from a file descriptor read in blocks. The
 * file source keeps one block and a position in it; next_line takes bytes from there and calls
 * refill when the block is used up, so a line may be gathered from several blocks.
 */
#include "cards/line_source.hpp"

#include <cerrno>
#include <algorithm>
#include <sys/types.h>
#include <unistd.h>
#include <cstring>

#include "cards/fatal_error.hpp"

namespace deckgeom {

bool StringLineSource::next_line(std::string& line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) {
    line.assign(text_, pos_, std::string::npos);
    pos_ = text_.size();
  } else {
    line.assign(text_, pos_, end - pos_);
    pos_ = end + 1;
  }
  drop_trailing_cr(line);
  return true;
}

StreamLineSource::StreamLineSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

StreamLineSource::~StreamLineSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool StreamLineSource::refill() {
  constexpr std::size_t block_size = 1 << 16;
  block_.resize(block_size);
  for (;;) {
    ssize_t n = ::read(fd_, block_.data(), block_size);
    // A signal interrupted the read before any byte came; this is no failure, so read again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError("cannot read card file " + path_ + ": " + std::strerror(errno));
    block_.resize(static_cast<std::size_t>(n));
    pos_ = 0;
    if (n == 0) at_end_ = true;
    return n > 0;
  }
}

bool StreamLineSource::next_line(std::string& line) {
  line.clear();
  bool any = false;  // a line without its LF at the end of the file still counts
  for (;;) {
    // Once a read has returned 0 bytes, at_end_ keeps later calls from reading again.
    if (pos_ >= block_.size() && (at_end_ || !refill())) break;
    any = true;
    const char* start = block_.data() + pos_;
    const std::size_t avail = block_.size() - pos_;
    const void* lf = std::memchr(start, '\n', avail);
    const std::size_t len = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : avail;
    // Bytes past kept_columns are not stored, but pos_ still moves over them, so the next line
    // starts at its true beginning.
    if (line.size() < kept_columns) line.append(start, std::min(len, kept_columns - line.size()));
    pos_ += len;
    if (lf) {
      ++pos_;
      break;
    }
  }
  if (!any) return false;
  drop_trailing_cr(line);
  return true;
}

}  // namespace deckgeom
