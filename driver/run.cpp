#include "driver/run.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "cards/fatal_error.hpp"
#include "driver/diagnostic.hpp"
#include "driver/output_table.hpp"
#include "driver/progress.hpp"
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
// False after a write error.
bool close_after_failure(Platform& platform, ReportWriter& report) {
  try {
    report.close();
    return true;
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    return false;
  }
}

// Completes the outputs after a run that stopped; a write error there is
// reported too. False after a write error.
bool finish_after_failure(Platform& platform, std::optional<RunOutputs>& outputs, const RunStopped& stop) {
  if (!outputs) return true;
  try {
    outputs->run_stopped(stop);
    outputs->finish();
    return true;
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    return false;
  }
}

// A file the run will not write: said as the other refused names are, and
// nothing is put in place.
void refuse_file(Platform& platform, const FileRefusal& e) {
  platform.errors.write(std::string("deckgeom: ") + e.what() + "\n");
  platform.files.abandon_written();
}

// Puts the run's files in place, all of them or none; a write error seen
// only now (a full disk at the last flush) leaves every old file as it was.
bool commit_files(Platform& platform) {
  try {
    platform.files.commit_written();
    return true;
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    platform.files.abandon_written();
    return false;
  }
}

// The run once its files are open: the outputs beside the report, every
// problem of the deck, and the files put in place.
ExitStatus run_opened(Platform& platform, OpenedFiles& files, DeckPhases& phases, const ExtraOutputs& extra,
                      ProgressMeter* progress) {
  // The time of the run, read once: the page headers, the page and the XML
  // all show it.
  const std::tm now = run_moment(platform.clock);
  const RunStamp stamp = make_run_stamp(now);
  const XmlDateTime written = xml_date_time(now);
  std::optional<RunOutputs> outputs;
  try {
    outputs.emplace(
        phases, extra.outputs,
        OutputOpening{platform.files, platform.errors, files.card_name, stamp, written, WriteMode::behind, files.named},
        progress);
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    platform.files.abandon_written();
    return ExitStatus::io_error;
  } catch (const FileRefusal& e) {
    refuse_file(platform, e);
    return ExitStatus::usage;
  }

  CardReader cards(*files.cards, files.card_path);
  cards.set_watcher(outputs->card_watcher());
  ReportWriter report(*files.report, WriteMode::behind);
  try {
    run_deck(cards, report, stamp, phases, outputs->observer());
    if (progress != nullptr) {
      progress->stage(names_standard_stream(files.report_name) ? "finishing the report"
                                                               : "finishing the report " + files.report_name);
    }
    report.close();
    outputs->finish();
    if (progress != nullptr) progress->stage("putting the files in place");
    if (!commit_files(platform)) return ExitStatus::io_error;
    if (progress != nullptr) progress->clear();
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
    diagnose_fatal(platform, files.card_name, e);
    const std::string cause = place_message(e);
    RunStopped stop{exit_code(e.status()), cause.empty() ? e.what() : cause, std::nullopt};
    stop.card = RunStopped::CardAtFault{error_text(e.status(), e.what()) + "\n" + fatal_place_text(files.card_name, e),
                                        e.place()};
    // The report and the outputs are kept up to the card at fault, as
    // far as the deck could be read.
    const bool closed = close_after_failure(platform, report);
    const bool finished = finish_after_failure(platform, outputs, stop);
    if (!closed || !finished) {
      platform.files.abandon_written();
      return ExitStatus::io_error;
    }
    // A deck that stops before its first report line (an empty deck) has
    // nothing to show: every old file stays as it was.
    if (!report.wrote_any_line()) {
      platform.files.abandon_written();
      return e.status();
    }
    if (!commit_files(platform)) return ExitStatus::io_error;
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    close_after_failure(platform, report);
    finish_after_failure(platform, outputs, RunStopped{exit_code(ExitStatus::io_error), e.what(), std::nullopt});
    platform.files.abandon_written();
    return ExitStatus::io_error;
  } catch (const FileRefusal& e) {
    // A drawing named like the deck or another file of the run: nothing is
    // put in place. The report and the outputs are ended first, quietly:
    // what they would say is beside the point now.
    try {
      report.close();
    } catch (const FileError&) {
    }
    try {
      if (outputs) outputs->finish();
    } catch (const FileError&) {
    }
    refuse_file(platform, e);
    return ExitStatus::usage;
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
  } catch (const MissingCardFile& e) {
    // The fixed line first, as scripts match it; then what it means.
    diagnose(platform.errors, e.status(), e.what());
    platform.errors.write("deckgeom: " + e.explanation() + "\n");
    return e.status();
  } catch (const FatalCardError& e) {
    diagnose(platform.errors, e.status(), e.what());
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    return ExitStatus::io_error;
  } catch (const FileRefusal& e) {
    refuse_file(platform, e);
    return ExitStatus::usage;
  }

  // Once the dialogue is over, a terminal on standard error shows how the
  // run goes; every message of the run clears the line first. Not over a
  // report that is itself going to the terminal.
  const bool report_on_screen = names_standard_stream(files->report_name) && platform.standard.is_terminal();
  if (extra.quiet || report_on_screen || !platform.errors.is_terminal()) {
    return run_opened(platform, *files, phases, extra, nullptr);
  }
  ProgressMeter progress(platform.errors, platform.clock);
  Platform shown{platform.console, platform.standard, progress.messages(), platform.files, platform.clock};
  return run_opened(shown, *files, phases, extra, &progress);
}

}  // namespace deckgeom
