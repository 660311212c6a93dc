#include "driver/setio.hpp"

#include <cerrno>
#include <cstring>

#include "cards/edit_layout.hpp"
#include "cards/fatal_error.hpp"
#include "driver/deck_source.hpp"
#include "text/layout_lines.hpp"

namespace deckgeom {
namespace {

const EditLayout input_prompt{R"(" ENTER INPUT FILE NAME:" $)"};
const EditLayout output_prompt{R"(" ENTER OUTPUT FILE NAME:" $)"};
const EditLayout overwrite_question{
    R"(" " "OUTPUT FILE ALREADY EXISTS. " " DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) ")"};
const EditLayout exiting_line{R"(" EXITING PROGRAM")"};

// Console lines carry no carriage control: every character is printed.
void say(Console& console, const EditLayout& layout) {
  for (const LayoutLine& line : build_lines(layout, {})) {
    console.write(line.text);
    if (!line.open) console.write("\n");
  }
}

// A typed name longer than the dialogue keeps is cut; say so.
std::string kept_name(Platform& platform, const std::string& line) {
  std::string name = typed_file_name(line);
  std::string whole = line;
  while (!whole.empty() && whole.back() == ' ') whole.pop_back();
  if (whole.size() > typed_name_length) {
    platform.errors.write("deckgeom: warning: the name was cut to " + std::to_string(typed_name_length) +
                          " characters: " + name + "\n");
  }
  return name;
}

// A file that must not be written over, named twice on the command line or
// the dialogue: says which and why on standard error.
SetioResult refuse(Platform& platform, const std::string& message) {
  platform.errors.write("deckgeom: " + message + "; name another file\n");
  return SetioResult{std::nullopt, ExitStatus::usage};
}

SetioResult refuse_deck(Platform& platform, const std::string& what, const std::string& name) {
  platform.errors.write("deckgeom: the " + what + " " + name +
                        " reads as a card deck (its first card is a title card); remove it first if it is to be "
                        "replaced\n");
  return SetioResult{std::nullopt, ExitStatus::usage};
}

// A standard stream is no file: it is one with nothing else.
bool one_file(Platform& platform, const std::string& a, const std::string& b) {
  if (names_standard_stream(a) || names_standard_stream(b)) return a == b;
  return a == b || platform.files.same_file(a, b);
}

// Says what stands in the way of writing the report or an output, as a
// FileError; nothing when nothing does.
void check_writable(Platform& platform, const std::string& name, OutputKind kind, const char* what) {
  const std::string obstacle = platform.files.write_obstacle(name, kind);
  if (!obstacle.empty()) throw FileError(std::string("cannot create ") + what + " " + name + ": " + obstacle);
}

}  // namespace

MissingCardFile::MissingCardFile(const std::string& name)
    : FatalCardError(ExitStatus::file_not_found,
                     "file not found, unit " + std::to_string(card_unit) + ", file " + name),
      explanation_("cannot open card file " + name + ": " + std::strerror(ENOENT)) {}

