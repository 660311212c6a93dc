// Likely mis-punches. A deck is its own best evidence of how its author
// punches: the same card kind punched many times shows how each field is
// usually aligned (right-justified, with its decimal point) and where its
// remarks begin, and a field that breaks the habit of its deck is where a
// blank was typed too many or too few, everything after it having moved by
// a column. Habits are learned per card variant (a SAME bent has no skew), a
// legal blank (a C column, a skip flag) is never blamed, and T-line angles
// are judged as the digits DDDMMSSs they are. Some shapes no deck punches on
// purpose are told whatever the habits: a leading zero, a sign inside a
// number, a bare point where the deck never uses one.
#pragma once

#include <vector>

#include "cards/card_trace.hpp"
#include "check/finding.hpp"

namespace deckgeom {

// Warnings for the cards of one deck, in card order.
std::vector<Finding> punch_findings(const std::vector<CardTrace>& cards);

}  // namespace deckgeom
