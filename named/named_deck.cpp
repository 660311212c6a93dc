/*
 * Turns a card deck into named-field TOML and back again. On the way out, walk_deck sorts the
 * cards into kinds and problems, and TomlWriter prints each field's text or value and gathers
 * warnings about texts the trip back would change. On the way in, CardsWriter parses the TOML,
 * punches one line of text for each card and notes where the card stood, collecting errors as it
 * goes. If there were none, it walks the punched deck with the same walk_deck, to check that each
 * card is read as the kind the TOML states. The places it returns let NamedDeckSource lead from a
 * card number back to the TOML lines.
 */
#include "named/named_deck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <toml++/toml.h>
#include <tuple>

#include "cards/card_formats.hpp"
#include "cards/line_source.hpp"
#include "named/canonical_punch.hpp"
#include "named/deck_walk.hpp"
#include "named/field_names.hpp"

namespace deckgeom {
namespace {

// Written by TomlWriter and compared by take_card, so the two directions agree on one word. It is
// not in the card-format table, which is why take_card tests it before format_of.
constexpr std::string_view kAsPunched = "as_punched";

// Each line starts with "#", so the parser passes over the text on the way back. The string ends
// in a newline because the first table is appended straight after it.
const std::string kHeader =
    "# A deckgeom card deck in named fields: one [[problem]] for each problem,\n"
    "# its cards in deck order, each card's fields named after the card formats\n"
    "# (deckgeom --card-formats), a blank field left out. A card kept \"as\n"
    "# punched\" is one the program refuses or passes over.\n";

// The kind of a walked card as the named form writes it.
std::string kind_name(const CardFormat& format, bool ahead_bent) {
  // Both bent cards share one format, so the format alone cannot tell them apart and the flag must
  // decide. format_of makes the same split in reverse.
  if (format.kind == CardKind::bent) return ahead_bent ? "ahead_bent" : "back_bent";
  return named_kind(format.kind);
}

// What column 1 holds on a card of a kind whose code is not named.
char fixed_code(CardKind kind, bool ahead_bent) {
  // named_card writes this code first and the fields afterwards, so a format whose code is a named
  // field overwrites the character given here. There is no default case, so a compiler that checks
  // switches over enums can report a kind added later.
  switch (kind) {
    case CardKind::first_title:
    case CardKind::continuation_title:
      return '*';
    case CardKind::location:
      return '1';
    case CardKind::horizontal_curves:
      return '2';
    case CardKind::profile_stations:
      return '3';
    case CardKind::profile_grades:
      return '4';
    case CardKind::crown_lanes:
      return '5';
    case CardKind::superelevation:
      return '6';
    case CardKind::long_line:
      return '7';
    case CardKind::span_header:
      return '8';
    case CardKind::bent:
      return ahead_bent ? 'A' : 'B';
    case CardKind::tline:
      return 'T';
    case CardKind::coordinate_point:
      return 'C';
    case CardKind::line_set_end:
    case CardKind::ptpt_continuation:
      return ' ';
  }
  return ' ';
}

// ---------------------------------------------------------------- writing

// A TOML basic string of card characters; a byte above 127 stands for the
// character of that number (the cards' bytes read as Latin-1).
std::string toml_string(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char ch : bytes) {
    // A plain char may be signed. Without the cast a byte above 127 would be negative, would pass
    // the test below 0x20 and would give a negative index into hex.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Takes off blanks alone; a tab at the end stays. A text of nothing but blanks becomes empty,
// which the callers rely on to leave a key out.
std::string rstrip(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// An empty text counts as blank, since find_first_not_of finds nothing in it either.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A sign counts as an exponent only after a digit, because a card may leave out the letter:
// "1.5+3" is an exponent form, while "-1.5" is an ordinary number with its sign in front.
bool exponent_form(std::string_view text) {
  bool digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') return true;
    if ((c == '+' || c == '-') && digit) return true;
  }
  return false;
}

// Meant for numeric fields: std::get throws if the value holds neither an int32 nor a double.
// card() deals with the text fields before it gets here.
std::string number_text(const CardValues::Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  return shortest_real_text(std::get<double>(v));
}

// Minus zero compares equal to 0.0, so the sign bit is looked at as well. A minus zero at the end
// of an array is thereby written out and not dropped with the plain zeros.
bool is_plus_zero(const CardValues::Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i == 0;
  const double d = std::get<double>(v);
  return d == 0.0 && !std::signbit(d);
}

// Good for one deck: write() moves the result out of the object. The file name is held as a view
// and must live as long as the writer.
class TomlWriter {
 public:
  explicit TomlWriter(std::string_view file_name) : file_(file_name) {}

  TomlFromCards write(const std::vector<WalkedCard>& cards) {
    out_.toml = kHeader;
    // Problems are numbered from 0, so -1 differs from the first card's number and makes that card
    // open a [[problem]].
    int problem = -1;
    // These pointers, like end, point into the caller's vector, which must stay as it is until
    // write() returns.
    std::vector<const WalkedCard*> after_end;
    const WalkedCard* end = nullptr;
    long line = 0;
    for (const WalkedCard& c : cards) {
      // Counted before the tests below, so the number is the card's position in the walk whatever
      // kinds came before it. Warnings use it as the line number.
      ++line;
      if (c.kind == WalkKind::end_card) {
        end = &c;
        continue;
      }
      // Held back until the loop is done, because these lines become one array inside the [end]
      // table.
      if (c.kind == WalkKind::after_end) {
        after_end.push_back(&c);
        continue;
      }
      // TOML attaches a [[problem.card]] to the latest [[problem]], so the new problem must be
      // opened before its first card is written.
      if (c.problem != problem) {
        problem = c.problem;
        out_.toml += "\n[[problem]]\n";
      }
      out_.toml += "\n[[problem.card]]\n";
      if (c.kind == WalkKind::as_punched) {
        out_.toml += "kind = \"" + std::string(kAsPunched) + "\"\ntext = " + toml_string(c.text) + "\n";
      } else {
        card(c, line);
      }
    }
    if (end != nullptr) {
      // The table is written even when nothing stands in it, since its presence alone makes
      // take_end punch the end card again.
      out_.toml += "\n[end]\n";
      // The first character is the card's "9", which take_end puts back; what follows it is kept
      // only if it is not blank. substr(1) needs a text of at least one character.
      if (!blank(end->text.substr(1))) out_.toml += "rest = " + toml_string(end->text.substr(1)) + "\n";
      if (!after_end.empty()) {
        out_.toml += "unread = [\n";
        for (const WalkedCard* c : after_end) out_.toml += "  " + toml_string(c->text) + ",\n";
        out_.toml += "]\n";
      }
    }
    // out_ is a member, so without std::move the whole text and the warnings would be copied.
    return std::move(out_);
  }

 private:
  std::string_view file_;
  TomlFromCards out_;

  // The line and column are those of the card deck, not of the TOML being written.
  void warn(long line, int column, const std::string& what) {
    out_.warnings.push_back(std::string(file_) + ":" + std::to_string(line) + ":" + std::to_string(column) +
                            ": warning: " + what);
  }

  void card(const WalkedCard& c, long line) {
    const CardFormat& format = *c.format;
    out_.toml += "kind = \"" + kind_name(format, c.ahead_bent) + "\"\n";
    for (const NamedField& f : named_fields(format.kind)) {
      if (f.edit == EditKind::a) {
        std::string text;
        // The texts are joined with their inner blanks, because named_card cuts the string again
        // at the field widths. With words 4 wide, "HIGH", "WAY " and "12" become "HIGHWAY 12".
        // Stripping each word by itself would shift the later ones.
        for (std::size_t k = 0; k < f.count; ++k) text += c.trace.fields[f.first + k].text;
        text = rstrip(std::move(text));
        if (!text.empty()) out_.toml += f.name + " = " + toml_string(text) + "\n";
        continue;
      }
      // The check runs before anything is left out, so a field that is blank or among the dropped
      // zeros is looked at too.
      for (std::size_t k = 0; k < f.count; ++k) check_field(c, format, f, f.first + k, line);
      if (!f.array) {
        const FieldTrace& t = c.trace.fields[f.first];
        // The test is on the text, not the value: a blank field is left out, but a punched zero in
        // a single field is written as a number.
        if (blank(t.text)) continue;
        out_.toml += f.name + " = " + number_text(c.values->values_[f.first]) + "\n";
        continue;
      }
      // Zeros at the end of a group are dropped and zeros between other values stay, since
      // position in the array is what ties a value to its field. The values 2, 0, 5, 0, 0, 0 leave
      // used at 3, so three numbers are written. A group of plain zeros leaves no key at all.
      std::size_t used = f.count;
      while (used > 0 && is_plus_zero(c.values->values_[f.first + used - 1])) --used;
      if (used == 0) continue;
      std::string list;
      for (std::size_t k = 0; k < used; ++k) list += (k ? ", " : "") + number_text(c.values->values_[f.first + k]);
      out_.toml += f.name + " = [" + list + "]\n";
    }
  }

  // Warns where the field's text would not come back as punched in a way
  // that matters to a designer reading the cards.
  void check_field(const WalkedCard& c, const CardFormat& format, const NamedField& f, std::size_t field, long line) {
    const FieldTrace& t = c.trace.fields[field];
    const std::string where = "columns " + std::to_string(t.first_column) + "-" +
                              std::to_string(format.columns(field).last) + " (" + format.field_name(field) + ")";
    const std::string punched = "\"" + std::string(trimmed(t.text)) + "\"";
    if (t.comma) {
      warn(line, t.first_column,
           where + ": a comma ends the field early; the canonical card punches every field in its own columns");
    }
    // What follows asks for the field's real value and punches it in F form, so an integer field
    // gets the comma check alone.
    if (f.edit != EditKind::f) return;
    if (exponent_form(t.text)) {
      warn(line, t.first_column,
           where + " hold " + punched + ", an exponent form; the canonical card punches " +
               shortest_real_text(c.values->real(field)));
    }
    // This is the same call punch_number makes on the way back, so its result shows beforehand
    // what the canonical card will hold, or that no card can hold the value.
    const std::optional<RealPunch> p = punch_real(c.values->real(field), f.width, f.decimals);
    if (!p) {
      warn(line, t.first_column,
           where + " hold " + punched + ", which reads " + shortest_real_text(c.values->real(field)) +
               ", a value no text of the field's " + std::to_string(f.width) + " columns can punch again");
    } else if (p->form == PunchForm::exponent && !exponent_form(t.text)) {
      // Reached only if the punched text was not itself an exponent form; that case was already
      // reported above.
      warn(line, t.first_column, where + " hold " + punched + ", which only an exponent form can punch again");
    }
  }
};

// ---------------------------------------------------------------- reading

struct Place {
  // Lines and columns count from 1. A line of 0 means that no place was set, which check_sequence
  // tests for kind_place.
  long line = 0;
  long column = 0;
};

Place place_of(const toml::source_region& r) {
  return {static_cast<long>(r.begin.line), static_cast<long>(r.begin.column)};
}

// One card as the TOML gives it, before its kind is checked against the
// cards before it.
struct TomlCard {
  Place place;       // its table
  Place kind_place;  // its kind = "..."
  int problem = -1;  // -1: [end] or a line after it
  WalkKind kind = WalkKind::card;
  // Stays null for a card kept as punched, for the end card and the lines after it, and for a card
  // whose kind was in error.
  const CardFormat* format = nullptr;
  bool ahead_bent = false;
  std::string kind_text;
  // The place of each field's value, by field name. named_card fills it, and check_sequence uses
  // it to point at the field the program refuses.
  std::map<std::string, Place> field_places;
};

// Good for one call of write(). It holds a reference to the TOML text and a view of the file name,
// so both must outlive it.
class CardsWriter {
 public:
  CardsWriter(const std::string& toml, std::string_view file_name) : toml_(toml), file_(file_name) {
    std::size_t at = 0;
    // The test is <= so that the text after the last newline also gets an entry, even an empty
    // one. For "a\nb" the starts are 0 and 2, then 4 ends the loop. The line numbered n by the
    // parser is thus lines_[n - 1].
    while (at <= toml_.size()) {
      const std::size_t nl = std::min(toml_.find('\n', at), toml_.size());
      lines_.push_back(toml_.substr(at, nl - at));
      at = nl + 1;
    }
  }

  CardsFromToml write() {
    toml::table root;
    try {
      root = toml::parse(toml_, std::string(file_));
    } catch (const toml::parse_error& e) {
      // A syntax error leaves no tree to look at, so it is the one error reported.
      error(place_of(e.source()), std::string(e.description()));
      return finish();
    }
    // The two nodes are noted first and used after the loop, so the problems' cards are punched
    // before the end card whatever the order of the keys.
    const toml::node* problems = nullptr;
    const toml::node* end = nullptr;
    for (auto&& [key, node] : root) {
      if (key.str() == "problem") {
        problems = &node;
      } else if (key.str() == "end") {
        end = &node;
      } else {
        error(place_of(key.source()),
              "unknown key \"" + std::string(key.str()) + "\" (a deck holds [[problem]] and [end])");
      }
    }
    if (problems != nullptr) {
      // This test is what allows as_table() to be dereferenced below without a check on each
      // element.
      if (!problems->is_array_of_tables()) {
        error(place_of(problems->source()), "problem is not an array of tables ([[problem]])");
      } else {
        int p = 0;
        for (const toml::node& problem : *problems->as_array()) take_problem(*problem.as_table(), p++);
      }
    }
    if (end != nullptr) take_end(*end);
    // A card with an error has left an empty or partly filled line. Walking such a deck would give
    // misleading complaints about the cards after it.
    if (errors_.empty()) check_sequence();
    return finish();
  }

 private:
  const std::string& toml_;
  std::string_view file_;
  std::vector<std::string> lines_;
  std::vector<std::pair<Place, std::string>> errors_;
  // cards_[i] is the text of toml_cards_[i]. Whoever adds to one must add to the other, in deck
  // order, because finish() and check_sequence() pair them by index.
  std::vector<std::string> cards_;
  std::vector<TomlCard> toml_cards_;

  // Notes the error and lets the caller go on, so that one run can report several.
  void error(Place at, const std::string& what) { errors_.emplace_back(at, what); }

  CardsFromToml finish() {
    CardsFromToml out;
    // A toml::table is visited in the order of its key names, not of the file, so the errors are
    // put into file order here. The stable sort keeps errors at the same place in the order they
    // were found.
    std::stable_sort(errors_.begin(), errors_.end(), [](const auto& a, const auto& b) {
      return std::tie(a.first.line, a.first.column) < std::tie(b.first.line, b.first.column);
    });
    for (const auto& [at, what] : errors_) {
      out.errors.push_back(std::string(file_) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                           ": error: " + what);
    }
    // With any error the cards and their places stay empty; a partly converted deck is not handed
    // out.
    if (!out.errors.empty()) return out;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      out.cards += cards_[i] + "\n";
      // Pushed once for each card line, so the card on line n has its place at index n - 1, as
      // first_line_of_card expects.
      out.card_places.push_back({toml_cards_[i].place.line, toml_cards_[i].place.column});
    }
    return out;
  }

  // Where the column (from 1, counted in characters) begins in the line's bytes.
  static std::size_t byte_of_column(const std::string& line, std::size_t column) {
    // Steps over whole UTF-8 characters: bytes of the form 10xxxxxx belong to the character before
    // them. In "é=1" column 3 is byte 3, since "é" takes two bytes. A column past the end gives
    // the line's size.
    std::size_t at = 0;
    for (std::size_t c = 1; c < column && at < line.size(); ++c) {
      ++at;
      while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
  }

  // The value as the TOML writes it, for a message.
  std::string source_text(const toml::node& node) const {
    const toml::source_region& r = node.source();
    // A value that runs over several lines is not quoted from the source; a string then shows its
    // contents and anything else is called "the value". The bounds also cover a node without a
    // source place, whose line is 0.
    if (r.begin.line == r.end.line && r.begin.line >= 1 && r.begin.line <= lines_.size()) {
      const std::string& line = lines_[r.begin.line - 1];
      const std::size_t from = byte_of_column(line, r.begin.column);
      const std::size_t to = byte_of_column(line, r.end.column);
      if (from < to) return line.substr(from, to - from);
    }
    if (const auto* s = node.as_string()) return "\"" + s->get() + "\"";
    return "the value";
  }

  static std::string type_name(const toml::node& node) {
    if (node.is_string()) return "a string";
    if (node.is_integer()) return "an integer";
    if (node.is_floating_point()) return "a float";
    if (node.is_boolean()) return "a boolean";
    if (node.is_array()) return "an array";
    if (node.is_table()) return "a table";
    // Dates, times and date-times are what remain once the other TOML types have been tested.
    return "a date or time";
  }

  // The card bytes of a TOML string: every character must be one a card
  // can hold (up to U+00FF, the byte of that number).
  std::optional<std::string> card_bytes(const std::string& utf8) const {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        out += static_cast<char>(c);
        ++i;
      } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
        // Joins the low 5 bits of the first byte to the low 6 of the second: C3 A9 gives 3 * 64 +
        // 0x29 = 0xE9, the single card byte. C4 80 gives 256, which is past 0xFF and is refused.
        const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        if (code > 0xFF) return std::nullopt;
        out += static_cast<char>(code);
        i += 2;
      } else {
        // Characters of three or four bytes lie far above U+00FF, so they need no decoding to be
        // refused.
        return std::nullopt;
      }
    }
    return out;
  }

