// The command line: the two file names (or none, for the dialogue at the
// terminal) and the outputs asked for beside the report.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver/output_table.hpp"
#include "driver/setio.hpp"

namespace deckgeom {

// The options that take no value and are no output: each is one row of
// command_flags(), which the command line reads and the help lists.
struct CommandFlags {
  bool help = false;          // -h, --help
  bool version = false;       // --version
  bool check = false;         // --check: check a deck instead of running it
  bool card_formats = false;  // --card-formats
  bool strict = false;        // --strict: a problem ending in an error makes the run's status 1
  bool yes = false;           // --yes, --force: an existing report is replaced without asking
  bool quiet = false;         // --quiet: no progress on standard error
};
struct FlagRow {
  const char* names;        // as the parser takes them: "-h,--help"
  const char* help;         // its line in --help; a line break goes on under the explanations
  bool CommandFlags::*set;  // what it sets
};
std::span<const FlagRow> command_flags();

// The outputs beside the report asked for, in the order of output_table(),
// and the choices for the run.
struct ExtraOutputs {
  std::vector<OutputRequest> outputs;
  bool strict = false;  // --strict
  bool yes = false;     // --yes, --force
  bool quiet = false;   // --quiet: no progress line, even at a terminal
};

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
