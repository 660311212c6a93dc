#include "outputs/csv_output.hpp"

namespace deckgeom {

CsvOutput::CsvOutput(ByteSink& sink) : sink_(sink) {}

void CsvOutput::row(const ResultRecord&) {}

void CsvOutput::finish() { sink_.finish(); }

}  // namespace deckgeom
