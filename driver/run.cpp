#include "driver/run.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "cards/fatal_error.hpp"
#include "driver/diagnostic.hpp"
#include "driver/output_table.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_outputs.hpp"
#include "driver/run_stamp.hpp"

namespace deckgeom {
namespace {

// The fatal card error again, in the form compilers use, pointing at the card
// and, for a field that does not convert, its columns.
std::string fatal_place_text(const std::string& card_name, const FatalCardError& e) {
  const std::string message = place_message(e);
  if (message.empty()) return {};
  const CardPlace& place = e.place();
  std::string where = card_name + ":" + std::to_string(place.line) + ":";
  if (place.first_column > 0) where += std::to_string(place.first_column) + ":";
  return where + " " + error_text(e.status(), message) + "\n";
}

void diagnose_fatal(Platform& platform, const std::string& card_name, const FatalCardError& e) {
  diagnose(platform.errors, e.status(), e.what());
  platform.errors.write(fatal_place_text(card_name, e));
}

// Closes the report after a failure; a write error there is reported too.
void close_after_failure(Platform& platform, ReportWriter& report) {
  try {
    report.close();
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
  }
}

// Completes the outputs after a run that stopped; a write error there is
// reported too.
void finish_after_failure(Platform& platform, std::optional<RunOutputs>& outputs, const RunStopped& stop) {
  if (!outputs) return;
  try {
    outputs->run_stopped(stop);
    outputs->finish();
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
  }
}

}  // namespace

ExitStatus run_program(Platform& platform, const std::optional<FileNames>& names, DeckPhases& phases,
                       const ExtraOutputs& extra) {
  std::optional<OpenedFiles> files;
  try {
    SetioResult setup = setio(platform, names, SetupChoices{extra.yes, output_paths(extra.outputs)});
    if (!setup.files) return setup.exit_status;
    files = std::move(setup.files);
  } catch (const FatalCardError& e) {
    diagnose(platform.errors, e.status(), e.what());
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    return ExitStatus::io_error;
  }

  // The time of the run, read once: the page headers show it, and the XML
  // too unless a reproducible build fixes the time it gives.
  const std::tm now = platform.clock.local_now();
  const RunStamp stamp = make_run_stamp(now);
  const XmlDateTime written = xml_date_time(platform.clock.source_date().value_or(now));
  std::optional<RunOutputs> outputs;
  try {
    outputs.emplace(phases, extra.outputs,
                    OutputOpening{platform.files, platform.errors, files->card_name, stamp, written, WriteMode::behind});
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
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
    const std::string cause = place_message(e);
    RunStopped stop{exit_code(e.status()), cause.empty() ? e.what() : cause, std::nullopt};
    stop.card = RunStopped::CardAtFault{error_text(e.status(), e.what()) + "\n" + fatal_place_text(files->card_name, e),
                                        e.place()};
    close_after_failure(platform, report);
    finish_after_failure(platform, outputs, stop);
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    close_after_failure(platform, report);
    finish_after_failure(platform, outputs, RunStopped{exit_code(ExitStatus::io_error), e.what(), std::nullopt});
    return ExitStatus::io_error;
  }
}

}  // namespace deckgeom
