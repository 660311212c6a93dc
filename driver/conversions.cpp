/*
 * Handles the three command lines that convert a file instead of running a deck. is_conversion
 * looks at the first word only, and run_conversion, which relies on that answer, passes the words
 * on to one handler. Each handler reads its input through input_text, converts it in memory and
 * hands the finished text to write_result, so an input that is refused never gets as far as
 * opening an output. Messages go to platform.errors, which keeps standard output for the converted
 * text alone.
 */
#include "driver/conversions.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "cards/fatal_error.hpp"
#include "driver/command_line.hpp"
#include "driver/deck_source.hpp"
#include "driver/diagnostic.hpp"
#include "landxml_in/alignment_cards_from_landxml.hpp"
#include "landxml_in/landxml_refusal.hpp"
#include "named/named_deck.hpp"

namespace deckgeom {
namespace {

constexpr std::string_view kToToml = "--to-toml";
constexpr std::string_view kToCards = "--to-cards";
constexpr std::string_view kFromLandxml = "--alignment-from-landxml";

// Returns the status as well as writing the message, so a caller tells the error and stops in one
// return statement.
ExitStatus usage(Platform& platform, const std::string& what) {
  platform.errors.write("deckgeom: " + what + "\n" + kTryHelp + "\n");
  return ExitStatus::usage;
}

// The text of an input file; none (said, with the status) when it cannot be
// read.
std::optional<std::string> input_text(Platform& platform, const std::string& name, ExitStatus& status) {
  // `status` is set only on the two paths that give no text, so callers start it at normal and
  // look at it only when the text is missing.
  try {
    std::optional<std::string> text = platform.files.read_input(name);
    if (!text) {
      platform.errors.write("deckgeom: cannot open input file " + name + ": No such file or directory\n");
      status = ExitStatus::file_not_found;
    }
    return text;
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    status = ExitStatus::io_error;
    return std::nullopt;
  }
}

// Writes the result to OUT (staged, put in place whole) or to standard
// output.
ExitStatus write_result(Platform& platform, const std::optional<std::string>& out, const std::string& text) {
  // A lone "-" counts as no OUT at all: the text goes straight out, and none of the staging below
  // applies.
  if (!out || *out == "-") {
    platform.standard.write(text);
    return ExitStatus::normal;
  }
  try {
    std::unique_ptr<ByteSink> sink = platform.files.open_output(*out);
    sink->write(text);
    sink->finish();
    // The sink is destroyed before the commit, so no open sink is left on the output when it is
    // put in place. If a call above throws, unwinding destroys the sink before the handler
    // abandons what was written.
    sink.reset();
    platform.files.commit_written();
    return ExitStatus::normal;
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    platform.files.abandon_written();
    return ExitStatus::io_error;
  } catch (const FileRefusal& e) {
    // A refusal ends with the usage status, so it is told without the "error N:" that diagnose
    // puts before a message.
    platform.errors.write(std::string("deckgeom: ") + e.what() + "\n");
    platform.files.abandon_written();
    return ExitStatus::usage;
  }
}

void say_all(Platform& platform, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) platform.errors.write(line + "\n");
}

ExitStatus to_toml(Platform& platform, const std::string& in, const std::optional<std::string>& out) {
  ExitStatus status = ExitStatus::normal;
  const std::optional<std::string> text = input_text(platform, in, status);
  if (!text) return status;
  const TomlFromCards toml = cards_to_toml(*text, in);
  // Warnings do not stop the conversion: they are told first and the TOML is still written, unlike
  // the errors in to_cards.
  say_all(platform, toml.warnings);
  return write_result(platform, out, toml.toml);
}

ExitStatus to_cards(Platform& platform, const std::string& in, const std::optional<std::string>& out) {
  ExitStatus status = ExitStatus::normal;
  const std::optional<std::string> text = input_text(platform, in, status);
  if (!text) return status;
  const CardsFromToml cards = toml_to_cards(*text, in);
  if (!cards.errors.empty()) {
    // Nothing is written: the deck cannot be read as it stands.
    say_all(platform, cards.errors);
    return ExitStatus::conversion;
  }
  return write_result(platform, out, cards.cards);
}

// A station as a designer writes it: plain feet (12345.67) or hundreds plus
// feet (123+45.67).
std::optional<double> station_value(std::string_view text) {
  // Each part must be a number to its last character. "123+45.67" gives 123 * 100 + 45.67 =
  // 12345.67, while "12+", "+50" and "12+5x" give none.
  double hundreds = 0.0;
  const std::size_t plus = text.find('+');
  std::string_view feet = text;
  if (plus != std::string_view::npos) {
    const std::string_view head = text.substr(0, plus);
    const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), hundreds);
    if (ec != std::errc() || end != head.data() + head.size() || head.empty()) return std::nullopt;
    feet = text.substr(plus + 1);
  }
  double value = 0.0;
  const auto [end, ec] = std::from_chars(feet.data(), feet.data() + feet.size(), value);
  if (ec != std::errc() || end != feet.data() + feet.size() || feet.empty()) return std::nullopt;
  // The feet count in the direction of the hundreds: "-1+50" is -100 - 50 = -150, not -50.
  return plus == std::string_view::npos ? value : hundreds * 100.0 + (hundreds < 0.0 ? -value : value);
}

