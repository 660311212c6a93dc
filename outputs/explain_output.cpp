#include "outputs/explain_output.hpp"

namespace deckgeom {

ExplainOutput::ExplainOutput(Console& errors, std::string card_file)
    : errors_(errors), card_file_(std::move(card_file)) {}

void ExplainOutput::problem_done(const Word&, const ProblemFailure*) {}

}  // namespace deckgeom
