// deckgeom: plan geometry and finished elevations of highway bridge decks.
// Reads a deck of cards, writes the report. See README.md.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cards/card_formats.hpp"
#include "cards/fatal_error.hpp"
#include "driver/command_line.hpp"
#include "driver/conversions.hpp"
#include "driver/deck_check.hpp"
#include "driver/deck_phases.hpp"
#include "driver/interruption.hpp"
#include "driver/run.hpp"
#include "errors/error_numbers.hpp"
#include "named/field_names.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (deckgeom::is_conversion(args)) {
    deckgeom::SystemPlatform system;
    deckgeom::Platform platform = system.platform();
    return deckgeom::exit_code(deckgeom::run_conversion(platform, args));
  }
  const deckgeom::CommandLine command = deckgeom::parse_command_line(argc, argv);
  switch (command.action) {
    case deckgeom::CommandLine::Action::help:
      std::fputs(deckgeom::usage_text().c_str(), stdout);
      return deckgeom::exit_code(deckgeom::ExitStatus::normal);
    case deckgeom::CommandLine::Action::version:
      std::puts("deckgeom " DECKGEOM_VERSION);
      return deckgeom::exit_code(deckgeom::ExitStatus::normal);
    case deckgeom::CommandLine::Action::usage_error:
      std::fprintf(stderr, "deckgeom: %s\n%s\n", command.error.c_str(), deckgeom::kTryHelp);
      return deckgeom::exit_code(deckgeom::ExitStatus::usage);
    case deckgeom::CommandLine::Action::card_formats:
      std::fputs(deckgeom::card_formats_reference(&deckgeom::named_form_names()).c_str(), stdout);
      return deckgeom::exit_code(deckgeom::ExitStatus::normal);
    case deckgeom::CommandLine::Action::check:
    case deckgeom::CommandLine::Action::run:
      break;
  }
  deckgeom::SystemPlatform system;
  deckgeom::Platform platform = system.platform();
  deckgeom::DeckPhases phases;
  if (command.action == deckgeom::CommandLine::Action::check) {
    return deckgeom::exit_code(deckgeom::check_deck(platform, command.check_file, phases));
  }
  // Ctrl-C, a kill or a hang-up ends the run with every old file as it was.
  deckgeom::install_interruption_handlers();
  // A reader of the report on standard output that goes away (a pipe into
  // head) is a write error like any other: said once, every other file left
  // as it was.
  std::signal(SIGPIPE, SIG_IGN);
  return deckgeom::exit_code(deckgeom::run_program(platform, command.names, phases, command.extra));
}
