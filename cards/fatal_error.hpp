// Fatal card errors: the few failures that stop the whole run instead of one
// problem (a card field that does not convert, the card file ending where a
// card is required, a card file that cannot be opened). Each carries the
// process exit status, which is also the error number of its diagnostic.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace deckgeom {

// Exit statuses of the run.
inline constexpr int exit_normal = 0;
inline constexpr int exit_findings = 1;          // --check found something; --strict: a problem ended in an error
inline constexpr int exit_usage = 2;             // bad command line, card and report the same file
inline constexpr int exit_end_of_file = 24;      // card file ended where a card is required
inline constexpr int exit_file_not_found = 29;   // card file missing or not readable
inline constexpr int exit_conversion = 64;       // a numeric card field that does not convert
inline constexpr int exit_io_error = 74;         // the report or card file could not be read or written

// The unit number under which the card file is named in diagnostics.
inline constexpr int card_unit = 5;

// Where in the deck a fatal card error happened, for a diagnostic that
// points at the card and its columns.
struct CardPlace {
  long line = 0;           // line of the card in the card file (for the end of the deck: the last line + 1)
  int first_column = 0;    // the field's columns, from 1; 0 when no field is at fault
  int last_column = 0;
  std::string field_text;  // the field's characters as punched
  std::string what;        // "DR / X1 of a longitudinal line card", or the card expected at the end of the deck
};

class FatalCardError : public std::runtime_error {
 public:
  FatalCardError(int status, const std::string& message, CardPlace place = {})
      : std::runtime_error(message), status_(status), place_(std::move(place)) {}
  int status() const { return status_; }
  const CardPlace& place() const { return place_; }

 private:
  int status_;
  CardPlace place_;
};

// A read or write failure of one of the run's files (full disk, a directory
// given as card file, ...). Ends the run with exit_io_error.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace deckgeom
