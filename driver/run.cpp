#include "driver/run.hpp"

#include "cards/fatal_error.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_stamp.hpp"
#include "outputs/card_listing.hpp"
#include "outputs/csv_output.hpp"
#include "outputs/dxf_output.hpp"
#include "outputs/explain_output.hpp"
#include "outputs/html_output.hpp"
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

// The fatal card error again, in the form compilers use, pointing at the card
// and, for a field that does not convert, its columns.
std::string fatal_place_text(const std::string& card_name, const FatalCardError& e) {
  const std::string message = place_message(e);
  if (message.empty()) return {};
  const CardPlace& place = e.place();
  std::string where = card_name + ":" + std::to_string(place.line) + ":";
  if (place.first_column > 0) where += std::to_string(place.first_column) + ":";
  return where + " error " + std::to_string(exit_code(e.status())) + ": " + message + "\n";
}

void diagnose_fatal(Platform& platform, const std::string& card_name, const FatalCardError& e) {
  diagnose(platform, e.status(), e.what());
  platform.errors.write(fatal_place_text(card_name, e));
}

// Closes the report after a failure; a write error there is reported too.
void close_after_failure(Platform& platform, ReportWriter& report) {
  try {
    report.close();
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
  }
}

// Counts the problems of a run and those that ended with an error line.
class ProblemTally : public RunObserver {
 public:
  void problem_done(const Word&, const ProblemFailure* failure) override {
    ++problems;
    if (failure != nullptr) ++failed;
  }
  int problems = 0;
  int failed = 0;
};

// Tells every card watcher of the run (the listing, the page) of each card.
class CardWatchers : public CardWatcher {
 public:
  void add(CardWatcher& watcher) { watchers_.push_back(&watcher); }
  bool empty() const { return watchers_.empty(); }
  void card_read(const CardTrace& card) override {
    for (CardWatcher* w : watchers_) w->card_read(card);
  }

 private:
  std::vector<CardWatcher*> watchers_;
};

// The outputs beside the report that a run was asked for, open for writing.
class OpenedOutputs {
 public:
  // The drawings read the problem data of `phases`. `stamp` is the run's
  // date and time as the report shows them; `written`, as the XML gives them.
  OpenedOutputs(Platform& platform, const ExtraOutputs& extra, const std::string& card_name,
                const DeckPhases& phases, const RunStamp& stamp, const XmlDateTime& written) {
    set_.add(tally_);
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
      landxml_.emplace(*landxml_sink_, phases.alignment_model(), written);
      set_.add(*landxml_);
    }
    if (!extra.svg_dir.empty()) {
      platform.files.make_directory(extra.svg_dir);
      FileSystem& files = platform.files;
      const std::string dir = extra.svg_dir;
      svg_.emplace([&files, dir](const std::string& name) { return files.open_output(dir + "/" + name); },
                   phases.alignment_model(), phases.span_state(), WriteMode::behind);
      set_.add(*svg_);
    }
    if (!extra.dxf.empty()) {
      dxf_sink_ = platform.files.open_output(extra.dxf);
      dxf_.emplace(*dxf_sink_, phases.alignment_model(), phases.span_state(), WriteMode::behind);
      set_.add(*dxf_);
    }
    if (!extra.html.empty()) {
      html_sink_ = platform.files.open_output(extra.html);
      html_.emplace(*html_sink_, phases.alignment_model(), phases.span_state(),
                    HtmlRunInfo{card_name, stamp.date, stamp.time});
      set_.add(*html_);
      watchers_.add(*html_);
    }
    if (extra.explain) {
      explain_.emplace(platform.errors, card_name);
      set_.add(*explain_);
    }
    if (!extra.listing.empty()) {
      listing_sink_ = platform.files.open_output(extra.listing);
      listing_.emplace(*listing_sink_);
      watchers_.add(*listing_);
    }
  }

  RunObserver& observer() { return set_; }
  CardWatcher* card_watcher() { return watchers_.empty() ? nullptr : &watchers_; }
  // The run stopped at a fatal card error, as the diagnostics say it.
  void run_stopped(const std::string& message, const CardPlace& place) {
    if (html_) html_->run_stopped(message, place);
  }
  const ProblemTally& tally() const { return tally_; }

  // Completes every output file, after a run stopped by `stop` if given;
  // write errors throw FileError.
  void finish(const std::optional<RunStop>& stop = std::nullopt) {
    if (csv_) csv_->finish();
    if (pnezd_) pnezd_->finish();
    if (landxml_) landxml_->finish();
    if (svg_) svg_->finish(stop);
    if (dxf_) dxf_->finish(stop);
    if (html_) html_->finish();
    if (listing_) listing_->finish();
  }

 private:
  std::unique_ptr<ByteSink> csv_sink_, pnezd_sink_, landxml_sink_;
  std::optional<CsvOutput> csv_;
  std::optional<PnezdOutput> pnezd_;
  std::optional<LandXmlOutput> landxml_;
  std::optional<SvgOutput> svg_;
  std::unique_ptr<ByteSink> dxf_sink_;
  std::optional<DxfOutput> dxf_;
  std::optional<ExplainOutput> explain_;
  std::unique_ptr<ByteSink> listing_sink_;
  std::optional<CardListing> listing_;
  std::unique_ptr<ByteSink> html_sink_;
  std::optional<HtmlOutput> html_;
  CardWatchers watchers_;
  ProblemTally tally_;
  OutputSet set_;
};

