// Values no highway bridge has: a grade steeper than any highway's, a
// vertical curve longer than the alignment, an angle with 60 or more minutes,
// a skew of 90 degrees or more, a curve sharper than a bridge takes, a span
// longer than its alignment. Each is more likely a slip of the pen (or of a
// column) than a design.
#pragma once

#include <vector>

#include "cards/card_trace.hpp"
#include "check/finding.hpp"

namespace deckgeom {

// Warnings for the cards of one deck.
std::vector<Finding> plausibility_findings(const std::vector<CardTrace>& cards);

}  // namespace deckgeom