std::string typed_file_name(const std::string& line) {
  std::string name = line.substr(0, std::min(line.size(), typed_name_length));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

SetioResult setio(Platform& platform, const std::optional<FileNames>& given, const SetupChoices& choices) {
  FileNames names;
  if (given) {
    names = *given;
  } else {
    say(platform.console, input_prompt);
    auto input = platform.console.read_line();
    if (!input) return SetioResult{std::nullopt, ExitStatus::normal};
    names.cards = kept_name(platform, *input);
    say(platform.console, output_prompt);
    auto output = platform.console.read_line();
    if (!output) return SetioResult{std::nullopt, ExitStatus::normal};
    names.report = kept_name(platform, *output);
  }

  // "-" reads the cards from standard input, or writes the report to
  // standard output as the run goes.
  const bool cards_on_input = names_standard_stream(names.cards);
  const bool report_on_output = names_standard_stream(names.report);
  OpenedFiles files;
  NamedDeckSource named;
  files.cards = open_deck(platform, names.cards, &named);
  if (!named.card_places.empty()) files.named = std::make_shared<const NamedDeckSource>(std::move(named));
  if (!files.cards) {
    throw MissingCardFile(names.cards);
  }
  files.card_path = cards_on_input ? "standard input" : platform.files.full_path(names.cards);
  files.card_name = names.cards;
  files.report_name = names.report;

  const bool exists = !report_on_output && platform.files.exists(names.report);
  // Replacing the report would destroy the cards before they are read.
  if (!cards_on_input && !report_on_output && platform.files.same_file(names.cards, names.report)) {
    platform.errors.write("deckgeom: the report file " + names.report +
                          " is the card file itself; name another report file\n");
    return SetioResult{std::nullopt, ExitStatus::usage};
  }
  // Nor may an output beside the report take the place of the cards, the
  // report or another output.
  for (std::size_t i = 0; i < choices.outputs.size(); ++i) {
    const OutputPath& out = choices.outputs[i];
    if (names_standard_stream(out.name)) {
      return refuse(platform, "the " + out.option + " file " + out.name +
                                  " would be standard output, which only the report is written to");
    }
    if (one_file(platform, out.name, names.cards)) {
      return refuse(platform, "the " + out.option + " file " + out.name + " is the card file itself");
    }
    if (one_file(platform, out.name, names.report)) {
      return refuse(platform, "the " + out.option + " file " + out.name + " is the report file");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (one_file(platform, out.name, choices.outputs[j].name)) {
        return refuse(platform, choices.outputs[j].option + " and " + out.option + " both name " + out.name);
      }
    }
  }
  // A file that reads as a card deck is never replaced, with or without
  // --yes: swapped names ("deckgeom bridge.rpt bridge.cards") or a slip in
  // an output's name would lose the deck.
  if (exists && platform.files.reads_as_deck(names.report)) {
    return refuse_deck(platform, "report file", names.report);
  }
  for (const OutputPath& out : choices.outputs) {
    if (out.kind == OutputKind::file && platform.files.reads_as_deck(out.name)) {
      return refuse_deck(platform, out.option + " file", out.name);
    }
  }
  // Everything is checked before the question is asked and the report opened,
  // so that a mistyped output folder leaves no report behind.
  if (!report_on_output) check_writable(platform, names.report, OutputKind::file, "report file");
  for (const OutputPath& out : choices.outputs) {
    check_writable(platform, out.name, out.kind, out.kind == OutputKind::folder ? "output folder" : "output file");
  }

  // A device (/dev/null, a terminal) has no contents to lose.
  if (exists && !choices.replace_report && platform.files.is_regular_file(names.report)) {
    // The answer is read from standard input, which holds the cards.
    if (cards_on_input) {
      platform.errors.write("deckgeom: the report file " + names.report +
                            " already exists, and the cards come from standard input, which cannot also answer "
                            "whether to replace it; give --yes to replace it\n");
      return SetioResult{std::nullopt, ExitStatus::usage};
    }
    platform.errors.write("deckgeom: the report file " + names.report + " already exists\n");
    say(platform.standard, overwrite_question);
    auto answer = platform.standard.read_line();
    if (!answer) {
      throw FatalCardError(ExitStatus::end_of_file,
                           "end-of-file during read, standard input (answer to the overwrite question)");
    }
    const char first = answer->empty() ? ' ' : (*answer)[0];
    if (first != 'Y' && first != 'y') {
      say(platform.standard, exiting_line);
      return SetioResult{std::nullopt, ExitStatus::normal};
    }
  }
  files.report =
      report_on_output ? platform.files.open_standard_output() : platform.files.open_report(names.report, exists);
  return SetioResult{std::move(files), ExitStatus::normal};
}

}  // namespace deckgeom