  void take_problem(const toml::table& problem, int index) {
    const toml::node* cards = nullptr;
    for (auto&& [key, node] : problem) {
      if (key.str() == "card") {
        cards = &node;
      } else {
        error(place_of(key.source()),
              "unknown key \"" + std::string(key.str()) + "\" in a problem (it holds [[problem.card]])");
      }
    }
    // A deck has no mark of its own for a problem, so one without cards could not be punched.
    if (cards == nullptr) {
      error(place_of(problem.source()), "a problem without cards ([[problem.card]])");
      return;
    }
    if (!cards->is_array_of_tables()) {
      error(place_of(cards->source()), "card is not an array of tables ([[problem.card]])");
      return;
    }
    for (const toml::node& card : *cards->as_array()) take_card(*card.as_table(), index);
  }

  // The format of a kind named in the TOML.
  static std::optional<std::pair<const CardFormat*, bool>> format_of(std::string_view kind) {
    // The bent names are settled before the loop, which skips the bent format because its one name
    // does not say back or ahead. The pointers must lead to the table's own entries and not to
    // copies, since check_sequence compares formats by address.
    if (kind == "back_bent") return std::pair{&card_format(CardKind::bent), false};
    if (kind == "ahead_bent") return std::pair{&card_format(CardKind::bent), true};
    for (const CardFormat& f : card_formats()) {
      if (f.kind != CardKind::bent && named_kind(f.kind) == kind) return std::pair{&f, false};
    }
    return std::nullopt;
  }

