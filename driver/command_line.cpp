#include "driver/command_line.hpp"

#include <CLI/CLI.hpp>

#include <vector>

namespace deckgeom {

std::string usage_text() {
  return "usage: deckgeom [OPTIONS] [CARD_FILE REPORT_FILE]\n"
         "       deckgeom --help | --version\n"
         "\n"
         "Computes bridge deck geometry from a card file and writes the report file.\n"
         "Without file names the two names are asked for at the terminal.\n"
         "An existing report file is replaced only after a Y answer on standard input.\n"
         "\n"
         "Options (each output is written beside the report; none changes it):\n"
         "  --csv FILE       every computed point as a CSV table (RFC 4180, header row)\n"
         "  --pnezd FILE     every computed point as a P,N,E,Z,D point file for CAD and survey import\n"
         "  --landxml FILE   every computed point as a LandXML 1.2 CgPoint\n"
         "  --svg DIR        a plan drawing of each span and coordinate request, one SVG file each\n"
         "  --explain        one line on standard error, in plain words, for each problem ending in an error\n"
         "  --help           this text\n"
         "  --version        the program's version\n";
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine result;
  CLI::App app{"deckgeom"};
  app.set_help_flag();  // help is ours, with the usage above
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
  app.add_flag("--help", help);
  app.add_flag("--version", version);
  app.add_option("--csv", result.extra.csv);
  app.add_option("--pnezd", result.extra.pnezd);
  app.add_option("--landxml", result.extra.landxml);
  app.add_option("--svg", result.extra.svg_dir);
  app.add_flag("--explain", result.extra.explain);
  app.add_option("files", files);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.action = CommandLine::Action::usage_error;
    result.error = e.what();
    return result;
  }
  const bool any_output = !result.extra.csv.empty() || !result.extra.pnezd.empty() ||
                          !result.extra.landxml.empty() || !result.extra.svg_dir.empty() || result.extra.explain;
  if (help || version) {
    if (help && version) {
      result.action = CommandLine::Action::usage_error;
      result.error = "--help and --version go alone";
    } else if (!files.empty() || any_output) {
      result.action = CommandLine::Action::usage_error;
      result.error = std::string(help ? "--help" : "--version") + " goes alone";
    } else {
      result.action = help ? CommandLine::Action::help : CommandLine::Action::version;
    }
    return result;
  }
  if (files.size() == 2) {
    result.names = FileNames{files[0], files[1]};
  } else if (!files.empty()) {
    result.action = CommandLine::Action::usage_error;
    result.error = "give both the card file and the report file, or neither";
  }
  return result;
}

}  // namespace deckgeom
