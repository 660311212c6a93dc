/*
 * Turns the end of a failed problem into one line of text on the error console and passes over a
 * problem that ended without a failure.
 */
#include "outputs/explain_output.hpp"

#include "errors/error_numbers.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {

ExplainOutput::ExplainOutput(Console& errors, std::string card_file)
    : errors_(errors), card_file_(std::move(card_file)) {}

std::string explain_line(const std::string& card_file, const Word& problem_no, const ProblemFailure& failure) {
  // Without a cause of its own, the error says what its number means.
  const std::string cause =
      failure.cause.empty() ? std::string(error_meaning(static_cast<ErrorNo>(failure.error_no))) : failure.cause;
  // File name, problem number and cause go through printable(), so a tab punched into a card shows
  // as "?".
  return printable(card_file) + ":" + std::to_string(failure.card_line) + ": problem " + printable(problem_no.str()) +
         ": error " + std::to_string(failure.error_no) + ": " + printable(cause) + "\n";
}

void ExplainOutput::problem_done(const ProblemDone& event) {
  if (event.failure == nullptr) return;
  errors_.write(explain_line(card_file_, event.problem_no, *event.failure));
}

}  // namespace deckgeom
