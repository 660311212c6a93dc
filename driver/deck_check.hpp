// `deckgeom --check CARD_FILE`: reads and computes the whole deck as a run
// would, writing no report and no output file, and prints what a designer
// should look at before trusting the report: every error that would end a
// problem or the run, and the likely mis-punches, as FILE:LINE:COLUMN lines
// on standard output.
#pragma once

#include <string>

#include "driver/phases.hpp"
#include "driver/platform.hpp"

namespace deckgeom {

// Returns the exit status: 0 when nothing was found, 1 when something was,
// the file statuses (29, 74) when the card file cannot be read.
ExitStatus check_deck(Platform& platform, const std::string& card_file, Phases& phases);

}  // namespace deckgeom