  static std::string kinds_list() {
    std::string list;
    for (const CardFormat& f : card_formats()) {
      if (f.kind == CardKind::bent) {
        list += "back_bent, ahead_bent, ";
      } else {
        list += named_kind(f.kind) + ", ";
      }
    }
    return list + std::string(kAsPunched);
  }

  void take_card(const toml::table& card, int problem) {
    TomlCard tc;
    tc.place = place_of(card.source());
    tc.problem = problem;
    const toml::node* kind = card.get("kind");
    std::string line;
    if (kind == nullptr) {
      error(tc.place, "a card without its kind (kind = \"location\", ...)");
    } else if (!kind->is_string()) {
      error(place_of(kind->source()), "kind = " + source_text(*kind) + " is " + type_name(*kind) + ", not a string");
    } else {
      tc.kind_place = place_of(kind->source());
      tc.kind_text = kind->as_string()->get();
      if (tc.kind_text == kAsPunched) {
        tc.kind = WalkKind::as_punched;
        line = as_punched(card, tc.place);
      } else if (const auto f = format_of(tc.kind_text)) {
        tc.format = f->first;
        tc.ahead_bent = f->second;
        // named_card reads the format and the ahead_bent flag from tc, so both must be set before
        // this call; it adds the field places to tc.
        line = named_card(card, tc);
      } else {
        error(tc.kind_place, "kind = " + source_text(*kind) + " is not a card kind (" + kinds_list() + ")");
      }
    }
    // Done even after an error, with an empty line if need be, so that the two lists stay in step.
    cards_.push_back(std::move(line));
    toml_cards_.push_back(std::move(tc));
  }

