// The command line: the two file names (or none, for the dialogue at the
// terminal) and the outputs asked for beside the report.
#pragma once

#include <optional>
#include <string>

#include "driver/setio.hpp"

namespace deckgeom {

// Outputs beside the report; an empty name asks for none.
struct ExtraOutputs {
  std::string csv;      // --csv FILE
  std::string pnezd;    // --pnezd FILE
  std::string landxml;  // --landxml FILE
  std::string svg_dir;  // --svg DIR
  std::string dxf;      // --dxf FILE
  std::string html;     // --html FILE: the whole run as one page
  bool explain = false;  // --explain
  std::string listing;   // --listing FILE: every card and the values its fields were read as
  bool strict = false;   // --strict: a problem ending in an error makes the run's status 1
};

struct CommandLine {
  enum class Action { run, check, card_formats, help, version, usage_error };
  Action action = Action::run;
  std::optional<FileNames> names;  // none: ask at the terminal
  ExtraOutputs extra;
  std::string check_file;  // the card file to check, for Action::check
  std::string error;       // what is wrong, for usage_error
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The --help text: usage and one line for each option.
std::string usage_text();

}  // namespace deckgeom
