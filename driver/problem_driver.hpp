// The main loop of a run: one forward pass over the card deck, problem by
// problem. Each problem gets a page header and its title, then its alignment
// and span phases; a problem a phase rejects gets an error line and the
// driver skips to the next card with "*" in column 1. A "9" card or the end
// of the card file after a problem ends the run.
#pragma once

#include "cards/card_reader.hpp"
#include "text/report_writer.hpp"
#include "driver/phases.hpp"
#include "driver/run_stamp.hpp"

namespace deckgeom {

// Runs every problem of the deck, telling `observer` of every row, span and
// problem end. Fatal card errors propagate as FatalCardError.
void run_deck(CardReader& cards, ReportWriter& report, const RunStamp& stamp, Phases& phases,
              RunObserver& observer = no_observer());

// After a fatal card error stopped run_deck (for a check that reads the
// whole deck): passes over the cards up to the next one with "*" in column 1
// (the card at fault itself when it is one) and runs the problems from there
// as run_deck does. Returns at a "9" card or the end of the card file.
void resume_deck(CardReader& cards, ReportWriter& report, const RunStamp& stamp, Phases& phases,
                 RunObserver& observer = no_observer());

}  // namespace deckgeom
