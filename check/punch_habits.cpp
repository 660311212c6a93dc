#include "check/punch_habits.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "check/card_values.hpp"

namespace deckgeom {
namespace {

bool is_numeric(const EditItem& item) { return item.kind == EditKind::i || item.kind == EditKind::f; }
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// What a numeric field shows of its author's habits.
struct Look {
  bool filled = false;           // not blank
  bool right_justified = false;  // its last column holds a character
  bool wants_point = false;      // a real with implied decimals holding digits
  bool has_point = false;
  bool split = false;  // blanks between its characters: "5    9990."
};

// How often a habit holds: among how many fields, how many show it.
struct Tally {
  int yes = 0;
  int of = 0;
  void add(bool shows) {
    ++of;
    if (shows) ++yes;
  }
};

// The habit is strong when at least `least` other fields were seen and at
// most one in ten of them breaks it.
constexpr int kLeastOthers = 2;
bool strong(const Tally& all, bool mine, bool habit) {
  const int others = all.of - 1;
  const int others_yes = all.yes - (mine ? 1 : 0);
  const int agree = habit ? others_yes : others - others_yes;
  return others >= kLeastOthers && agree * 10 >= others * 9;
}

struct Key {
  CardKind kind;
  std::size_t field;
  std::string variant;  // the card's type word, for habits that hold per variant
  bool operator<(const Key& o) const {
    if (kind != o.kind) return kind < o.kind;
    if (field != o.field) return field < o.field;
    return variant < o.variant;
  }
};

struct Stats {
  std::map<Key, Tally> justified, pointed, filled;
  Tally all_justified, all_pointed;
  int bare_points = 0;  // numbers of the deck that end or begin with their point: "6124.", ".025"
};

std::string trimmed_field(const CardTrace& card, std::size_t i) {
  if (i >= card.fields.size()) return {};
  std::string text = card.fields[i].text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The word that says which variant of its kind a card is: the type of a
// line or a bent, the kind of a T-line. Which numbers a card holds depends
// on it (a SAME bent has no station, a CRD line no reference line).
std::string variant_of(const CardTrace& card) {
  switch (card.format->kind) {
    case CardKind::long_line:
      return trimmed_field(card, 2);
    case CardKind::bent:
      return trimmed_field(card, 3);
    case CardKind::tline:
      return trimmed_field(card, 2) + " " + trimmed_field(card, 3);
    default:
      return {};
  }
}

// The angle of a SKEW or ANGL T-line: the digits DDDMMSSs read with four
// implied decimals, punched by design without a point and judged as an
// angle, not as a real.
bool is_tline_angle(const CardTrace& card, std::size_t i) {
  if (card.format->kind != CardKind::tline || i != 7) return false;
  const std::string kind = trimmed_field(card, 2);
  return kind == "SKEW" || kind == "ANGL";
}

// A one-column integer is a flag or a rule (the C column, a skip flag): a
// blank there is the legal and common value 0.
bool blank_is_legal(const EditItem& item) { return item.kind == EditKind::i && item.w == 1; }

std::vector<const EditItem*> field_items(const CardFormat& format) {
  std::vector<const EditItem*> items;
  for (const EditItem& item : format.layout.items()) {
    if (item.is_field()) items.push_back(&item);
  }
  return items;
}

Look look_at(const EditItem& item, const FieldTrace& field) {
  Look look;
  look.filled = !blank(field.text);
  if (!look.filled) return look;
  look.right_justified = field.comma || field.text.back() != ' ';
  const std::size_t first = field.text.find_first_not_of(' ');
  const std::size_t last = field.text.find_last_not_of(' ');
  look.split = field.text.find(' ', first) < last;
  if (item.kind == EditKind::f && item.d > 0 && field.text.find_first_of("123456789") != std::string::npos &&
      field.text.find_first_of("EeDd") == std::string::npos) {
    look.wants_point = true;
    look.has_point = field.text.find('.') != std::string::npos;
  }
  return look;
}

std::string quoted_text(const std::string& text) { return "\"" + text + "\""; }

std::string where(const CardFormat& format, std::size_t i, const FieldTrace& field) {
  return "columns " + std::to_string(field.first_column) + "-" + std::to_string(field.last_column) + " (" +
         format.field_name(i) + ")";
}

// Shapes of a number no deck punches on purpose, whatever its habits: a
// leading zero ("06.", "05.4", a transposed "0.6"), a sign inside the number
// ("1-20000", which reads as an exponent), and a bare point at its end or
// start ("6124.", ".025") in a deck that never punches one.
std::optional<std::string> odd_shape(const EditItem& item, const FieldTrace& field, bool others_have_bare_point,
                                     bool angle) {
  if (item.kind != EditKind::f) return std::nullopt;
  std::string p = packed_text(field.text);
  if (p.find_first_of("EeDd") != std::string::npos) return std::nullopt;
  if (!p.empty() && (p.front() == '-' || p.front() == '+')) p.erase(0, 1);
  if (p.find_first_of("+-") != std::string::npos) {
    return std::string("a sign inside the number reads as an exponent");
  }
  if (angle || p.empty()) return std::nullopt;  // angles are punched zero-padded by design
  const std::size_t point = p.find('.');
  if (point == std::string::npos) return std::nullopt;
  if (point >= 2 && p[0] == '0') return std::string("a leading zero, which no number is punched with");
  if (!others_have_bare_point && (point == 0 || point + 1 == p.size()) && p.size() > 1) {
    return std::string("a decimal point at the ") + (point == 0 ? "start" : "end") +
           " of the number, where no other number of this deck has one";
  }
  return std::nullopt;
}

// The column where a card's remarks begin: the first character punched in
// its remarks fields; 0 when it has none. A hand starts the remarks of one
// kind of card in one column, so a card whose remarks begin a column later
// or earlier has had a blank typed too many or too few before them.
int remarks_start(const CardTrace& card) {
  for (std::size_t i = 0; i < card.fields.size(); ++i) {
    if (card.format->group_of(i).heading != "REMARKS") continue;
    const std::size_t first = static_cast<std::size_t>(card.fields[i].first_column - 1);
    if (first >= card.text.size()) return 0;
    const std::size_t at = card.text.find_first_not_of(' ', first);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
  return 0;
}

// Cards that punch a flag column before a blank one is judged against them.
constexpr int kLeastPunching = 3;

void shifted_remarks(const std::vector<CardTrace>& cards, std::vector<Finding>& findings) {
  std::map<CardKind, std::map<int, int>> starts;  // how many cards of a kind begin their remarks at a column
  for (const CardTrace& card : cards) {
    if (const int at = remarks_start(card)) ++starts[card.format->kind][at];
  }
  for (const CardTrace& card : cards) {
    const int at = remarks_start(card);
    if (at == 0) continue;
    // A digit glued to the first word of the remarks ("1DIAPHRAGM") right
    // after a blank flag column: the flag has moved into the remarks.
    const std::size_t first = static_cast<std::size_t>(at - 1);
    if (first + 1 < card.text.size() && card.text[first] >= '0' && card.text[first] <= '9' &&
        std::isalpha(static_cast<unsigned char>(card.text[first + 1])) && at >= 2 && card.text[first - 1] == ' ') {
      for (std::size_t i = 0; i < card.fields.size(); ++i) {
        const FieldTrace& f = card.fields[i];
        if (f.last_column != at - 1 || f.first_column != f.last_column) continue;
        findings.push_back({card.line, at, Severity::warning,
                            "column " + std::to_string(at) + " holds \"" + std::string(1, card.text[first]) +
                                "\" glued to the remarks, and " + where(*card.format, i, f) +
                                " before it are blank: the flag may have moved into the remarks"});
      }
      continue;
    }
    // A lone digit at the start of the remarks after a blank flag column,
    // the remarks' words beginning a column later than this deck begins
    // them: the flag has moved into the remarks with them.
    if (first + 1 < card.text.size() && card.text[first] >= '0' && card.text[first] <= '9' &&
        card.text[first + 1] == ' ' && at >= 2 && card.text[first - 1] == ' ') {
      const std::size_t words = card.text.find_first_not_of(' ', first + 1);
      const std::map<int, int>& mine = starts[card.format->kind];
      int others = 0;
      for (const auto& [column, count] : mine) others += count;
      const auto h = words == std::string::npos ? mine.end() : mine.find(static_cast<int>(words));
      bool after_flag = false;
      for (const FieldTrace& f : card.fields)
        after_flag = after_flag || (f.last_column == at - 1 && f.first_column == f.last_column);
      if (after_flag && h != mine.end() && others - 1 >= kLeastOthers && h->second * 10 >= (others - 1) * 9) {
        findings.push_back({card.line, at, Severity::warning,
                            "column " + std::to_string(at) + " holds \"" + std::string(1, card.text[first]) +
                                "\" at the start of the remarks after a blank flag column, and the remarks' words "
                                "begin in column " +
                                std::to_string(words + 1) + ", where every other " + std::string(card.format->name) +
                                " of this deck begins them in column " + std::to_string(words) +
                                ": the flag may have moved into the remarks"});
        continue;
      }
      // Or the flag column is one every other card of this kind punches.
      int punched = 0, of = 0;
      for (const CardTrace& other : cards) {
        if (&other == &card || other.format->kind != card.format->kind) continue;
        ++of;
        if (first - 1 < other.text.size() && other.text[first - 1] != ' ') ++punched;
      }
      if (after_flag && of >= kLeastPunching && punched == of) {
        findings.push_back({card.line, at, Severity::warning,
                            "column " + std::to_string(at) + " holds \"" + std::string(1, card.text[first]) +
                                "\" at the start of the remarks, and column " + std::to_string(at - 1) +
                                " before it is blank, where every other " + std::string(card.format->name) +
                                " of this deck punches it: the flag may have moved into the remarks"});
        continue;
      }
    }
    // A digit glued to the first word of the remarks right after a number
    // that fills its field ("1870.57" and "5DECK"): the number's last digit
    // has moved into the remarks.
    if (first + 1 < card.text.size() && card.text[first] >= '0' && card.text[first] <= '9' &&
        std::isalpha(static_cast<unsigned char>(card.text[first + 1])) && at >= 2 && card.text[first - 1] >= '0' &&
        card.text[first - 1] <= '9') {
      for (std::size_t i = 0; i < card.fields.size(); ++i) {
        const FieldTrace& f = card.fields[i];
        if (f.last_column != at - 1 || f.first_column == f.last_column) continue;
        findings.push_back({card.line, at, Severity::warning,
                            "column " + std::to_string(at) + " holds \"" + std::string(1, card.text[first]) +
                                "\" glued to the remarks right after the number in " + where(*card.format, i, f) +
                                ": its last digit may have moved into the remarks"});
      }
      continue;
    }
    // A blank left on purpose between a number that ends right before the
    // remarks (the C column) and the remarks themselves.
    const std::size_t gap = static_cast<std::size_t>(at - 2);
    if (at >= 3 && card.text[gap] == ' ' && card.text[gap - 1] >= '0' && card.text[gap - 1] <= '9') {
      bool ends_a_field = false;
      for (const FieldTrace& f : card.fields) ends_a_field = ends_a_field || f.last_column == at - 2;
      if (ends_a_field) continue;
    }
    const std::map<int, int>& mine = starts[card.format->kind];
    int others = -1;
    for (const auto& [column, count] : mine) others += count;
    for (const int habit : {at - 1, at + 1}) {
      const auto h = mine.find(habit);
      if (h == mine.end() || others < kLeastOthers || h->second * 10 < others * 9) continue;
      findings.push_back({card.line, at, Severity::warning,
                          "the remarks begin in column " + std::to_string(at) + ", where every other " +
                              std::string(card.format->name) + " of this deck begins them in column " +
                              std::to_string(habit) + ": a blank typed too " + (at > habit ? "many" : "few") +
                              " has moved the card's fields"});
    }
  }
}

// The decimals of a number punched with its point: how many were punched,
// and the place of the last one that is not 0 ("1296.2500": 4 and 2).
struct Decimals {
  int punched = 0;
  int used = 0;
};
std::optional<Decimals> decimals_of(const EditItem& item, const FieldTrace& field) {
  if (item.kind != EditKind::f || field.comma) return std::nullopt;
  const std::string p = packed_text(field.text);
  const std::size_t point = p.find('.');
  if (point == std::string::npos || p.find_first_not_of("+-0123456789.") != std::string::npos) return std::nullopt;
  Decimals d;
  d.punched = static_cast<int>(p.size() - point - 1);
  for (int i = d.punched; i > 0; --i) {
    if (p[point + static_cast<std::size_t>(i)] != '0') {
      d.used = i;
      break;
    }
  }
  return d;
}

// A hand that punches a kind of number to more places than it uses (every
// station "1296.2500", every offset "-18.0") leaves those places 0: one
// number of that kind with a digit there, and only one, where at least
// kLeastAgreeing others punch the place and leave it 0, has had a 0
// mistyped.
constexpr int kLeastAgreeing = 5;
void digit_beyond_habit(const std::vector<CardTrace>& cards, std::vector<Finding>& findings) {
  struct Seen {
    const CardTrace* card;
    std::size_t field;
    Decimals d;
  };
  std::map<std::pair<CardKind, std::string>, std::vector<Seen>> kinds;  // by card kind and field heading
  for (const CardTrace& card : cards) {
    const std::vector<const EditItem*> items = field_items(*card.format);
    for (std::size_t i = 0; i < card.fields.size() && i < items.size(); ++i) {
      if (is_tline_angle(card, i)) continue;
      if (const auto d = decimals_of(*items[i], card.fields[i])) {
        kinds[{card.format->kind, std::string(card.format->group_of(i).heading)}].push_back({&card, i, *d});
      }
    }
  }
  for (const auto& [key, seen] : kinds) {
    for (const Seen& mine : seen) {
      if (mine.d.used == 0) continue;
      // The place before the digit must be one the others use or 0 of its own
      // ("-18.1" beside whole feet; "1296.2501" beside hundredths), so that
      // one digit alone breaks the habit.
      int agreeing = 0;
      bool broken = false;
      int habit = 0;
      for (const Seen& other : seen) {
        if (&other == &mine) continue;
        habit = std::max(habit, other.d.used);
        if (other.d.used >= mine.d.used) broken = true;
        if (other.d.punched >= mine.d.used) ++agreeing;
      }
      if (broken || agreeing < kLeastAgreeing) continue;
      // A digit in the last place punched, or two places past the habit: one
      // place past it ("1296.25" among tenths) is a value as often as a slip.
      if (mine.d.used != mine.d.punched && mine.d.used < habit + 2) continue;
      const std::string p = packed_text(mine.card->fields[mine.field].text);
      const std::size_t point = p.find('.');
      bool one_digit = true;
      for (int i = habit + 1; i < mine.d.used; ++i)
        one_digit = one_digit && p[point + static_cast<std::size_t>(i)] == '0';
      if (!one_digit) continue;
      const FieldTrace& field = mine.card->fields[mine.field];
      findings.push_back({mine.card->line, field.first_column, Severity::warning,
                          where(*mine.card->format, mine.field, field) + " hold " + quoted_text(field.text) +
                              ": a digit in decimal place " + std::to_string(mine.d.used) + ", where the " +
                              std::to_string(agreeing) + " other " + std::string(key.second) +
                              " fields of this kind of card punch that place and leave it 0: a 0 mistyped?"});
    }
  }
}

// A bent letter (A or B) holding a digit, a sign or a point: a number of the
// next field has moved a column left into it, or one of the previous field
// right. Likewise a field the PTPT continuation card reads and does not use,
// next to its coordinates.
void numbers_in_letter_fields(const std::vector<CardTrace>& cards, std::vector<Finding>& findings) {
  for (const CardTrace& card : cards) {
    const CardKind kind = card.format->kind;
    if (kind != CardKind::tline && kind != CardKind::ptpt_continuation) continue;
    for (std::size_t i = 0; i < card.fields.size(); ++i) {
      const std::string_view heading = card.format->group_of(i).heading;
      const bool letter = heading == "B";
      const bool unused_number = kind == CardKind::ptpt_continuation && heading == "RL";
      if (!letter && !unused_number) continue;
      const std::string& text = card.fields[i].text;
      if (text.find_first_of("0123456789+-.") == std::string::npos) continue;
      findings.push_back({card.line, card.fields[i].first_column, Severity::warning,
                          where(*card.format, i, card.fields[i]) + " hold " + quoted_text(text) + ", where " +
                              (letter ? "a bent letter (A or B) or a blank goes" : "the card reads nothing it uses") +
                              ": has a number moved a column into them?"});
    }
  }
}

}  // namespace

std::vector<Finding> punch_findings(const std::vector<CardTrace>& cards) {
  Stats stats;
  for (const CardTrace& card : cards) {
    const std::vector<const EditItem*> items = field_items(*card.format);
    for (std::size_t i = 0; i < card.fields.size() && i < items.size(); ++i) {
      if (!is_numeric(*items[i])) continue;
      const Look look = look_at(*items[i], card.fields[i]);
      const Key key{card.format->kind, i, {}};
      stats.filled[Key{card.format->kind, i, variant_of(card)}].add(look.filled);
      if (!look.filled) continue;
      stats.justified[key].add(look.right_justified);
      stats.all_justified.add(look.right_justified);
      if (look.has_point || items[i]->kind == EditKind::f) {
        const std::string p = packed_text(card.fields[i].text);
        if (!p.empty() && (p.back() == '.' || p.front() == '.' || p.rfind("-.", 0) == 0)) ++stats.bare_points;
      }
      if (look.wants_point && !is_tline_angle(card, i)) {
        stats.pointed[key].add(look.has_point);
        stats.all_pointed.add(look.has_point);
      }
    }
  }

  // A field's own kind decides when enough of its kind were punched; the
  // whole deck's numbers otherwise.
  auto breaks = [](const Tally& mine_kind, const Tally& deck, bool mine, bool habit) {
    if (mine == habit) return false;
    return mine_kind.of - 1 >= kLeastOthers ? strong(mine_kind, mine, habit) : strong(deck, mine, habit);
  };

  std::vector<Finding> findings;
  for (const CardTrace& card : cards) {
    const CardFormat& format = *card.format;
    const std::vector<const EditItem*> items = field_items(format);
    // A digit in a column the card does not read, right after a number
    // field: the number has spilled out of its field.
    for (std::size_t i = 0; i < card.fields.size() && i < items.size(); ++i) {
      if (!is_numeric(*items[i]) || card.fields[i].comma) continue;
      const int next = card.fields[i].last_column + 1;
      const bool read = (i + 1 < card.fields.size() && card.fields[i + 1].first_column == next);
      const std::size_t at = static_cast<std::size_t>(next - 1);
      if (!read && at < card.text.size() && card.text[at] >= '0' && card.text[at] <= '9') {
        findings.push_back({card.line, next, Severity::warning,
                            "column " + std::to_string(next) + " holds \"" + std::string(1, card.text[at]) +
                                "\", which the " + std::string(format.name) + " does not read: the number in " +
                                where(format, i, card.fields[i]) + " may have moved out of its field"});
      }
    }
    for (std::size_t i = 0; i < card.fields.size() && i < items.size(); ++i) {
      if (!is_numeric(*items[i])) continue;
      const FieldTrace& field = card.fields[i];
      const Look look = look_at(*items[i], field);
      const Key key{format.kind, i, {}};
      if (!look.filled) {
        // An integer left blank where every other card of its kind and
        // variant has one.
        const std::string variant = variant_of(card);
        const Tally& filled = stats.filled[Key{format.kind, i, variant}];
        if (items[i]->kind == EditKind::i && !blank_is_legal(*items[i]) && filled.of - 1 >= 3 &&
            filled.yes == filled.of - 1) {
          findings.push_back({card.line, field.first_column, Severity::warning,
                              where(format, i, field) + " are blank, where every other " +
                                  (variant.empty() ? std::string() : variant + " ") + std::string(format.name) +
                                  " of this deck has a number"});
        }
        continue;
      }
      // A sign or a point with no digit ("-", "."): what is left of a number
      // whose digits moved into the next field, or the first character of the
      // next number.
      if (const std::string p = packed_text(field.text); !p.empty() &&
                                                         p.find_first_of("0123456789") == std::string::npos &&
                                                         p.find_first_not_of("+-.") == std::string::npos) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) +
                                ", a sign or a point without a digit: has a number moved a column?"});
        continue;
      }
      if (look.split) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) +
                                ": blanks inside a number are ignored, so it reads as one number"});
        continue;
      }
      // A number whose last digit went on into the next field ("-13." and
      // "5") is told there, as a habit broken.
      const bool spilled = i + 1 < card.fields.size() && !card.fields[i + 1].text.empty() &&
                           card.fields[i + 1].text.front() >= '0' && card.fields[i + 1].text.front() <= '9';
      if (const auto shape = odd_shape(*items[i], field, stats.bare_points > 1 || spilled, is_tline_angle(card, i))) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) + ": " + *shape});
        continue;
      }
      if (!look.right_justified && breaks(stats.justified[key], stats.all_justified, false, true)) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) +
                                ", not right-justified as this deck punches its numbers: a blank typed too many "
                                "or too few moves every later field"});
        continue;
      }
      if (look.wants_point && !look.has_point && !is_tline_angle(card, i) &&
          breaks(stats.pointed[key], stats.all_pointed, false, true)) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) +
                                " without a decimal point, so the last " + std::to_string(items[i]->d) +
                                " digits are decimals"});
      }
    }
  }
  shifted_remarks(cards, findings);
  digit_beyond_habit(cards, findings);
  numbers_in_letter_fields(cards, findings);
  return findings;
}

}  // namespace deckgeom
