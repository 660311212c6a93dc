#include "check/punch_habits.hpp"

#include <map>
#include <string>
#include <utility>

namespace deckgeom {
namespace {

bool is_numeric(const EditItem& item) { return item.kind == EditKind::i || item.kind == EditKind::f; }
bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// What a numeric field shows of its author's habits.
struct Look {
  bool filled = false;          // not blank
  bool right_justified = false; // its last column holds a character
  bool wants_point = false;     // a real with implied decimals holding digits
  bool has_point = false;
  bool runs_on = false;         // its last column and the column after it both hold number characters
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
  std::map<Key, Tally> justified, pointed, run_on;
  Tally all_justified, all_pointed, all_run_on;
};

std::vector<const EditItem*> field_items(const CardFormat& format) {
  std::vector<const EditItem*> items;
  for (const EditItem& item : format.layout.items()) {
    if (item.is_field()) items.push_back(&item);
  }
  return items;
}

char at_column(const std::string& line, int column) {
  const std::size_t i = static_cast<std::size_t>(column - 1);
  return i < line.size() ? line[i] : ' ';
}

Look look_at(const CardTrace& card, const EditItem& item, const FieldTrace& field) {
  Look look;
  look.filled = !blank(field.text);
  if (!look.filled) return look;
  look.right_justified = field.comma || field.text.back() != ' ';
  if (item.kind == EditKind::f && item.d > 0 && field.text.find_first_of("123456789") != std::string::npos &&
      field.text.find_first_of("EeDd") == std::string::npos) {
    look.wants_point = true;
    look.has_point = field.text.find('.') != std::string::npos;
  }
  look.runs_on = !field.comma && is_number_char(field.text.back()) &&
                 is_number_char(at_column(card.text, field.last_column + 1));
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
      const Look look = look_at(card, *items[i], card.fields[i]);
      if (!look.filled) continue;
      const Key key{card.format->kind, i};
      stats.justified[key].add(look.right_justified);
      stats.all_justified.add(look.right_justified);
      stats.run_on[key].add(look.runs_on);
      stats.all_run_on.add(look.runs_on);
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
    for (std::size_t i = 0; i < card.fields.size() && i < items.size(); ++i) {
      if (!is_numeric(*items[i])) continue;
      const FieldTrace& field = card.fields[i];
      const Look look = look_at(card, *items[i], field);
      if (!look.filled) continue;
      const Key key{format.kind, i};
      if (look.runs_on && breaks(stats.run_on[key], stats.all_run_on, true, false)) {
        findings.push_back({card.line, field.last_column, Severity::warning,
                            "the number in " + where(format, i, field) + " runs on into column " +
                                std::to_string(field.last_column + 1) + ": a blank typed too many or too few?"});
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