  std::string as_punched(const toml::table& card, Place at) {
    const toml::node* text = nullptr;
    for (auto&& [key, node] : card) {
      if (key.str() == "kind") continue;
      if (key.str() == "text") {
        text = &node;
      } else {
        error(place_of(key.source()),
              "unknown key \"" + std::string(key.str()) + "\" in a card kept as punched (it holds text)");
      }
    }
    if (text == nullptr) {
      // There is no text node to point at, so the error stands at the card's table.
      error(at, "a card kept as punched without its text");
      return "";
    }
    // The text is taken as it stands, trailing blanks included; neither its width nor its first
    // column is checked here.
    return line_text(*text, "text");
  }

  std::string line_text(const toml::node& node, const std::string& name) {
    if (!node.is_string()) {
      error(place_of(node.source()), name + " = " + source_text(node) + " is " + type_name(node) + ", not a string");
      return "";
    }
    const std::optional<std::string> bytes = card_bytes(node.as_string()->get());
    if (!bytes) {
      error(place_of(node.source()), name + " = " + source_text(node) + " holds a character no card can hold");
      return "";
    }
    // A TOML string can hold a line end, by an escape or by being a multi-line string. On the deck
    // it would make two cards out of one and shift all that follow.
    if (bytes->find_first_of("\n\r") != std::string::npos) {
      error(place_of(node.source()), name + " = " + source_text(node) + " holds a line end");
      return "";
    }
    return *bytes;
  }

