// Fatal card errors: the few failures that stop the whole run instead of one
// problem (a card field that does not convert, the card file ending where a
// card is required, a card file that cannot be opened). Each carries the
// process exit status, which is also the error number of its diagnostic.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "errors/error_numbers.hpp"

namespace deckgeom {

// The unit number under which the card file is named in diagnostics.
inline constexpr int card_unit = 5;

// Where in the deck a fatal card error happened, for a diagnostic that
// points at the card and its columns.
struct CardPlace {
  long line = 0;         // line of the card in the card file (for the end of the deck: the last line + 1)
  int first_column = 0;  // the field's columns, from 1; 0 when no field is at fault
  int last_column = 0;
  std::string field_text;  // the field's characters as punched
  std::string what;        // "DR / X1 of a longitudinal line card", or the card expected at the end of the deck
  // What the card tells of the cause, when it tells more than the field
  // ("the END card of the longitudinal lines is missing before line 12",
  // "column 14 holds a tab ..."); then the columns above are the cause's.
  std::string cause = {};
};

class FatalCardError : public std::runtime_error {
 public:
  FatalCardError(ExitStatus status, const std::string& message, CardPlace place = {})
      : std::runtime_error(message), status_(status), place_(std::move(place)) {}
  ExitStatus status() const { return status_; }
  const CardPlace& place() const { return place_; }

 private:
  ExitStatus status_;
  CardPlace place_;
};

// The characters as a terminal shows them plainly: any byte outside
// printable ASCII (a NUL, a tab, a byte above 127 punched into a card) as "?".
std::string plain_characters(std::string text);

// What a fatal card error says of its place: "the card file is empty", "the
// deck ends where the T-line card 4 of span 02 is expected", the cause the
// card tells, or "columns 9-18 (DR / X1 of a longitudinal line card) hold
// "...", which is not a number"; empty when the error carries no place.
std::string place_message(const FatalCardError& e);

// A read or write failure of one of the run's files (full disk, a directory
// given as card file, ...). Ends the run with ExitStatus::io_error.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace deckgeom
