// A problem's roadway alignment as LandXML: the survey line from BACK_STA to
// AHEAD_STA as its tangents and circular curves (CoordGeom Line and Curve
// elements with start, end, centre and PI as northing and easting), and the
// profile grade line as its PVIs and parabolic vertical curves (Profile,
// ProfAlign, PVI, ParaCurve), so that a civil design program rebuilds the
// same survey line and grade. Stations and lengths in feet.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "alignment/alignment_model.hpp"
#include "problem/title_state.hpp"

namespace deckgeom {

// Appends an Alignments element holding the problem's one Alignment to
// `parent`, named `name` (the problem number, or that number with a suffix
// when the deck repeats it), the Alignment also by the problem's title.
void append_alignment(pugi::xml_node parent, const AlignmentModel& model, const TitleState& title,
                      const std::string& name);

}  // namespace deckgeom