  std::string field_place_text(const CardFormat& format, const NamedField& f, const std::string& kind) const {
    const int first = format.columns(f.first).first;
    const int last = format.columns(f.first + f.count - 1).last;
    return "columns " + std::to_string(first) + "-" + std::to_string(last) + " of the " + kind + " card";
  }

  // Gives the Fortran form of the field for messages, such as I4 or F8.2.
  static std::string edit_text(const NamedField& f) {
    std::string e = f.edit == EditKind::i ? "I" : "F";
    e += std::to_string(f.width);
    if (f.edit == EditKind::f) e += "." + std::to_string(f.decimals);
    return e;
  }

  // Punches one number of a numeric field; empty (and an error) when it cannot.
  std::optional<std::string> punch_number(const toml::node& node, const NamedField& f, const CardFormat& format,
                                          const std::string& kind, const std::string& name, std::size_t element) {
    const int first = format.columns(f.first + element).first;
    const int last = format.columns(f.first + element).last;
    const std::string columns = "columns " + std::to_string(first) + "-" + std::to_string(last) + " of the " + kind +
                                " card (" + edit_text(f) + ")";
    if (f.edit == EditKind::i) {
      // An integer field takes a TOML integer only: 3.0 is refused though its value is whole. A
      // real field below takes both 3 and 3.0.
      if (!node.is_integer()) {
        error(place_of(node.source()), name + " = " + source_text(node) + " is " + type_name(node) +
                                           ", but the field is an integer (" + edit_text(f) + ")");
        return std::nullopt;
      }
      // A missing result is returned as it is, after the error, and the caller then leaves the
      // field blank.
      const auto p = punch_integer(node.as_integer()->get(), f.width);
      if (!p) error(place_of(node.source()), name + " = " + source_text(node) + " does not fit " + columns);
      return p;
    }
    double v = 0.0;
    if (node.is_floating_point()) {
      v = node.as_floating_point()->get();
    } else if (node.is_integer()) {
      v = static_cast<double>(node.as_integer()->get());
    } else {
      error(place_of(node.source()), name + " = " + source_text(node) + " is " + type_name(node) +
                                         ", but the field is a number (" + edit_text(f) + ")");
      return std::nullopt;
    }
    const auto p = punch_real(v, f.width, f.decimals);
    if (!p) {
      error(place_of(node.source()), name + " = " + source_text(node) + " does not fit " + columns);
      return std::nullopt;
    }
    return p->text;
  }

