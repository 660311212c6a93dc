// What the problem driver hands a problem's cards to: the alignment phase
// (the roadway alignment cards) and the span phase (lines, spans, bents,
// T-lines and the computed reports). A phase that rejects the problem throws
// ProblemError with the error number printed in the report's error line.
#pragma once

#include <array>
#include <exception>
#include <string>

#include "cards/card_reader.hpp"
#include "cards/report_writer.hpp"
#include "cards/word.hpp"
#include "driver/run_observer.hpp"

namespace deckgeom {

// An error that ends one problem; the run goes on with the next problem.
class ProblemError : public std::exception {
 public:
  // `cause` says in plain words what is wrong with the deck, for a designer
  // looking for the card at fault.
  explicit ProblemError(int error_no, std::string cause = {})
      : error_no_(error_no), cause_(std::move(cause)), what_("problem error " + std::to_string(error_no)) {}
  int error_no() const { return error_no_; }
  const std::string& cause() const { return cause_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int error_no_;
  std::string cause_;
  std::string what_;
};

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
