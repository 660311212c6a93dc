#include "check/punch_habits.hpp"

#include <map>
#include <string>
#include <utility>

namespace deckgeom {
namespace {

bool is_numeric(const EditItem& item) { return item.kind == EditKind::i || item.kind == EditKind::f; }
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// What a numeric field shows of its author's habits.
struct Look {
  bool filled = false;          // not blank
  bool right_justified = false; // its last column holds a character
  bool wants_point = false;     // a real with implied decimals holding digits
  bool has_point = false;
  bool split = false;           // blanks between its characters: "5    9990."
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
  bool operator<(const Key& o) const { return kind != o.kind ? kind < o.kind : field < o.field; }
};

struct Stats {
  std::map<Key, Tally> justified, pointed, filled;
  Tally all_justified, all_pointed;
};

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

}  // namespace

std::vector<Finding> punch_findings(const std::vector<CardTrace>& cards) {
  Stats stats;
  for (const CardTrace& card : cards) {
    const std::vector<const EditItem*> items = field_items(*card.format);
    for (std::size_t i = 0; i < card.fields.size() && i < items.size(); ++i) {
      if (!is_numeric(*items[i])) continue;
      const Look look = look_at(*items[i], card.fields[i]);
      const Key key{card.format->kind, i};
      stats.filled[key].add(look.filled);
      if (!look.filled) continue;
      stats.justified[key].add(look.right_justified);
      stats.all_justified.add(look.right_justified);
      if (look.wants_point) {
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
      const Key key{format.kind, i};
      if (!look.filled) {
        // An integer left blank where every other card of its kind has one.
        const Tally& filled = stats.filled[key];
        if (items[i]->kind == EditKind::i && filled.of - 1 >= 3 && filled.yes == filled.of - 1) {
          findings.push_back({card.line, field.first_column, Severity::warning,
                              where(format, i, field) + " are blank, where every other " + std::string(format.name) +
                                  " of this deck has a number"});
        }
        continue;
      }
      if (look.split) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) +
                                ": blanks inside a number are ignored, so it reads as one number"});
        continue;
      }
      if (!look.right_justified && breaks(stats.justified[key], stats.all_justified, false, true)) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) +
                                ", not right-justified as this deck punches its numbers: a blank typed too many "
                                "or too few moves every later field"});
        continue;
      }
      if (look.wants_point && !look.has_point &&
          breaks(stats.pointed[key], stats.all_pointed, false, true)) {
        findings.push_back({card.line, field.first_column, Severity::warning,
                            where(format, i, field) + " hold " + quoted_text(field.text) +
                                " without a decimal point, so the last " + std::to_string(items[i]->d) +
                                " digits are decimals"});
      }
    }
  }
  return findings;
}

}  // namespace deckgeom
