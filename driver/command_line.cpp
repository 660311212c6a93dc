#include "driver/command_line.hpp"

#include <CLI/CLI.hpp>

#include <vector>

namespace deckgeom {

std::string usage_text() {
  return "usage: deckgeom [OPTIONS] [CARD_FILE REPORT_FILE]\n"
         "       deckgeom --check CARD_FILE\n"
         "       deckgeom --card-formats | --help | --version\n"
         "\n"
         "Computes bridge deck geometry from a card file and writes the report file.\n"
         "Without file names the two names are asked for at the terminal.\n"
         "An existing report file is replaced only after a Y answer on standard input.\n"
         "\n"
         "Options (each output is written beside the report; none changes it):\n"
         "  --csv FILE       every computed point as a CSV table (RFC 4180, header row)\n"
         "  --pnezd FILE     every computed point as a P,N,E,Z,D point file for CAD and survey import\n"
         "  --landxml FILE   every computed point as a LandXML 1.2 CgPoint, each problem's alignment and profile\n"
         "  --svg DIR        a plan drawing of each span and coordinate request, one SVG file each\n"
         "  --dxf FILE       the plan of the whole run as a CAD drawing (DXF R12), with elevations\n"
         "  --html FILE      the whole run as one self-contained web page: plans, point tables, profiles, errors\n"
         "  --explain        one line on standard error, in plain words, for each problem ending in an error\n"
         "  --listing FILE   every card as read, each field with its columns, name and the value taken\n"
         "  --strict         exit with status 1 when any problem ended with an error line\n"
         "  --check          read and compute the deck without writing anything; print errors and likely\n"
         "                   mis-punches as FILE:LINE:COLUMN lines; status 1 when there is any\n"
         "  --card-formats   the columns, edits and meaning of every card's fields (Markdown)\n"
         "  --help           this text\n"
         "  --version        the program's version\n";
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine result;
  CLI::App app{"deckgeom"};
  app.set_help_flag();  // help is ours, with the usage above
  bool help = false;
  bool version = false;
  bool check = false;
  bool card_formats = false;
  std::vector<std::string> files;
  app.add_flag("--help", help);
  app.add_flag("--version", version);
  app.add_option("--csv", result.extra.csv);
  app.add_option("--pnezd", result.extra.pnezd);
  app.add_option("--landxml", result.extra.landxml);
  app.add_option("--svg", result.extra.svg_dir);
  app.add_option("--dxf", result.extra.dxf);
  app.add_option("--html", result.extra.html);
  app.add_flag("--explain", result.extra.explain);
  app.add_option("--listing", result.extra.listing);
  app.add_flag("--strict", result.extra.strict);
  app.add_flag("--check", check);
  app.add_flag("--card-formats", card_formats);
  app.add_option("files", files);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.action = CommandLine::Action::usage_error;
    result.error = e.what();
    return result;
  }
  const bool any_output = !result.extra.csv.empty() || !result.extra.pnezd.empty() ||
                          !result.extra.landxml.empty() || !result.extra.svg_dir.empty() || !result.extra.dxf.empty() ||
                          !result.extra.html.empty() ||
                          result.extra.explain ||
                          !result.extra.listing.empty() || result.extra.strict;
  if (check || card_formats) {
    if (check && card_formats) {
      result.action = CommandLine::Action::usage_error;
      result.error = "--check and --card-formats go alone";
    } else if (card_formats && (!files.empty() || any_output || help || version)) {
      result.action = CommandLine::Action::usage_error;
      result.error = "--card-formats goes alone";
    } else if (check && (files.size() != 1 || any_output || help || version)) {
      result.action = CommandLine::Action::usage_error;
      result.error = "--check takes one card file and no other option";
    } else if (check) {
      result.action = CommandLine::Action::check;
      result.check_file = files[0];
    } else {
      result.action = CommandLine::Action::card_formats;
    }
    return result;
  }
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