  std::string named_card(const toml::table& card, TomlCard& tc) {
    const CardFormat& format = *tc.format;
    const std::vector<NamedField>& fields = named_fields(format.kind);
    // The line is as long as the last column of the format's last field, so each field has its
    // columns in place before anything is written.
    const int width = format.columns(static_cast<std::size_t>(format.layout.field_count()) - 1).last;
    // Starts as blanks, so a field the TOML leaves out comes out blank without further work.
    std::string line(static_cast<std::size_t>(width), ' ');
    line[0] = fixed_code(format.kind, tc.ahead_bent);
    // Replaces as many characters as the text has, so the columns after it do not move. The text
    // must not be longer than its field, or it would run into the next one; the callers see to
    // this for strings by the room test.
    auto put = [&](std::size_t field, const std::string& text) {
      const int first = format.columns(field).first;
      line.replace(static_cast<std::size_t>(first - 1), text.size(), text);
    };
    for (auto&& [key, node] : card) {
      if (key.str() == "kind") continue;
      const std::string_view key_name = key.str();  // a structured binding cannot be captured everywhere
      const auto f =
          std::find_if(fields.begin(), fields.end(), [key_name](const NamedField& nf) { return nf.name == key_name; });
      if (f == fields.end()) {
        error(place_of(key.source()), "unknown key \"" + std::string(key.str()) + "\" in a " + tc.kind_text + " card");
        continue;
      }
      // Noted before the value is checked, and it is the value's place, not the key's.
      tc.field_places[f->name] = place_of(node.source());
      const std::string name(key.str());
      if (f->edit == EditKind::a) {
        const std::string text = line_text(node, name);
        std::size_t room = 0;
        for (std::size_t k = 0; k < f->count; ++k) {
          room += static_cast<std::size_t>(format.columns(f->first + k).last - format.columns(f->first + k).first + 1);
        }
        if (text.size() > room) {
          error(place_of(node.source()), name + " = " + source_text(node) + " does not fit " +
                                             field_place_text(format, *f, tc.kind_text) + " (" + std::to_string(room) +
                                             " characters)");
          continue;
        }
        // The string is cut at each field's width: with fields 4 wide, "HIGHWAY 12" gives "HIGH",
        // "WAY " and "12". The loop stops once at reaches the end, so substr is not asked to start
        // past it, and the remaining fields stay blank.
        std::size_t at = 0;
        for (std::size_t k = 0; k < f->count && at < text.size(); ++k) {
          const auto w =
              static_cast<std::size_t>(format.columns(f->first + k).last - format.columns(f->first + k).first + 1);
          put(f->first + k, text.substr(at, w));
          at += w;
        }
        continue;
      }
      if (!f->array) {
        if (const auto p = punch_number(node, *f, format, tc.kind_text, name, 0)) put(f->first, *p);
        continue;
      }
      const toml::array* list = node.as_array();
      if (list == nullptr) {
        error(place_of(node.source()), name + " = " + source_text(node) + " is " + type_name(node) +
                                           ", but the field is an array of " + std::to_string(f->count) + " numbers (" +
                                           edit_text(*f) + ")");
        continue;
      }
      // Fewer values than fields are accepted, which the writer needs because it drops zeros at
      // the end. Three values for a group of six fill the first three fields and leave the others
      // blank.
      if (list->size() > f->count) {
        error(place_of(node.source()), name + " holds " + std::to_string(list->size()) + " values, but the " +
                                           tc.kind_text + " card holds " + std::to_string(f->count));
        continue;
      }
      // An element that cannot be punched does not stop the loop, so each bad one gets its own
      // error under its index.
      for (std::size_t k = 0; k < list->size(); ++k) {
        const std::string element = name + "[" + std::to_string(k) + "]";
        if (const auto p = punch_number((*list)[k], *f, format, tc.kind_text, element, k)) put(f->first + k, *p);
      }
    }
    // The line may become empty, for a kind with a blank code and no fields given. It is still a
    // card, because finish() ends it with its own newline.
    return rstrip(std::move(line));
  }

