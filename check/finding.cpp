/*
 * Builds the text a finding is printed as and puts a list of findings into card order.
 */
#include "check/finding.hpp"

#include <algorithm>

namespace deckgeom {

std::string finding_text(const std::string& file, const Finding& finding) {
  std::string text = file + ":" + std::to_string(finding.line);
  if (finding.column > 0) text += ":" + std::to_string(finding.column);
  if (finding.severity == Severity::warning) {
    text += ": warning: ";
  } else if (finding.error_number > 0) {
    text += ": error " + std::to_string(finding.error_number) + ": ";
  } else {
    text += ": error: ";
  }
  return text + finding.message;
}

void sort_findings(std::vector<Finding>& findings) {
  // A finding on a whole card has column 0 and so comes before the others on its line.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
}

}  // namespace deckgeom
