// Likely mis-punches. A deck is its own best evidence of how its author
// punches: the same card kind punched many times shows how each field is
// usually aligned (right-justified, with its decimal point), and a field
// that breaks the habit of its deck is where a blank was typed too many or
// too few, everything after it having moved by a column.
#pragma once

#include <vector>

#include "cards/card_trace.hpp"
#include "check/finding.hpp"

namespace deckgeom {

// Warnings for the cards of one deck, in card order.
std::vector<Finding> punch_findings(const std::vector<CardTrace>& cards);

}  // namespace deckgeom
