// What the problem driver hands a problem's cards to: the alignment phase
// (the roadway alignment cards) and the span phase (lines, spans, bents,
// T-lines and the computed reports). A phase that rejects the problem throws
// ProblemError with the error number printed in the report's error line.
#pragma once

#include <array>
#include <exception>
#include <string>
#include <utility>

#include "cards/card_reader.hpp"
#include "cards/report_writer.hpp"
#include "cards/word.hpp"
#include "driver/run_observer.hpp"

namespace deckgeom {

// An error that ends one problem; the run goes on with the next problem.
class ProblemError : public std::exception {
 public:
  // `cause` says in plain words what is wrong with the deck, for a designer
  // looking for the card at fault. `card_line` is the line in the card file
  // of that card when it is not the card read last (0: the card read last);
  // a cause given with it already names its card.
  explicit ProblemError(int error_no, std::string cause = {}, long card_line = 0)
      : error_no_(error_no),
        cause_(std::move(cause)),
        card_line_(card_line),
        placed_(card_line > 0),
        what_("problem error " + std::to_string(error_no)) {}
  int error_no() const { return error_no_; }
  const std::string& cause() const { return cause_; }
  long card_line() const { return card_line_; }
  // Whether the cause already names the card at fault.
  bool placed() const { return placed_; }
  // The same error told from the card at fault: `card` (e.g. "line card 5")
  // before the cause, at that card's line in the card file.
  ProblemError at_card(const std::string& card, long card_line) const {
    ProblemError placed_error(error_no_, cause_.empty() ? card : card + ": " + cause_, card_line);
    placed_error.placed_ = true;
    return placed_error;
  }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int error_no_;
  std::string cause_;
  long card_line_;
  bool placed_;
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

// The title card state of the current problem.
struct TitleState {
  Word card_code;                   // column 1 of the last card read by the driver
  Word program_code;                // columns 2-4 of the last first title card
  Word problem_no;                  // columns 5-8 of the last first title card
  std::array<Word, 20> title_words; // title text
};

// What a phase works with while it runs one problem.
struct ProblemContext {
  CardReader& cards;
  ReportWriter& report;
  const TitleState& title;
  RunObserver* observer = nullptr;  // outputs beside the report; none when null

  RunObserver& outputs() const { return observer != nullptr ? *observer : no_observer(); }
};

class Phases {
 public:
  virtual ~Phases() = default;
  // Reads the alignment cards of the problem; throws ProblemError.
  virtual void alignment(ProblemContext& problem) = 0;
  // Reads and reports the problem's spans up to its last; throws ProblemError.
  virtual void span(ProblemContext& problem) = 0;
};

}  // namespace deckgeom
