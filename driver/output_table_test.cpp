// A new output is one class and one row of a table: a counting output,
// registered beside the --csv row in a table of the test's own, is opened,
// told of a whole run and finished by the same loops as every output.
#include "driver/output_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card_reader.hpp"
#include "cards/line_source.hpp"
#include "driver/deck_phases.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_outputs.hpp"
#include "text/report_writer.hpp"

namespace deckgeom {
namespace {

// The whole new output: the rows and problems of a run, written as one line.
class CountingOutput : public Output {
 public:
  explicit CountingOutput(ByteSink& sink) : sink_(sink) {}
  void row(const RowEvent&) override { ++rows_; }
  void problem_done(const ProblemDone&) override { ++problems_; }
  void finish() override {
    sink_.write(std::to_string(rows_) + " rows, " + std::to_string(problems_) + " problems\n");
    sink_.finish();
  }

 private:
  ByteSink& sink_;
  int rows_ = 0;
  int problems_ = 0;
};

// ...and its row.
const OutputRow kCountRow = {
    "--count", OptionValue::file, "the rows and problems of the run",
    [](const OutputOpening& o, const std::string& path) { return output_with_file<CountingOutput>(o.files, path); }};

// Files kept in memory by name.
class MemoryFiles : public OutputFiles {
 public:
  std::unique_ptr<ByteSink> open_output(const std::string& name) override {
    return std::make_unique<NamedSink>(files[name]);
  }
  void make_directory(const std::string&) override {}
  std::map<std::string, std::string> files;

 private:
  class NamedSink : public ByteSink {
   public:
    explicit NamedSink(std::string& bytes) : bytes_(bytes) {}
    void write(std::string_view bytes) override { bytes_.append(bytes); }

   private:
    std::string& bytes_;
  };
};

class NoConsole : public Console {
 public:
  void write(std::string_view) override {}
  std::optional<std::string> read_line() override { return std::nullopt; }
};

const OutputRow& csv_row() {
  const std::span<const OutputRow> table = output_table();
  const auto csv =
      std::find_if(table.begin(), table.end(), [](const OutputRow& r) { return r.flag == std::string("--csv"); });
  EXPECT_NE(csv, table.end());
  return *csv;
}

TEST(OutputTable, AnOutputOfOneClassAndOneRowIsOpenedToldAndFinished) {
  const OutputRow table[] = {csv_row(), kCountRow};
  const std::vector<OutputRequest> requests = {{&table[0], "run.csv"}, {&table[1], "run.count"}};

  const std::vector<OutputPath> paths = output_paths(requests);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1].option, "--count");
  EXPECT_EQ(paths[1].name, "run.count");

  std::ifstream in(std::string(DECKGEOM_SOURCE_DIR) + "/examples/sample.cards", std::ios::binary);
  std::ostringstream deck;
  deck << in.rdbuf();
  StringLineSource source(deck.str());
  CardReader cards(source, "sample.cards");
  StringSink report_bytes;
  ReportWriter report(report_bytes);
  DeckPhases phases;
  MemoryFiles files;
  NoConsole errors;
  const RunStamp stamp{"14-DEC-26", "13:05:09"};
  RunOutputs outputs(phases, requests, OutputOpening{files, errors, "sample.cards", stamp, {}, WriteMode::in_line});
  run_deck(cards, report, stamp, phases, outputs.observer());
  outputs.finish();

  // As many rows as the CSV table has below its header, and the one problem
  // of the sample deck.
  const std::string& csv = files.files["run.csv"];
  const long csv_rows = std::count(csv.begin(), csv.end(), '\n') - 1;
  ASSERT_GT(csv_rows, 0);
  EXPECT_EQ(files.files["run.count"], std::to_string(csv_rows) + " rows, 1 problems\n");
}

}  // namespace
}  // namespace deckgeom
