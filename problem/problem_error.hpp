// The error that ends one problem: its number (printed in the report's error
// line) and its cause in plain words. The run goes on with the next problem.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "errors/error_numbers.hpp"

namespace deckgeom {

// An error that ends one problem; the run goes on with the next problem.
class ProblemError : public std::exception {
 public:
  // `cause` says in plain words what is wrong with the deck, for a designer
  // looking for the card at fault. `card_line` is the line in the card file
  // of that card when it is not the card read last (0: the card read last);
  // a cause given with it already names its card.
  explicit ProblemError(ErrorNo error, std::string cause = {}, long card_line = 0)
      : error_(error),
        cause_(std::move(cause)),
        card_line_(card_line),
        placed_(card_line > 0),
        what_("problem error " + std::to_string(error_number(error))) {}
  // The number the report's error line prints.
  int error_no() const { return error_number(error_); }
  const std::string& cause() const { return cause_; }
  long card_line() const { return card_line_; }
  // Whether the cause already names the card at fault.
  bool placed() const { return placed_; }
  // The same error told from the card at fault: `card` (e.g. "line card 5")
  // before the cause, at that card's line in the card file.
  ProblemError at_card(const std::string& card, long card_line) const {
    ProblemError placed_error(error_, cause_.empty() ? card : card + ": " + cause_, card_line);
    placed_error.placed_ = true;
    placed_error.column_ = column_;
    return placed_error;
  }
  // The same error at the first column (from 1) of the field at fault on
  // its card, for a diagnostic that points at the field.
  ProblemError at_column(int column) const {
    ProblemError e(*this);
    e.column_ = column;
    return e;
  }
  // The first column of the field at fault; 0 when the error concerns the
  // card as a whole (or the field is not known).
  int column() const { return column_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  ErrorNo error_;
  std::string cause_;
  long card_line_;
  bool placed_;
  int column_ = 0;
  std::string what_;
};

// Runs `work`; an error from it whose cause does not name its card yet is
// told from the card that `card()` names, at `card_line`. The error number
// and everything else about the failure stay as they were.
template <typename Work, typename CardName>
auto on_card(long card_line, CardName&& card, Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const ProblemError& error) {
    if (error.placed()) throw;
    throw error.at_card(card(), card_line);
  }
}

}  // namespace deckgeom
