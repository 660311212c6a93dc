// A finding of the deck check: an error or a warning at a card's line and
// column, printed in the form compilers use so that editors jump to it.
#pragma once

#include <string>
#include <vector>

namespace deckgeom {

enum class Severity { error, warning };

struct Finding {
  long line = 0;   // card file line, from 1
  int column = 0;  // from 1; 0 when the finding concerns the whole card
  Severity severity = Severity::warning;
  std::string message;
  // An error a run also stops with prints its number in place of the word
  // "error" ("error 64: ..."), as the run's own diagnostic does; 0: none.
  int error_number = 0;
};

// "FILE:LINE:COLUMN: error|error N|warning: message" (no column part for
// column 0).
std::string finding_text(const std::string& file, const Finding& finding);

// By line, then column; findings on one place keep their order.
void sort_findings(std::vector<Finding>& findings);

}  // namespace deckgeom
