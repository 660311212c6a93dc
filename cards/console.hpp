// A line-oriented text channel: the terminal, or standard input and output,
// or standard error; behind an interface so that tests can play the user.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace deckgeom {

// A line-oriented text channel: the terminal, or standard input and output.
class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
  // One line without its line end; nullopt at the end of input.
  virtual std::optional<std::string> read_line() = 0;
  // True when what is written shows on a terminal, where a line can be
  // rewritten in place (the progress of a long run).
  virtual bool is_terminal() { return false; }
};

}  // namespace deckgeom
