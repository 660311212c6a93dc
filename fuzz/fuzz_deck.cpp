// Fuzz target: arbitrary bytes as a whole card file, run in memory through the
// same card reader, problem driver and report writer as a real run. A fatal
// card error (a field that does not convert, the deck ending early) is a normal
// way for a run to end; anything else escaping, a crash or a sanitizer report
// is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cards/card_reader.hpp"
#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"
#include "cards/report_writer.hpp"
#include "driver/deck_phases.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_stamp.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace deckgeom;
  static const RunStamp stamp{"14-DEC-26", "13:05:09"};
  StringLineSource source(std::string(reinterpret_cast<const char*>(data), size));
  CardReader cards(source, "/fuzz/deck.cards");
  StringSink sink;
  ReportWriter report(sink);
  DeckPhases phases;
  try {
    run_deck(cards, report, stamp, phases);
  } catch (const FatalCardError&) {
    // The run stops here, as a real run would with its exit status.
  }
  report.close();
  return 0;
}
