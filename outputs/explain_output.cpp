#include "outputs/explain_output.hpp"

#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

// What each error number says when its cause was not given.
std::string generic_cause(int error_no) {
  switch (error_no) {
    case 1: return "the title cards are not in order";
    case 2: return "the location card \"1\" is wrong";
    case 3: return "the horizontal curve card \"2\" is wrong";
    case 4: return "the vertical curve card \"3\" is wrong";
    case 5: return "the grade card \"4\" is wrong";
    case 6: return "the crown card \"5\" is wrong";
    case 7: return "the lanes or the superelevation cards are wrong";
    case 8: return "a longitudinal line is wrong";
    case 9: return "the span header card or its number of T-lines is wrong";
    case 10: return "a bent card is wrong";
    case 11: return "a T-line card is wrong";
    case 12: return "the span header card asks for neither a span nor points";
    case 13: return "a station lies outside the profile or the superelevation table";
    case 14: return "a point card is wrong";
    case 15: return "two lines do not meet, or a point lies on no alignment segment";
    case 16: return "internal check failed";
    case 17: return "a station lies outside the alignment";
    default: return "the problem was rejected";
  }
}

}  // namespace

ExplainOutput::ExplainOutput(Console& errors, std::string card_file)
    : errors_(errors), card_file_(std::move(card_file)) {}

void ExplainOutput::problem_done(const Word& problem_no, const ProblemFailure* failure) {
  if (failure == nullptr) return;
  const std::string& cause = failure->cause.empty() ? generic_cause(failure->error_no) : failure->cause;
  errors_.write(printable(card_file_) + ":" + std::to_string(failure->card_line) + ": problem " +
                printable(problem_no.str()) + ": error " + std::to_string(failure->error_no) + ": " +
                printable(cause) + "\n");
}

}  // namespace deckgeom
