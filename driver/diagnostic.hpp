// The program's diagnostics on standard error: "deckgeom: error N: what",
// where N is the status the run ends with, and the same error as it is named
// elsewhere ("error N: what" in a check's finding or on the page).
#pragma once

#include <string>
#include <string_view>

#include "cards/console.hpp"
#include "errors/error_numbers.hpp"

namespace deckgeom {

// "error 74: cannot create output file ...", without a line end.
std::string error_text(ExitStatus status, std::string_view message);

// Writes "deckgeom: error N: message" and a line end to `errors`.
void diagnose(Console& errors, ExitStatus status, std::string_view message);

}  // namespace deckgeom
