#include "outputs/landxml_output.hpp"

namespace deckgeom {

LandXmlOutput::LandXmlOutput(ByteSink& sink) : sink_(sink) {}

void LandXmlOutput::row(const ResultRecord&) {}

void LandXmlOutput::finish() { sink_.finish(); }

}  // namespace deckgeom