  void take_end(const toml::node& node) {
    const toml::table* end = node.as_table();
    if (end == nullptr) {
      error(place_of(node.source()), "end is not a table ([end])");
      return;
    }
    std::string rest;
    const toml::node* unread = nullptr;
    for (auto&& [key, value] : *end) {
      if (key.str() == "rest") {
        rest = line_text(value, "rest");
      } else if (key.str() == "unread") {
        unread = &value;
      } else {
        error(place_of(key.source()),
              "unknown key \"" + std::string(key.str()) + "\" in [end] (it holds rest and unread)");
      }
    }
    TomlCard tc;
    tc.place = place_of(end->source());
    tc.kind = WalkKind::end_card;
    // The "9" in column 1 ends the run, and rest follows from column 2, the reverse of the
    // substr(1) in TomlWriter. The end card is added before the unread lines, to keep deck order.
    cards_.push_back(rstrip("9" + rest));
    toml_cards_.push_back(tc);
    if (unread == nullptr) return;
    if (!unread->is_array()) {
      error(place_of(unread->source()),
            "unread = " + source_text(*unread) + " is " + type_name(*unread) + ", not an array of strings");
      return;
    }
    for (const toml::node& line : *unread->as_array()) {
      TomlCard after;
      // Each line is placed at its own string, so several of them may share one TOML line;
      // lines_of_card allows for that.
      after.place = place_of(line.source());
      after.kind = WalkKind::after_end;
      cards_.push_back(line_text(line, "unread"));
      toml_cards_.push_back(after);
    }
  }

