/*
 * Turns the words of the command line into a CommandLine: an action to take, the files it works on
 * and the extras asked for. Two tables drive it, command_flags() here and output_table()
 * elsewhere, and the word check, the CLI11 parser and the help text all loop over them, so a new
 * row reaches all three. parse_command_line first runs lexical_error over the raw words, so that
 * spelling mistakes get their own messages, then lets CLI11 fill the variables, and last checks
 * which options may stand together. A failure at any stage comes back as a usage_error result with
 * its message.
 */
#include "driver/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "driver/conversions.hpp"

namespace deckgeom {
namespace {

// Null for a word that is no output's flag; otherwise a pointer into the table itself, not to a
// copy.
const OutputRow* output_option(std::string_view flag) {
  for (const OutputRow& o : output_table()) {
    if (flag == o.flag) return &o;
  }
  return nullptr;
}

// The names of a flag row, one by one: "-h,--help" is "-h" and "--help".
std::vector<std::string_view> flag_names(const FlagRow& row) {
  std::vector<std::string_view> names;
  // The views point into row.names and copy nothing. The last name has no comma after it, so it is
  // added after the loop, which also serves a row with a single name.
  std::string_view rest = row.names;
  for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1)) {
    names.push_back(rest.substr(0, comma));
  }
  names.push_back(rest);
  return names;
}

// An option that takes no value: a flag row's name, or an output that is a flag.
bool is_flag(std::string_view flag) {
  for (const FlagRow& row : command_flags()) {
    for (std::string_view name : flag_names(row)) {
      if (flag == name) return true;
    }
  }
  const OutputRow* output = output_option(flag);
  return output != nullptr && output->value == OptionValue::none;
}

// A word the option parser takes for an option rather than a value.
bool looks_like_option(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// Any value but folder reads as a file name, so callers must have set aside the outputs that take
// no value, as lexical_error does with is_flag.
const char* value_word(OptionValue value) { return value == OptionValue::folder ? "folder name" : "file name"; }

// What is wrong with the words of the command line as words, before they are
// read for their meaning: an option nobody knows, an option without its name
// or with an empty one, an option given twice, a flag given a value, an
// empty file name. Empty when nothing is.
std::string lexical_error(int argc, const char* const* argv) {
  std::map<std::string, int> seen;
  bool options_end = false;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    // A lone "-" is too short to look like an option, so it counts as a file name here; after "--"
    // even a word like "--strict" does.
    if (options_end || !looks_like_option(arg)) {
      ++positional;
      if (arg.empty()) {
        return positional == 1   ? "the card file name is empty"
               : positional == 2 ? "the report file name is empty"
                                 : "an empty file name is given";
      }
      continue;
    }
    // Only a word with two dashes is split, and at its first "=": "--name=a=b" gives the flag
    // "--name" and the value "a=b". Otherwise equals is npos and substr keeps the whole word, so
    // "-h=1" is looked up as it stands and is unknown.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
    const std::string flag(arg.substr(0, equals));
    if (is_flag(flag)) {
      if (equals != std::string_view::npos) return "option " + flag + " takes no value";
      continue;
    }
    const OutputRow* option = output_option(flag);
    if (option == nullptr) return "unknown option " + flag;
    if (++seen[flag] > 1) return "option " + flag + " is given twice";
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc && !looks_like_option(argv[i + 1])) {
      // Stepping i past the value keeps it from being counted as a file name on the next turn. A
      // separate word that looks like an option is not taken as a value; such a name has to be
      // joined on with "=".
      value = argv[++i];
    } else {
      return "option " + flag + " needs a " + value_word(option->value);
    }
    // An empty value must stop here, because parse_command_line takes an empty string to mean that
    // the output was not asked for.
    if (value.empty()) return "option " + flag + " is given an empty " + value_word(option->value);
  }
  return {};
}

// Starts from a fresh CommandLine, so nothing read before the error was found reaches the caller.
CommandLine usage_error(std::string error) {
  CommandLine result;
  result.action = CommandLine::Action::usage_error;
  result.error = std::move(error);
  return result;
}

// The text of one option in --help: its name and value, then from column 20
// its explanation, each further line of it indented as far.
void add_help_line(std::string& text, std::string head, std::string_view help) {
  constexpr std::size_t kHelpColumn = 17;  // where the explanations begin, after two blanks
  // Pads to 17 characters but leaves at least one blank: "--strict" (8) is filled to 17, while a
  // head of 20 becomes 21 and pushes its first line of explanation to the right of the later ones.
  head.resize(std::max(kHelpColumn, head.size() + 1), ' ');
  text += "  " + head;
  for (std::size_t line_break; (line_break = help.find('\n')) != std::string_view::npos;
       help.remove_prefix(line_break + 1)) {
    text.append(help.substr(0, line_break + 1));
    text.append(kHelpColumn + 2, ' ');
  }
  text.append(help);
  text += "\n";
}

}  // namespace

