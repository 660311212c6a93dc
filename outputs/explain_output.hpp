// --explain: for each problem that ends with an error, one line on standard
// error naming the card file, the line of the card at fault, the problem, the
// error number and its cause in plain words.
#pragma once

#include <string>

#include "cards/console.hpp"
#include "problem/run_observer.hpp"

namespace deckgeom {

class ExplainOutput : public RunObserver {
 public:
  // `card_file` as the designer named it.
  ExplainOutput(Console& errors, std::string card_file);
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override;

 private:
  Console& errors_;
  std::string card_file_;
};

}  // namespace deckgeom
