// Patterns of a deck's lines and T-lines. Girder lines are laid out evenly
// and numbered across the deck in one direction; the diaphragms of a span
// are as evenly spaced. A line that breaks the order of its neighbours where
// the other sign would keep it, a line or T-line that breaks an even spacing
// kept on both sides of it, and a line or T-line that repeats another are
// more likely keying errors than a design.
#pragma once

#include <vector>

#include "cards/card_trace.hpp"
#include "check/finding.hpp"

namespace deckgeom {

// Warnings for the line and T-line cards of one deck.
std::vector<Finding> series_findings(const std::vector<CardTrace>& cards);

}  // namespace deckgeom
