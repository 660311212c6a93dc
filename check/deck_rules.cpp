/*
 * Runs the groups of rules in turn over the same cards and joins their findings into one list,
 * group by group, not sorted by line.
 */
#include "check/deck_rules.hpp"

#include <utility>

#include "check/line_series.hpp"
#include "check/plausibility.hpp"
#include "check/punch_habits.hpp"

namespace deckgeom {

std::vector<Finding> rule_findings(const std::vector<CardTrace>& cards, bool punched_by_hand) {
  std::vector<Finding> findings;
  if (punched_by_hand) findings = punch_findings(cards);
  for (Finding& f : plausibility_findings(cards)) findings.push_back(std::move(f));
  for (Finding& f : series_findings(cards)) findings.push_back(std::move(f));
  return findings;
}

}  // namespace deckgeom
