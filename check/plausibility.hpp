// Values no highway bridge has, judged from the cards' own meaning and the
// deck's own ranges: a grade steeper than any highway's, a cross slope
// steeper than any roadway's, a vertical curve longer than the alignment, an
// angle with 60 or more minutes, a skew of 90 degrees or more or of a few
// seconds, a skew one zero short of another of its problem, a curve sharper
// than a bridge takes or flatter than any is laid out, PVI or
// superelevation stations out of order, an ahead bent not ahead of its own
// span's back bent, a span longer than its alignment, proportions outside 0
// to 1 and T-lines outside their span, offsets far beyond the crown, an RLG
// or PAR line on its reference line, a number in a field the card's variant
// does not read, and a problem number used twice. Each is more likely a
// slip of the pen (or of a column) than a design.
#pragma once

#include <vector>

#include "cards/card_trace.hpp"
#include "check/finding.hpp"

namespace deckgeom {

// Warnings for the cards of one deck.
std::vector<Finding> plausibility_findings(const std::vector<CardTrace>& cards);

}  // namespace deckgeom
