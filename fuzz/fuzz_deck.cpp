// Fuzz target: arbitrary bytes as a whole card file, run in memory through the
// same card reader, problem driver and report writer as a real run. A fatal
// card error (a field that does not convert, the deck ending early) is a normal
// way for a run to end; anything else escaping, a crash or a sanitizer report
// is a fault. Every output of the table of outputs runs too, on the same
// records, each writing into memory, and so does every rule of the deck
// check on the cards read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_reader.hpp"
#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"
#include "check/deck_rules.hpp"
#include "driver/deck_phases.hpp"
#include "driver/output_table.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_outputs.hpp"
#include "driver/run_stamp.hpp"
#include "text/report_writer.hpp"

namespace {

// Standard error of the --explain lines, kept in memory.
class MemoryConsole : public deckgeom::Console {
 public:
  void write(std::string_view text) override { text_.append(text); }
  std::optional<std::string> read_line() override { return std::nullopt; }

 private:
  std::string text_;
};

// Every output file and folder, in memory: what is written is dropped.
class MemoryFiles : public deckgeom::OutputFiles {
 public:
  std::unique_ptr<deckgeom::ByteSink> open_output(const std::string&) override {
    return std::make_unique<deckgeom::StringSink>();
  }
  void make_directory(const std::string&) override {}
};

// Hands each card to the outputs and keeps it for the deck check's rules.
class KeepingWatcher : public deckgeom::CardWatcher {
 public:
  explicit KeepingWatcher(deckgeom::CardWatcher* next) : next_(next) {}
  void card_read(const deckgeom::CardTrace& card) override {
    if (next_ != nullptr) next_->card_read(card);
    if (card.format != nullptr) cards.push_back(card);
  }
  std::vector<deckgeom::CardTrace> cards;

 private:
  deckgeom::CardWatcher* next_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace deckgeom;
  static const RunStamp stamp{"14-DEC-26", "13:05:09"};
  StringLineSource source(std::string(reinterpret_cast<const char*>(data), size));
  CardReader cards(source, "/fuzz/deck.cards");
  StringSink sink;
  ReportWriter report(sink);
  DeckPhases phases;
  MemoryConsole errors;
  MemoryFiles files;
  std::vector<OutputRequest> requests;
  for (const OutputRow& row : output_table()) {
    requests.push_back(OutputRequest{&row, row.value == OptionValue::none ? "" : std::string("/fuzz/out") + row.flag});
  }
  RunOutputs outputs(phases, requests,
                     OutputOpening{files, errors, "deck.cards", stamp, XmlDateTime{}, WriteMode::in_line});
  KeepingWatcher watcher(outputs.card_watcher());
  cards.set_watcher(&watcher);
  try {
    run_deck(cards, report, stamp, phases, outputs.observer());
  } catch (const FatalCardError& e) {
    // The run stops here, as a real run would with its exit status.
    outputs.run_stopped(RunStopped{exit_code(e.status()), e.what(), RunStopped::CardAtFault{e.what(), e.place()}});
  }
  report.close();
  outputs.finish();
  (void)rule_findings(watcher.cards, true);
  return 0;
}
