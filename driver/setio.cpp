#include "driver/setio.hpp"

#include "cards/edit_layout.hpp"
#include "cards/fatal_error.hpp"

namespace deckgeom {
namespace {

const EditLayout input_prompt{R"(" ENTER INPUT FILE NAME:" $)"};
const EditLayout output_prompt{R"(" ENTER OUTPUT FILE NAME:" $)"};
const EditLayout overwrite_question{R"(" " "OUTPUT FILE ALREADY EXISTS. " " DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) ")"};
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

}  // namespace

std::string typed_file_name(const std::string& line) {
  std::string name = line.substr(0, std::min(line.size(), typed_name_length));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

SetioResult setio(Platform& platform, const std::optional<FileNames>& given) {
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

  OpenedFiles files;
  files.cards = platform.files.open_cards(names.cards);
  if (!files.cards) {
    throw FatalCardError(ExitStatus::file_not_found,
                         "file not found, unit " + std::to_string(card_unit) + ", file " + names.cards);
  }
  files.card_path = platform.files.full_path(names.cards);
  files.card_name = names.cards;

  const bool exists = platform.files.exists(names.report);
  if (exists) {
    // Replacing the report would destroy the cards before they are read.
    if (platform.files.same_file(names.cards, names.report)) {
      platform.errors.write("deckgeom: the report file " + names.report +
                            " is the card file itself; name another report file\n");
      return SetioResult{std::nullopt, ExitStatus::usage};
    }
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
  files.report = platform.files.open_report(names.report, exists);
  return SetioResult{std::move(files), ExitStatus::normal};
}

}  // namespace deckgeom
