// One whole run on a given platform: file setup, the run's date and time,
// every problem of the deck, and the fatal-error diagnostics with their exit
// status. main() only parses the command line and supplies the real platform.
#pragma once

#include <optional>

#include "driver/phases.hpp"
#include "driver/platform.hpp"
#include "driver/setio.hpp"

namespace deckgeom {

// Returns the process exit status.
int run_program(Platform& platform, const std::optional<FileNames>& names, Phases& phases);

}  // namespace deckgeom
