// Fatal card errors: the few failures that stop the whole run instead of one
// problem (a card field that does not convert, the card file ending where a
// card is required, a card file that cannot be opened). Each carries the
// process exit status, which is also the error number of its diagnostic.
#pragma once

#include <stdexcept>
#include <string>

#include "errors/error_numbers.hpp"

namespace deckgeom {

// The unit number under which the card file is named in diagnostics.
inline constexpr int card_unit = 5;

class FatalCardError : public std::runtime_error {
 public:
  FatalCardError(ExitStatus status, const std::string& message) : std::runtime_error(message), status_(status) {}
  ExitStatus status() const { return status_; }

 private:
  ExitStatus status_;
};

// A read or write failure of one of the run's files (full disk, a directory
// given as card file, ...). Ends the run with ExitStatus::io_error.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace deckgeom
