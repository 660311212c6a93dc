#include "outputs/pnezd_output.hpp"

namespace deckgeom {

PnezdOutput::PnezdOutput(ByteSink& sink) : sink_(sink) {}

void PnezdOutput::row(const ResultRecord&) {}

void PnezdOutput::finish() { sink_.finish(); }

}  // namespace deckgeom