ExitStatus from_landxml(Platform& platform, const std::vector<std::string>& args) {
  std::string file;
  LandxmlCardOptions options;
  std::optional<std::string> out;
  // These flags, not the values, tell whether an end was given, because 0 is a station like any
  // other.
  bool have_from = false;
  bool have_to = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--alignment" || arg == "--from" || arg == "--to" || arg == "--ref";
    if (takes_value) {
      if (i + 1 >= args.size()) return usage(platform, "option " + arg + " needs a value");
      // Steps over the value, so the next turn of the loop does not see it as a word of its own; a
      // negative station such as "-1+50" is thus not taken for an unknown option. `arg` is bound
      // to the option's own element and still names it.
      const std::string& value = args[++i];
      if (arg == "--alignment") {
        options.alignment = value;
        continue;
      }
      const std::optional<double> station = station_value(value);
      if (!station) return usage(platform, "option " + arg + " needs a station (12345.67 or 123+45.67), not " + value);
      if (arg == "--from") {
        options.from_sta = *station;
        have_from = true;
      } else if (arg == "--to") {
        options.to_sta = *station;
        have_to = true;
      } else {
        options.ref_sta = *station;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The length test lets a lone "-" through as a name; given second, it is the OUT that
      // write_result sends to standard output.
      return usage(platform, "unknown option " + arg + " for " + std::string(kFromLandxml));
    } else if (file.empty()) {
      file = arg;
    } else if (!out) {
      out = arg;
    } else {
      return usage(platform, std::string(kFromLandxml) + " takes one LandXML file and one output file");
    }
  }
  if (file.empty()) return usage(platform, std::string(kFromLandxml) + " needs a LandXML file");
  // Both ends are required, while --ref and --alignment may be left out and then keep what
  // LandxmlCardOptions starts with.
  if (!have_from || !have_to) return usage(platform, std::string(kFromLandxml) + " needs --from and --to");
  ExitStatus status = ExitStatus::normal;
  const std::optional<std::string> xml = input_text(platform, file, status);
  if (!xml) return status;
  LandxmlCards cards;
  try {
    cards = alignment_cards_from_landxml(*xml, options);
  } catch (const LandxmlRefusal& e) {
    platform.errors.write(file + ": error: " + e.what() + "\n");
    return ExitStatus::findings;
  }
  if (cards.refused()) {
    // Never an approximation: nothing is written.
    platform.errors.write(file + ": error: " + cards.refusal + "\n");
    return ExitStatus::findings;
  }
  for (const std::string& message : cards.messages) platform.errors.write(file + ": note: " + message + "\n");
  // The name of OUT chooses the form: one ending in ".toml" gets the named form, and any other
  // name, or none, gets the bare alignment cards without a title card.
  if (out && is_named_deck(*out)) {
    // The named form: a problem of its own that opens with a title card,
    // its alignment cards, and every note (the plan frame's translation to
    // the file's coordinates among them) as comments above it.
    std::string title = "ALIGNMENT FROM " + file;
    // "*B020001" takes 8 columns, so 72 characters of title fill the 80-column card; a longer file
    // name loses its end.
    title.resize(std::min<std::size_t>(title.size(), 72));
    const TomlFromCards toml = cards_to_toml("*B020001" + title + "\n" + cards.cards, *out);
    std::string text;
    for (const std::string& message : cards.messages) text += "# " + file + ": " + message + "\n";
    return write_result(platform, out, text + "\n" + toml.toml);
  }
  return write_result(platform, out, cards.cards);
}

}  // namespace

bool is_conversion(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == kToToml || args[0] == kToCards || args[0] == kFromLandxml);
}

ExitStatus run_conversion(Platform& platform, const std::vector<std::string>& args) {
  if (args[0] == kFromLandxml) return from_landxml(platform, args);
  // The count includes the option itself: two words send the result to standard output, three name
  // OUT. The LandXML form is dispatched before this test because it takes options and checks its
  // own words.
  if (args.size() < 2 || args.size() > 3) {
    return usage(platform, args[0] + " takes " + (args[0] == kToToml ? "a card file" : "a TOML file") +
                               " and, if it is not to go to standard output, the file to write");
  }
  const std::optional<std::string> out = args.size() == 3 ? std::optional<std::string>(args[2]) : std::nullopt;
  return args[0] == kToToml ? to_toml(platform, args[1], out) : to_cards(platform, args[1], out);
}

std::string conversion_usage_lines() {
  return "       deckgeom --to-toml CARD_FILE [OUT]\n"
         "       deckgeom --to-cards TOML_FILE [OUT]\n"
         "       deckgeom --alignment-from-landxml FILE [--alignment NAME] --from STATION --to STATION\n"
         "                [--ref STATION] [OUT]\n";
}

}  // namespace deckgeom
