// deckgeom: plan geometry and finished elevations of highway bridge decks.
// Reads a deck of cards, writes the report. See README.md.
#include <cstdio>
#include <optional>
#include <string_view>

#include "cards/fatal_error.hpp"
#include "driver/deck_phases.hpp"
#include "driver/run.hpp"

namespace {

constexpr const char* usage =
    "usage: deckgeom [CARD_FILE REPORT_FILE]\n"
    "       deckgeom --help | --version\n"
    "\n"
    "Computes bridge deck geometry from a card file and writes the report file.\n"
    "Without arguments the two file names are asked for at the terminal.\n"
    "An existing report file is replaced only after a Y answer on standard input.\n";

}  // namespace

int main(int argc, char** argv) {
  std::optional<deckgeom::FileNames> names;
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(usage, stdout);
    return deckgeom::exit_normal;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::puts("deckgeom " DECKGEOM_VERSION);
    return deckgeom::exit_normal;
  }
  if (argc == 3 && argv[1][0] != '-' && argv[2][0] != '-') {
    names = deckgeom::FileNames{argv[1], argv[2]};
  } else if (argc != 1) {
    std::fputs(usage, stderr);
    return deckgeom::exit_usage;
  }
  deckgeom::SystemPlatform system;
  deckgeom::Platform platform = system.platform();
  deckgeom::DeckPhases phases;
  return deckgeom::run_program(platform, names, phases);
}