// Completes the outputs after a run that stopped; a write error there is
// reported too.
void finish_after_failure(Platform& platform, std::optional<OpenedOutputs>& outputs, const RunStop& stop) {
  if (!outputs) return;
  try {
    outputs->finish(stop);
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
  }
}

}  // namespace

ExitStatus run_program(Platform& platform, const std::optional<FileNames>& names, DeckPhases& phases,
                       const ExtraOutputs& extra) {
  std::optional<OpenedFiles> files;
  try {
    SetioResult setup = setio(platform, names, SetupChoices{extra.yes, output_paths(extra)});
    if (!setup.files) return setup.exit_status;
    files = std::move(setup.files);
  } catch (const FatalCardError& e) {
    diagnose(platform, e.status(), e.what());
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
    return ExitStatus::io_error;
  }

  // The time of the run, read once: the page headers show it, and the XML
  // too unless a reproducible build fixes the time it gives.
  const std::tm now = platform.clock.local_now();
  const RunStamp stamp = make_run_stamp(now);
  const XmlDateTime written = xml_date_time(platform.clock.source_date().value_or(now));
  std::optional<OpenedOutputs> outputs;
  try {
    outputs.emplace(platform, extra, files->card_name, phases, stamp, written);
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
    return ExitStatus::io_error;
  }

  CardReader cards(*files->cards, files->card_path);
  cards.set_watcher(outputs->card_watcher());
  ReportWriter report(*files->report, WriteMode::behind);
  try {
    run_deck(cards, report, stamp, phases, outputs->observer());
    report.close();
    outputs->finish();
    // A clean run stays silent; otherwise one line says how many problems
    // ended with an error line, which a glance at the status would miss.
    const ProblemTally& tally = outputs->tally();
    if (tally.failed > 0) {
      platform.errors.write("deckgeom: " + std::to_string(tally.failed) + " of " + std::to_string(tally.problems) +
                            (tally.problems == 1 ? " problem" : " problems") +
                            " ended with an error; see the report\n");
      if (extra.strict) return ExitStatus::findings;
    }
    return ExitStatus::normal;
  } catch (const FatalCardError& e) {
    diagnose_fatal(platform, files->card_name, e);
    outputs->run_stopped("error " + std::to_string(exit_code(e.status())) + ": " + e.what() + "\n" +
                             fatal_place_text(files->card_name, e),
                         e.place());
    close_after_failure(platform, report);
    const std::string cause = place_message(e);
    finish_after_failure(platform, outputs, RunStop{exit_code(e.status()), cause.empty() ? e.what() : cause});
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform, ExitStatus::io_error, e.what());
    close_after_failure(platform, report);
    finish_after_failure(platform, outputs, RunStop{exit_code(ExitStatus::io_error), e.what()});
    return ExitStatus::io_error;
  }
}

}  // namespace deckgeom
