#include "named/field_names.hpp"

#include <array>
#include <cctype>
#include <map>
#include <utility>

namespace deckgeom {
namespace {

bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The unit a part of a meaning ends in: "..., ft", "..., percent".
std::string unit_of_part(std::string_view part) {
  const std::size_t comma = part.rfind(',');
  if (comma == std::string_view::npos) return "";
  const std::string_view last = trim(part.substr(comma + 1));
  // Longest first: "in per ft" before "in".
  static const std::array<std::pair<std::string_view, std::string_view>, 5> units{
      {{"in per ft", "in_per_ft"}, {"ft", "ft"}, {"percent", "pct"}, {"degrees", "degrees"}, {"in", "in"}}};
  for (const auto& [word, unit] : units) {
    if (last.substr(0, word.size()) != word) continue;
    if (last.size() == word.size() || last[word.size()] == ' ' || last[word.size()] == '(') return std::string(unit);
  }
  return "";
}

// The fields the table gives no heading, by card and field.
std::string unheaded_name(CardKind kind, std::size_t field) {
  static const std::map<std::pair<CardKind, std::size_t>, std::string_view> names{
      {{CardKind::superelevation, 2}, "free"},     {{CardKind::span_header, 1}, "request"},
      {{CardKind::span_header, 4}, "last"},        {{CardKind::span_header, 19}, "new_lines"},
      {{CardKind::coordinate_point, 1}, "unused"},
  };
  const auto it = names.find({kind, field});
  return it == names.end() ? "field_" + std::to_string(field) : std::string(it->second);
}

const EditItem& field_item(const CardFormat& format, std::size_t field) {
  std::size_t seen = 0;
  for (const EditItem& item : format.layout.items()) {
    if (item.is_field() && seen++ == field) return item;
  }
  return format.layout.items().front();  // not reached: every group lies within the layout
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::vector<NamedField> derive(const CardFormat& format) {
  std::vector<NamedField> fields;
  std::vector<std::string_view> headings;  // the heading each named field came from, to merge word groups
  std::size_t field = 0;
  for (std::size_t g = 0; g < format.groups.size(); ++g) {
    const CardFieldGroup& group = format.groups[g];
    const std::size_t count = static_cast<std::size_t>(group.count);
    const EditItem& item = field_item(format, field);
    if (g == 0) {  // the card code
      if (code_is_named(format.kind)) fields.push_back({"card_code", 0, 1, EditKind::a, false, item.w, 0});
      headings.emplace_back();
      field += count;
      continue;
    }
    if (item.kind == EditKind::a && !fields.empty() && fields.back().edit == EditKind::a && !group.heading.empty() &&
        headings.back() == group.heading && fields.back().first + fields.back().count == field) {
      fields.back().count += count;  // the words of one heading read as one string
      field += count;
      continue;
    }
    NamedField named;
    named.first = field;
    named.count = count;
    named.edit = item.kind;
    named.array = item.kind != EditKind::a && count > 1;
    named.width = item.w;
    named.decimals = item.d;
    if (group.heading.empty()) {
      named.name = unheaded_name(format.kind, field);
    } else {
      named.name = snake_case_heading(group.heading);
      std::string unit = group.heading.find('%') != std::string_view::npos ? "pct" : "";
      if (item.kind != EditKind::a && unit.empty()) unit = unit_of_meaning(group.meaning);
      if (!unit.empty() && !ends_with(named.name, unit)) named.name += "_" + unit;
    }
    fields.push_back(std::move(named));
    headings.push_back(group.heading);
    field += count;
  }
  // A heading that stands twice on a card (the two bent letters of a T-line)
  // is numbered in card order.
  std::map<std::string, int> uses;
  for (const NamedField& f : fields) ++uses[f.name];
  std::map<std::string, int> seen;
  for (NamedField& f : fields) {
    if (uses[f.name] > 1) {
      const int n = ++seen[f.name];
      f.name += "_" + std::to_string(n);
    }
  }
  return fields;
}

}  // namespace

std::string snake_case_heading(std::string_view heading) {
  // Words are cut at blanks, slashes and hyphens; within a word a run of
  // single letters each ending in a point is one abbreviation ("P.C." is
  // pc, "S.R.INS." is sr_ins); "%" is a unit, not a word.
  std::vector<std::string> tokens;
  std::string word;
  auto flush_word = [&] {
    // The pieces of the word between its points; a run of one-letter
    // pieces each ended by a point is one abbreviation.
    std::string abbreviation;
    std::size_t at = 0;
    while (at < word.size()) {
      const std::size_t point = std::min(word.find('.', at), word.size());
      const std::string piece = word.substr(at, point - at);
      const bool pointed = point < word.size();
      at = point + 1;
      if (piece.size() == 1 && pointed) {
        abbreviation += piece;
        continue;
      }
      if (!abbreviation.empty()) tokens.push_back(abbreviation);
      abbreviation.clear();
      if (!piece.empty()) tokens.push_back(piece);
    }
    if (!abbreviation.empty()) tokens.push_back(abbreviation);
    word.clear();
  };
  for (const char c : heading) {
    if (is_alnum(c) || c == '.') {
      word += lower(c);
    } else {
      flush_word();
    }
  }
  flush_word();
  std::string name;
  for (const std::string& t : tokens) name += (name.empty() ? "" : "_") + t;
  return name;
}

std::string unit_of_meaning(std::string_view meaning) {
  // Every use the meaning names (split at ";") must end in the same unit.
  std::string unit;
  std::size_t at = 0;
  bool first = true;
  while (at <= meaning.size()) {
    const std::size_t semicolon = std::min(meaning.find(';', at), meaning.size());
    const std::string part_unit = unit_of_part(meaning.substr(at, semicolon - at));
    if (first) {
      unit = part_unit;
      first = false;
    } else if (part_unit != unit) {
      return "";
    }
    at = semicolon + 1;
  }
  return unit;
}

bool code_is_named(CardKind kind) { return kind == CardKind::line_set_end || kind == CardKind::ptpt_continuation; }

const std::vector<NamedField>& named_fields(CardKind kind) {
  static const std::vector<std::vector<NamedField>> all = [] {
    std::vector<std::vector<NamedField>> v;
    for (const CardFormat& format : card_formats()) v.push_back(derive(format));
    return v;
  }();
  return all.at(static_cast<std::size_t>(kind));
}

std::string named_kind(CardKind kind) {
  std::string_view name = card_format(kind).name;
  std::string out;
  std::string word;
  auto flush = [&] {
    if (!word.empty() && word != "card") out += (out.empty() ? "" : "_") + word;
    word.clear();
  };
  for (const char c : name) {
    if (is_alnum(c)) {
      word += lower(c);
    } else {
      flush();
    }
  }
  flush();
  return out;
}

const NamedFormNames& named_form_names() {
  static const NamedFormNames names{[](CardKind kind) {
                                      return kind == CardKind::bent ? std::string("back_bent\" or \"ahead_bent")
                                                                    : named_kind(kind);
                                    },
                                    [](CardKind kind, std::size_t field) {
                                      for (const NamedField& f : named_fields(kind)) {
                                        if (field >= f.first && field < f.first + f.count) return f.name;
                                      }
                                      return std::string();
                                    }};
  return names;
}

}  // namespace deckgeom
