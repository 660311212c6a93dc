#include "driver/deck_target.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cards/title_card.hpp"

namespace deckgeom {

bool reads_as_card_deck(const std::string& name) {
  // A device or a pipe is not even opened (an open may rewind a tape or
  // wait for a writer); non-blocking, in case one took the name meanwhile.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string line(deck_first_line_limit, '\0');
  std::size_t used = 0;
  while (used < line.size()) {
    const ssize_t n = ::read(fd, line.data() + used, line.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const std::size_t start = used;
    used += static_cast<std::size_t>(n);
    if (line.find('\n', start) < used) break;  // the first line is whole
  }
  ::close(fd);
  line.resize(used);
  if (const std::size_t lf = line.find('\n'); lf != std::string::npos) line.resize(lf);
  return is_title_card(line);
}

}  // namespace deckgeom
