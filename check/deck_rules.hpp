// Every rule of the deck check over the cards of one deck: the mis-punch
// rules (for a deck punched by hand), the implausible values and the
// patterns of lines, T-lines, skip flags and span numbers.
#pragma once

#include <vector>

#include "cards/card_trace.hpp"
#include "check/finding.hpp"

namespace deckgeom {

// The warnings of every rule, in no particular order. `punched_by_hand`
// false leaves out the rules on how numbers are punched (the canonical cards
// of a deck written by field name are punched by the program).
std::vector<Finding> rule_findings(const std::vector<CardTrace>& cards, bool punched_by_hand);

}  // namespace deckgeom
