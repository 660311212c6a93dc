#include "cards/line_source.hpp"

#include <cerrno>
#include <cstdlib>
#include <sys/types.h>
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

StreamLineSource::~StreamLineSource() {
  std::free(buffer_);
  if (stream_ != nullptr) std::fclose(stream_);
}

bool StreamLineSource::next_line(std::string& line) {
  // POSIX getline keeps NUL bytes inside a card and reads lines of any length.
  errno = 0;
  ssize_t n = ::getline(&buffer_, &capacity_, stream_);
  if (n < 0) {
    if (std::ferror(stream_)) {
      throw FileError("cannot read card file " + path_ + ": " + std::strerror(errno));
    }
    return false;
  }
  std::size_t len = static_cast<std::size_t>(n);
  if (len > 0 && buffer_[len - 1] == '\n') --len;
  line.assign(buffer_, len);
  drop_trailing_cr(line);
  return true;
}

}  // namespace deckgeom
