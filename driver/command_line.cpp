#include "driver/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <string_view>

namespace deckgeom {
namespace {

// Options that take no value.
constexpr std::string_view kFlags[] = {"-h",      "--help",  "--version", "--explain", "--strict",
                                       "--check", "--card-formats", "--yes", "--force"};

const OutputPathOption* path_option(std::string_view flag) {
  for (const OutputPathOption& o : output_path_options()) {
    if (flag == o.flag) return &o;
  }
  return nullptr;
}

bool is_flag(std::string_view flag) { return std::find(std::begin(kFlags), std::end(kFlags), flag) != std::end(kFlags); }

// A word the option parser takes for an option rather than a value.
bool looks_like_option(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

const char* value_word(OutputKind kind) { return kind == OutputKind::folder ? "folder name" : "file name"; }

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
    if (options_end || !looks_like_option(arg)) {
      ++positional;
      if (arg.empty()) {
        return positional == 1 ? "the card file name is empty"
               : positional == 2 ? "the report file name is empty"
                                 : "an empty file name is given";
      }
      continue;
    }
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
    const std::string flag(arg.substr(0, equals));
    if (is_flag(flag)) {
      if (equals != std::string_view::npos) return "option " + flag + " takes no value";
      continue;
    }
    const OutputPathOption* option = path_option(flag);
    if (option == nullptr) return "unknown option " + flag;
    if (++seen[flag] > 1) return "option " + flag + " is given twice";
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc && !looks_like_option(argv[i + 1])) {
      value = argv[++i];
    } else {
      return "option " + flag + " needs a " + value_word(option->kind);
    }
    if (value.empty()) return "option " + flag + " is given an empty " + value_word(option->kind);
  }
  return {};
}

CommandLine usage_error(std::string error) {
  CommandLine result;
  result.action = CommandLine::Action::usage_error;
  result.error = std::move(error);
  return result;
}

}  // namespace

const std::vector<OutputPathOption>& output_path_options() {
  static const std::vector<OutputPathOption> options = {
      {"--csv", OutputKind::file, &ExtraOutputs::csv, "every computed point as a CSV table (RFC 4180, header row)"},
      {"--pnezd", OutputKind::file, &ExtraOutputs::pnezd,
       "every computed point as a P,N,E,Z,D point file for CAD and survey import"},
      {"--landxml", OutputKind::file, &ExtraOutputs::landxml,
       "every computed point as a LandXML 1.2 CgPoint, each problem's alignment and profile"},
      {"--svg", OutputKind::folder, &ExtraOutputs::svg_dir,
       "a plan drawing of each span and coordinate request, one SVG file each"},
      {"--dxf", OutputKind::file, &ExtraOutputs::dxf, "the plan of the whole run as a CAD drawing (DXF R12), with elevations"},
      {"--html", OutputKind::file, &ExtraOutputs::html,
       "the whole run as one self-contained web page: plans, point tables, profiles, errors"},
      {"--listing", OutputKind::file, &ExtraOutputs::listing,
       "every card as read, each field with its columns, name and the value taken"},
  };
  return options;
}

std::vector<OutputPath> output_paths(const ExtraOutputs& extra) {
  std::vector<OutputPath> paths;
  for (const OutputPathOption& o : output_path_options()) {
    const std::string& name = extra.*o.name;
    if (!name.empty()) paths.push_back(OutputPath{o.flag, name, o.kind});
  }
  return paths;
}

std::string usage_text() {
  std::string text =
      "usage: deckgeom [OPTIONS] [CARD_FILE REPORT_FILE]\n"
      "       deckgeom --check CARD_FILE\n"
      "       deckgeom --card-formats | --help | --version\n"
      "\n"
      "Computes bridge deck geometry from a card file and writes the report file.\n"
      "Without file names the two names are asked for at the terminal.\n"
      "An existing report file is replaced only after a Y answer on standard input\n"
      "(or with --yes).\n"
      "\n"
      "Options (each output is written beside the report; none changes it):\n";
  constexpr std::size_t kHelpColumn = 17;  // where the explanations begin, after two blanks
  for (const OutputPathOption& o : output_path_options()) {
    std::string head = std::string(o.flag) + (o.kind == OutputKind::folder ? " DIR" : " FILE");
    head.resize(std::max(kHelpColumn, head.size() + 1), ' ');
    text += "  " + head + o.help + "\n";
  }
  text +=
      "  --explain        one line on standard error, in plain words, for each problem ending in an error\n"
      "  --strict         exit with status 1 when any problem ended with an error line\n"
      "  --yes, --force   replace an existing report file without asking\n"
      "  --check          read and compute the deck without writing anything; print errors and likely\n"
      "                   mis-punches as FILE:LINE:COLUMN lines; status 1 when there is any\n"
      "  --card-formats   the columns, edits and meaning of every card's fields (Markdown)\n"
      "  -h, --help       this text\n"
      "  --version        the program's version\n";
  return text;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  if (std::string error = lexical_error(argc, argv); !error.empty()) return usage_error(std::move(error));

  CommandLine result;
  CLI::App app{"deckgeom"};
  app.set_help_flag();  // help is ours, with the usage above
  bool help = false;
  bool version = false;
  bool check = false;
  bool card_formats = false;
  std::vector<std::string> files;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  for (const OutputPathOption& o : output_path_options()) app.add_option(o.flag, result.extra.*o.name);
  app.add_flag("--explain", result.extra.explain);
  app.add_flag("--strict", result.extra.strict);
  app.add_flag("--yes,--force", result.extra.yes);
  app.add_flag("--check", check);
  app.add_flag("--card-formats", card_formats);
  app.add_option("files", files);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError&) {
    // The words were checked above; what is left is no command line at all.
    return usage_error("the command line cannot be read");
  }
  const bool any_option =
      !output_paths(result.extra).empty() || result.extra.explain || result.extra.strict || result.extra.yes;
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
  return result;
}

}  // namespace deckgeom