  // Every card must be read as the kind the TOML gives it: the cards before
  // it decide what the program reads next.
  void check_sequence() {
    // Built just as finish() builds its result, so the walk sees the very deck that will be handed
    // out.
    std::string text;
    for (const std::string& c : cards_) text += c + "\n";
    const std::vector<WalkedCard> walked = walk_deck(text);
    for (std::size_t i = 0; i < toml_cards_.size() && i < walked.size(); ++i) {
      const TomlCard& t = toml_cards_[i];
      const WalkedCard& w = walked[i];
      // The end card and the lines after it have no kind to point at, so their own place is used.
      const Place at = t.kind_place.line > 0 ? t.kind_place : t.place;
      if (t.kind == WalkKind::card) {
        // ahead_bent is compared as well, because a back bent and an ahead bent have the same
        // format.
        if (w.kind == WalkKind::card && w.format == t.format && w.ahead_bent == t.ahead_bent && w.problem == t.problem)
          continue;
        // The kind is the one expected here but the program refuses the contents, so the message
        // gives the walk's reason and not a wrong kind.
        if (w.kind == WalkKind::as_punched && w.expected == t.format && w.problem == t.problem) {
          Place fault = at;
          std::string name;
          for (const NamedField& f : named_fields(t.format->kind)) {
            // fault_field counts the layout's fields, while a named field may cover several: one
            // with first 3 and count 6 covers 3 to 8. A negative number means no field is to
            // blame, and name then stays empty.
            if (w.fault_field >= 0 && static_cast<std::size_t>(w.fault_field) >= f.first &&
                static_cast<std::size_t>(w.fault_field) < f.first + f.count) {
              name = f.name;
            }
          }
          // If the field was left out of the TOML, or none is to blame, there is no place for it
          // and the error stays at the card's kind.
          if (const auto it = t.field_places.find(name); it != t.field_places.end()) fault = it->second;
          error(fault, "the program refuses this " + t.kind_text + " card: " + w.reason);
          // Stops at the first mismatch, here and below: what is read next depends on the cards
          // before it, so later complaints could be mere consequences.
          return;
        }
        error(at, "kind = \"" + t.kind_text + "\", but " + walked_name(w));
        return;
      }
      // A card kept as punched is accepted whatever the walk makes of it, even a card the program
      // can read, as long as it belongs to the same problem and does not end the run.
      if (t.kind == WalkKind::as_punched && w.kind != WalkKind::end_card && w.kind != WalkKind::after_end &&
          w.problem == t.problem) {
        continue;
      }
      if (t.kind == w.kind && t.problem == w.problem) continue;
      error(at, describe(t) + ", but " + walked_name(w));
      return;
    }
  }

  static std::string describe(const TomlCard& t) {
    if (t.kind == WalkKind::end_card) return "[end]";
    if (t.kind == WalkKind::after_end) return "an unread line";
    // Problems are counted from 0 inside and from 1 in messages.
    return "kind = \"" + t.kind_text + "\" in problem " + std::to_string(t.problem + 1);
  }

  // What the card deck makes of a card, after "but".
  static std::string walked_name(const WalkedCard& w) {
    const std::string problem = " of problem " + std::to_string(w.problem + 1);
    switch (w.kind) {
      case WalkKind::card:
        return "the cards before it call for a " + kind_name(*w.format, w.ahead_bent) + " card" + problem + " here";
      case WalkKind::as_punched:
        // An expected format means the card was read in its turn and refused. Without one the card
        // was passed over, because its problem had already failed.
        if (w.expected != nullptr) {
          return "the cards before it call for a " + kind_name(*w.expected, w.ahead_bent) + " card" + problem + " here";
        }
        return "the program passes over this card: problem " + std::to_string(w.problem + 1) +
               " has failed on an earlier card";
      case WalkKind::end_card:
        return "the card deck ends the run here (a \"9\" card)";
      case WalkKind::after_end:
        return "the line stands after the end card";
    }
    return "";
  }
};

}  // namespace

TomlFromCards cards_to_toml(const std::string& cards, std::string_view file_name) {
  // The walked cards are a temporary that lives until write() has returned, which is long enough
  // for the pointers the writer keeps into it.
  return TomlWriter(file_name).write(walk_deck(cards));
}

CardsFromToml toml_to_cards(const std::string& toml, std::string_view file_name) {
  return CardsWriter(toml, file_name).write();
}

long NamedDeckSource::first_line_of_card(long card_line) const {
  // Card lines count from 1. Zero stands for "no such card", and lines_of_card turns it into an
  // empty text.
  if (card_line < 1 || static_cast<std::size_t>(card_line) > card_places.size()) return 0;
  return card_places[static_cast<std::size_t>(card_line) - 1].line;
}

std::string NamedDeckSource::lines_of_card(long card_line) const {
  const long first = first_line_of_card(card_line);
  if (first < 1) return {};
  // The next card's table ends this one; the last card runs to the end.
  long next = 0;
  for (std::size_t i = static_cast<std::size_t>(card_line); i < card_places.size() && next == 0; ++i) {
    if (card_places[i].line > first) next = card_places[i].line;
  }
  std::string out;
  long line = 1;
  for (std::size_t pos = 0; pos < toml.size() && (next == 0 || line < next);) {
    const std::size_t end = toml.find('\n', pos);
    // The newline is kept with its line, and a last line without one runs to the end of the text.
    // Blank lines left at the end of the result are then cut down to a single newline.
    const std::size_t stop = end == std::string::npos ? toml.size() : end + 1;
    if (line >= first) out.append(toml, pos, stop - pos);
    pos = stop;
    ++line;
  }
  while (out.size() > 1 && out.ends_with("\n\n")) out.pop_back();
  return out;
}

}  // namespace deckgeom
