// Fatal card errors: the few failures that stop the whole run instead of one
// problem (a card field that does not convert, the card file ending where a
// card is required, a card file that cannot be opened). Each carries the
// process exit status, which is also the error number of its diagnostic.
#pragma once

#include <stdexcept>
#include <string>

namespace deckgeom {

// Exit statuses of the run.
inline constexpr int exit_normal = 0;
inline constexpr int exit_usage = 2;             // bad command line, card and report the same file
inline constexpr int exit_end_of_file = 24;      // card file ended where a card is required
inline constexpr int exit_file_not_found = 29;   // card file missing or not readable
inline constexpr int exit_conversion = 64;       // a numeric card field that does not convert
inline constexpr int exit_io_error = 74;         // the report or card file could not be read or written

// The unit number under which the card file is named in diagnostics.
inline constexpr int card_unit = 5;

class FatalCardError : public std::runtime_error {
 public:
  FatalCardError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// A read or write failure of one of the run's files (full disk, a directory
// given as card file, ...). Ends the run with exit_io_error.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace deckgeom
