// The command line: the two file names (or none, for the dialogue at the
// terminal) and the outputs asked for beside the report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/setio.hpp"

namespace deckgeom {

// Outputs beside the report and choices for the run; an empty name asks for
// no such output.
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
  bool yes = false;      // --yes, --force: an existing report is replaced without asking
};

// An option that names where an output beside the report goes. Every such
// option is one row of output_path_options(): the command line reads it, the
// help lists it, and the run checks its path before the report is touched.
struct OutputPathOption {
  const char* flag;                    // "--csv"
  OutputKind kind;                     // a file, or a folder of files
  std::string ExtraOutputs::*name;     // where the command line puts the name
  const char* help;                    // its line in --help
};
const std::vector<OutputPathOption>& output_path_options();

// The outputs of `extra` that were asked for, with their options and names,
// in the order of output_path_options().
std::vector<OutputPath> output_paths(const ExtraOutputs& extra);

struct CommandLine {
  enum class Action { run, check, card_formats, help, version, usage_error };
  Action action = Action::run;
  std::optional<FileNames> names;  // none: ask at the terminal
  ExtraOutputs extra;
  std::string check_file;  // the card file to check, for Action::check
  std::string error;       // what is wrong, in one line, for usage_error
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The --help text: usage and one line for each option.
std::string usage_text();

// The line that follows a usage error on standard error.
inline constexpr const char* kTryHelp = "Try 'deckgeom --help'.";

}  // namespace deckgeom
