// --explain: for each problem that ends with an error, one line on standard
// error naming the card file, the line of the card at fault, the problem, the
// error number and its cause in plain words.
#pragma once

#include <string>

#include "cards/console.hpp"
#include "outputs/output.hpp"

namespace deckgeom {

// The line --explain writes for a failed problem, with its line end:
// "bridge.cards:37: problem 0012: error 8: line card 5: ...".
std::string explain_line(const std::string& card_file, const Word& problem_no, const ProblemFailure& failure);

class ExplainOutput : public Output {
 public:
  // `card_file` as the designer named it.
  ExplainOutput(Console& errors, std::string card_file);
  void problem_done(const ProblemDone& event) override;

 private:
  Console& errors_;
  std::string card_file_;
};

}  // namespace deckgeom
