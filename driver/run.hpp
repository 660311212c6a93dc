// One whole run on a given platform: file setup, the run's date and time,
// every problem of the deck, and the fatal-error diagnostics with their exit
// status. main() only parses the command line and supplies the real platform.
#pragma once

#include <optional>

#include "driver/command_line.hpp"
#include "driver/deck_phases.hpp"
#include "driver/platform.hpp"
#include "driver/setio.hpp"
#include "errors/error_numbers.hpp"

namespace deckgeom {

// Returns the status the run ends with. The outputs in `extra` are created
// once the report is open (after any overwrite question) and written as the
// run goes.
ExitStatus run_program(Platform& platform, const std::optional<FileNames>& names, DeckPhases& phases,
                       const ExtraOutputs& extra = {});

}  // namespace deckgeom
