#include "outputs/svg_output.hpp"

namespace deckgeom {

SvgOutput::SvgOutput(OpenFile open_file) : open_file_(std::move(open_file)) {}

void SvgOutput::finish() {}

}  // namespace deckgeom
