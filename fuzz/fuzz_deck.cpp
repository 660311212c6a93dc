// Fuzz target: arbitrary bytes as a whole card file, run in memory through the
// same card reader, problem driver and report writer as a real run. A fatal
// card error (a field that does not convert, the deck ending early) is a normal
// way for a run to end; anything else escaping, a crash or a sanitizer report
// is a fault. Every output beside the report runs too, on the same records.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cards/card_reader.hpp"
#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"
#include "text/report_writer.hpp"
#include "driver/deck_phases.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_stamp.hpp"
#include "outputs/csv_output.hpp"
#include "outputs/dxf_output.hpp"
#include "outputs/explain_output.hpp"
#include "outputs/html_output.hpp"
#include "outputs/landxml_output.hpp"
#include "outputs/output_set.hpp"
#include "outputs/pnezd_output.hpp"
#include "outputs/svg_output.hpp"

namespace {

// Standard error of the --explain lines, kept in memory.
class MemoryConsole : public deckgeom::Console {
 public:
  void write(std::string_view text) override { text_.append(text); }
  std::optional<std::string> read_line() override { return std::nullopt; }

 private:
  std::string text_;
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
  StringSink csv_sink, pnezd_sink, landxml_sink, dxf_sink;
  CsvOutput csv(csv_sink);
  PnezdOutput pnezd(pnezd_sink);
  LandXmlOutput landxml(landxml_sink, phases.alignment_model());
  DxfOutput dxf(dxf_sink, phases.alignment_model(), phases.span_state());
  SvgOutput svg([](const std::string&) { return std::make_unique<StringSink>(); }, phases.alignment_model(),
                phases.span_state());
  StringSink html_sink;
  HtmlOutput html(html_sink, phases.alignment_model(), phases.span_state(),
                  HtmlRunInfo{"deck.cards", stamp.date, stamp.time});
  cards.set_watcher(&html);
  MemoryConsole errors;
  ExplainOutput explain(errors, "deck.cards");
  OutputSet outputs;
  for (RunObserver* o : std::initializer_list<RunObserver*>{&csv, &pnezd, &landxml, &svg, &dxf, &html, &explain}) outputs.add(*o);
  try {
    run_deck(cards, report, stamp, phases, outputs);
  } catch (const FatalCardError& e) {
    // The run stops here, as a real run would with its exit status.
    html.run_stopped(e.what(), e.place());
  }
  report.close();
  csv.finish();
  pnezd.finish();
  landxml.finish();
  svg.finish();
  dxf.finish();
  html.finish();
  return 0;
}