std::span<const FlagRow> command_flags() {
  // Static, because the returned span refers to this array after the function ends. The last
  // member of a row points to the bool in CommandFlags that the parser sets for it.
  static constexpr FlagRow flags[] = {
      {"--strict", "exit with status 1 when any problem ended with an error line", &CommandFlags::strict},
      {"--yes,--force", "replace an existing report file without asking", &CommandFlags::yes},
      {"--quiet", "show no progress on standard error (shown only when it is a terminal)", &CommandFlags::quiet},
      {"--check",
       "read and compute the deck without writing anything; print errors and likely\n"
       "mis-punches as FILE:LINE:COLUMN lines; status 1 when there is any",
       &CommandFlags::check},
      {"--card-formats", "the columns, edits and meaning of every card's fields (Markdown)",
       &CommandFlags::card_formats},
      {"-h,--help", "this text", &CommandFlags::help},
      {"--version", "the program's version", &CommandFlags::version},
  };
  return flags;
}

std::string usage_text() {
  std::string text =
      "usage: deckgeom [OPTIONS] [CARD_FILE REPORT_FILE]\n"
      "       deckgeom --check CARD_FILE\n"
      "       deckgeom --card-formats | --help | --version\n" +
      conversion_usage_lines() +
      "\n"
      "Computes bridge deck geometry from a card file and writes the report file.\n"
      "Without file names the two names are asked for at the terminal.\n"
      "An existing report file is replaced only after a Y answer on standard input\n"
      "(or with --yes). A CARD_FILE named *.toml is a deck in named fields.\n"
      "A CARD_FILE of - reads the cards from standard input; a REPORT_FILE of -\n"
      "writes the report to standard output.\n"
      "\n"
      "Options (each output is written beside the report; none changes it):\n";
  for (const OutputRow& o : output_table()) {
    const char* value = o.value == OptionValue::folder ? " DIR" : o.value == OptionValue::file ? " FILE" : "";
    add_help_line(text, std::string(o.flag) + value, o.help);
  }
  for (const FlagRow& f : command_flags()) {
    std::string names;
    // Rejoins the names with a blank for reading: "-h,--help" becomes "-h, --help".
    for (std::string_view name : flag_names(f)) names += (names.empty() ? "" : ", ") + std::string(name);
    add_help_line(text, names, f.help);
  }
  return text;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  if (std::string error = lexical_error(argc, argv); !error.empty()) return usage_error(std::move(error));

  CommandLine result;
  CLI::App app{"deckgeom"};
  app.set_help_flag();  // help is ours, with the usage above
  CommandFlags flags;
  std::vector<std::string> files;
  // CLI11 keeps a reference to each bool, so flags has to live until parse has run.
  for (const FlagRow& f : command_flags()) app.add_flag(f.names, flags.*f.set);
  const std::span<const OutputRow> outputs = output_table();
  // The parser is bound to the elements of values and asked, so both get their full size first and
  // must not grow before parse.
  std::vector<std::string> values(outputs.size());
  // A deque, since vector<bool> packs its elements and has no real bool to bind a reference to.
  std::deque<bool> asked(outputs.size(), false);  // an output that is a flag: given
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    if (outputs[k].value == OptionValue::none) {
      app.add_flag(outputs[k].flag, asked[k]);
    } else {
      app.add_option(outputs[k].flag, values[k]);
    }
  }
  // A name without dashes makes this positional, and the vector takes any number of words; how
  // many are right is decided below for each action.
  app.add_option("files", files);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError&) {
    // The words were checked above; what is left is no command line at all.
    return usage_error("the command line cannot be read");
  }
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    // Requests come out in table order, whatever order they were typed in. A flag output carries
    // an empty value.
    if (asked[k] || !values[k].empty()) result.extra.outputs.push_back(OutputRequest{&outputs[k], values[k]});
  }
  result.extra.strict = flags.strict;
  result.extra.yes = flags.yes;
  result.extra.quiet = flags.quiet;
  const bool help = flags.help;
  const bool version = flags.version;
  const bool check = flags.check;
  const bool card_formats = flags.card_formats;
  const bool any_option = !result.extra.outputs.empty() || flags.strict || flags.yes || flags.quiet;
  // Tested before help and version, so "--check --help" is answered with the rule for --check.
  if (check || card_formats) {
    if (check && card_formats) return usage_error("--check and --card-formats go alone");
    if (card_formats && (!files.empty() || any_option || help || version)) {
      return usage_error("--card-formats goes alone");
    }
    if (check && (files.size() != 1 || any_option || help || version)) {
      return usage_error("--check takes one card file and no other option");
    }
    if (check) {
      result.action = CommandLine::Action::check;
      // The size test above guarantees that files[0] exists.
      result.check_file = files[0];
    } else {
      result.action = CommandLine::Action::card_formats;
    }
    return result;
  }
  if (help || version) {
    if (help && version) return usage_error("--help and --version go alone");
    if (!files.empty() || any_option) return usage_error(std::string(help ? "--help" : "--version") + " goes alone");
    result.action = help ? CommandLine::Action::help : CommandLine::Action::version;
    return result;
  }
  if (files.size() == 2) {
    result.names = FileNames{files[0], files[1]};
  } else if (!files.empty()) {
    return usage_error(files.size() == 1 ? "give both the card file and the report file, or neither"
                                         : "give two file names, the card file and the report file; " +
                                               std::to_string(files.size()) + " are given");
  }
  // With no file names at all, names stays unset and action keeps its default.
  return result;
}

}  // namespace deckgeom
