#include "driver/run.hpp"

#include "cards/fatal_error.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_stamp.hpp"

namespace deckgeom {
namespace {

void diagnose(Platform& platform, int number, const std::string& message) {
  platform.errors.write("deckgeom: error " + std::to_string(number) + ": " + message + "\n");
}

// Closes the report after a failure; a write error there is reported too.
void close_after_failure(Platform& platform, ReportWriter& report) {
  try {
    report.close();
  } catch (const FileError& e) {
    diagnose(platform, exit_io_error, e.what());
  }
}

}  // namespace

int run_program(Platform& platform, const std::optional<FileNames>& names, Phases& phases) {
  std::optional<OpenedFiles> files;
  try {
    SetioResult setup = setio(platform, names);
    if (!setup.files) return setup.exit_status;
    files = std::move(setup.files);
  } catch (const FatalCardError& e) {
    diagnose(platform, e.status(), e.what());
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform, exit_io_error, e.what());
    return exit_io_error;
  }

  const RunStamp stamp = make_run_stamp(platform.clock.local_now());
  CardReader cards(*files->cards, files->card_path);
  ReportWriter report(*files->report);
  try {
    run_deck(cards, report, stamp, phases);
    report.close();
    return exit_normal;
  } catch (const FatalCardError& e) {
    diagnose(platform, e.status(), e.what());
    close_after_failure(platform, report);
    return e.status();
  } catch (const FileError& e) {
    diagnose(platform, exit_io_error, e.what());
    close_after_failure(platform, report);
    return exit_io_error;
  }
}

}  // namespace deckgeom
