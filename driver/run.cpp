#include "driver/run.hpp"

#include "cards/fatal_error.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_stamp.hpp"
#include "outputs/csv_output.hpp"
#include "outputs/explain_output.hpp"
#include "outputs/landxml_output.hpp"
#include "outputs/output_set.hpp"
#include "outputs/pnezd_output.hpp"
#include "outputs/svg_output.hpp"

namespace deckgeom {
namespace {

// A fatal diagnostic: the status the run ends with is its error number.
void diagnose(Platform& platform, ExitStatus status, const std::string& message) {
  platform.errors.write("deckgeom: error " + std::to_string(exit_code(status)) + ": " + message + "\n");
}

// Closes the report after a failure; a write error there is reported too.
void close_after_failure(Platform& platform, ReportWriter& report) {
  try {
    report.close();
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
  }
}

// The outputs beside the report that a run was asked for, open for writing.
class OpenedOutputs {
 public:
  OpenedOutputs(Platform& platform, const ExtraOutputs& extra, const std::string& card_name) {
    if (!extra.csv.empty()) {
      csv_sink_ = platform.files.open_output(extra.csv);
      csv_.emplace(*csv_sink_);
      set_.add(*csv_);
    }
    if (!extra.pnezd.empty()) {
      pnezd_sink_ = platform.files.open_output(extra.pnezd);
      pnezd_.emplace(*pnezd_sink_);
      set_.add(*pnezd_);
    }
    if (!extra.landxml.empty()) {
      landxml_sink_ = platform.files.open_output(extra.landxml);
      landxml_.emplace(*landxml_sink_);
      set_.add(*landxml_);
    }
    if (!extra.svg_dir.empty()) {
      platform.files.make_directory(extra.svg_dir);
      FileSystem& files = platform.files;
      const std::string dir = extra.svg_dir;
      svg_.emplace([&files, dir](const std::string& name) { return files.open_output(dir + "/" + name); });
      set_.add(*svg_);
    }
    if (extra.explain) {
      explain_.emplace(platform.errors, card_name);
      set_.add(*explain_);
    }
  }

  RunObserver& observer() { return set_; }

  // Completes every output file; write errors throw FileError.
  void finish() {
    if (csv_) csv_->finish();
    if (pnezd_) pnezd_->finish();
    if (landxml_) landxml_->finish();
    if (svg_) svg_->finish();
  }

 private:
  std::unique_ptr<ByteSink> csv_sink_, pnezd_sink_, landxml_sink_;
  std::optional<CsvOutput> csv_;
  std::optional<PnezdOutput> pnezd_;
  std::optional<LandXmlOutput> landxml_;
  std::optional<SvgOutput> svg_;
  std::optional<ExplainOutput> explain_;
  OutputSet set_;
};

// Completes the outputs after a run that stopped; a write error there is
// reported too.
void finish_after_failure(Platform& platform, std::optional<OpenedOutputs>& outputs) {
  if (!outputs) return;
  try {
    outputs->finish();
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
  }
}

}  // namespace

ExitStatus run_program(Platform& platform, const std::optional<FileNames>& names, Phases& phases,
                       const ExtraOutputs& extra) {
  std::optional<OpenedFiles> files;
  try {
    SetioResult setup = setio(platform, names);
    if (!setup.files) return setup.exit_status;
    files = std::move(setup.files);
  } catch (const FatalCardError& e) {
    diagnose(platform, e.status(), e.what());
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
    return ExitStatus::io_error;
  }

  std::optional<OpenedOutputs> outputs;
  try {
    outputs.emplace(platform, extra, files->card_name);
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
    return ExitStatus::io_error;
  }

  const RunStamp stamp = make_run_stamp(platform.clock.local_now());
  CardReader cards(*files->cards, files->card_path);
  ReportWriter report(*files->report);
  try {
    run_deck(cards, report, stamp, phases, outputs->observer());
    report.close();
    outputs->finish();
    return ExitStatus::normal;
  } catch (const FatalCardError& e) {
    diagnose(platform, e.status(), e.what());
    close_after_failure(platform, report);
    finish_after_failure(platform, outputs);
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
    close_after_failure(platform, report);
    finish_after_failure(platform, outputs);
    return ExitStatus::io_error;
  }
}

}  // namespace deckgeom
