// A problem's alignment for a designer reading the page of the run: the
// survey line in words (tangents and curves, their P.C. and P.T. stations,
// radii and direction of turning) and as a table, and the profile grade line
// in words and as a table of its grades and parabolic vertical curves.
// Stations and lengths in feet, grades in percent.
#pragma once

#include <string>

#include "alignment/alignment_model.hpp"

namespace deckgeom {

// HTML elements (paragraphs and tables, no section around them) describing
// the alignment model as the problem's alignment cards left it.
std::string alignment_html(const AlignmentModel& model);

}  // namespace deckgeom
