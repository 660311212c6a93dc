// Micro-benchmarks of the hot paths of a large run: reading card fields,
// editing Fw.d and Iw fields, locating X-Y points on the alignment, deck
// elevations, and whole span reports. Built with -DDECKGEOM_BENCH=ON (see the
// README's benchmark section).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "alignment/alignment_model.hpp"
#include "alignment/alignment_phase.hpp"
#include "cards/card_reader.hpp"
#include "cards/edit_layout.hpp"
#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"
#include "text/report_writer.hpp"
#include "driver/deck_phases.hpp"
#include "problem/problem_context.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_stamp.hpp"
#include "alignment/deck_elevation.hpp"
#include "alignment/point_location.hpp"
#include "alignment/survey_line.hpp"

namespace deckgeom {
namespace {

std::string example_deck(const std::string& name) {
  std::ifstream in(std::string(DECKGEOM_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The same card, over and over.
class RepeatedLine : public LineSource {
 public:
  explicit RepeatedLine(std::string card) : card_(std::move(card)) {}
  bool next_line(std::string& line) override {
    line = card_;
    return true;
  }

 private:
  std::string card_;
};

// Bytes that go nowhere, counted.
class CountingSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { count += bytes.size(); }
  std::size_t count = 0;
};

void card_field_reading(benchmark::State& state) {
  // A longitudinal line card: integers, words and implied-decimal reals.
  static const EditLayout line_card{"A1 I2 A3 I2 4F10.4 I1 A3 7A4"};
  RepeatedLine source("7 3PAR 2       9.0   2175.00    955.0    1000.0 1  GIRDER B (CHORDED)");
  CardReader reader(source, "bench.cards");
  for (auto _ : state) benchmark::DoNotOptimize(reader.read(line_card, EndOfCards::not_allowed));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(card_field_reading);

void edit_fields(benchmark::State& state, const char* notation, std::vector<ReportValue> values) {
  const EditLayout layout{notation};
  CountingSink sink;
  ReportWriter report(sink);
  for (auto _ : state) report.write(layout, values);
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.count));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK_CAPTURE(edit_fields, real_f12_4, " 8F12.4",
                  {12345.67891, -0.00004, 815.2300, 9986.5, -13.5, 1e9, 0.5, -40.0});
BENCHMARK_CAPTURE(edit_fields, integer_i5, " 8I5",
                  {std::int64_t{1}, std::int64_t{-20}, std::int64_t{999}, std::int64_t{12345}, std::int64_t{0},
                   std::int64_t{-9999}, std::int64_t{7}, std::int64_t{100000}});

// The alignment of the three-span example: tangent, a 4 degree curve,
// tangent, a profile with two vertical curves, lanes and superelevation.
AlignmentModel curved_alignment() {
  const std::string deck = example_deck("three-span-curve.cards");
  StringLineSource source(deck.substr(deck.find('\n') + 1));
  CardReader cards(source, "three-span-curve.cards");
  StringSink sink;
  ReportWriter report(sink);
  TitleState title;
  ProblemContext problem{cards, report, title};
  AlignmentModel model;
  read_alignment(problem, model);
  return model;
}

// Points on and beside the survey line, from behind the P.C. to beyond the P.T.
std::vector<std::pair<double, double>> points_near(const AlignmentModel& model) {
  std::vector<std::pair<double, double>> points;
  for (double sta = 2010.0; sta < 2590.0; sta += 7.3) {
    const SurveyPoint p = eval_station(model, sta);
    const double offset = (static_cast<int>(sta) % 41) - 20.0;
    points.emplace_back(p.at.x + offset * p.radial_cos, p.at.y + offset * p.radial_sin);
  }
  return points;
}

void locate_point_on_curve(benchmark::State& state) {
  const AlignmentModel model = curved_alignment();
  const auto points = points_near(model);
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& [x, y] = points[k++ % points.size()];
    benchmark::DoNotOptimize(locate_point(model, x, y));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(locate_point_on_curve);

void deck_elevation(benchmark::State& state) {
  AlignmentModel model = curved_alignment();
  double sta = 2000.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(elevation_at(model, sta, -17.25));
    sta = sta > 2590.0 ? 2000.0 : sta + 3.7;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(deck_elevation);

// A whole problem in memory: alignment, spans, bent solution, T-lines and
// every report page.
void whole_span_report(benchmark::State& state, const char* deck_name) {
  const std::string deck = example_deck(deck_name);
  const RunStamp stamp{"14-DEC-26", "13:05:09"};
  std::size_t bytes = 0;
  for (auto _ : state) {
    StringLineSource source(deck);
    CardReader cards(source, deck_name);
    CountingSink sink;
    ReportWriter report(sink);
    DeckPhases phases;
    run_deck(cards, report, stamp, phases);
    report.close();
    bytes += sink.count;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(whole_span_report, sample, "sample.cards");
BENCHMARK_CAPTURE(whole_span_report, three_span_curve, "three-span-curve.cards");
BENCHMARK_CAPTURE(whole_span_report, flared_taper, "flared-taper.cards");

}  // namespace
}  // namespace deckgeom

BENCHMARK_MAIN();
