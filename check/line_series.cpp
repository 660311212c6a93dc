#include "check/line_series.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "check/card_values.hpp"

namespace deckgeom {
namespace {

namespace line {
constexpr std::size_t no = 1, type = 2, ref = 3, dr = 4, tr = 6, sk = 8;
}
namespace tl {
constexpr std::size_t no = 1, kind = 2, code = 3, from = 4, s = 5, a = 7;
}

// Values punched to four decimals compare equal within this.
constexpr double kSame = 0.00005;

bool same(double a, double b) { return std::fabs(a - b) < kSame; }

// One member of a series: a line at its offset from the survey line, or a
// T-line at its station, distance or proportion.
struct Member {
  const CardTrace* card;
  std::size_t field;  // the field that places it
  double at;
  std::string name;   // "line 4", "T-line 2"
  double base = 0.0;  // what the field is measured from: the reference line of an RLG or PAR line
};

// Whether `value` punched in the field's own form (its decimals, its sign)
// is one keystroke from what was punched: one digit replaced, or two
// neighbours exchanged. Only then does a mistyped digit explain the value.
bool one_keystroke_from(const std::string& punched, double value) {
  // A number without its point has implied decimals, not this check's to guess.
  const std::size_t point = punched.find('.');
  if (point == std::string::npos || !std::isfinite(value) || std::fabs(value) >= 1e9) return false;
  const int decimals = static_cast<int>(punched.size() - point - 1);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  const std::string expected = buffer;
  // The value must be one the field's own decimals can hold.
  if (std::fabs(std::strtod(buffer, nullptr) - value) >= kSame) return false;
  if (expected.size() != punched.size()) return false;
  std::size_t first = std::string::npos, count = 0;
  for (std::size_t i = 0; i < punched.size(); ++i) {
    if (punched[i] == expected[i]) continue;
    if (first == std::string::npos) first = i;
    ++count;
  }
  if (count == 1) return std::isdigit(static_cast<unsigned char>(punched[first])) != 0;
  return count == 2 && first + 1 < punched.size() && punched[first] == expected[first + 1] &&
         punched[first + 1] == expected[first];
}

void warn(std::vector<Finding>& findings, const Member& m, std::string message) {
  findings.push_back({m.card->line, field_column(*m.card, m.field), Severity::warning, std::move(message)});
}

// A member between two neighbours whose spacing, kept on at least one side
// beyond them, says where it belongs: a digit mistyped moves one girder or
// one diaphragm out of an even series. Interior members only: the edges of a
// deck and its end diaphragms keep spacings of their own.
void uneven_spacing(const std::vector<Member>& s, const std::string& what, std::vector<Finding>& findings) {
  for (std::size_t k = 1; k + 1 < s.size(); ++k) {
    const double p = s[k - 1].at, q = s[k + 1].at;
    std::optional<double> spacing;
    if (k >= 2 && same(q - p, 2.0 * (p - s[k - 2].at))) spacing = p - s[k - 2].at;
    if (!spacing && k + 2 < s.size() && same(q - p, 2.0 * (s[k + 2].at - q))) spacing = s[k + 2].at - q;
    if (!spacing || same(*spacing, 0.0) || same(s[k].at, p + *spacing)) continue;
    if (!one_keystroke_from(packed_text(field_word(*s[k].card, s[k].field)), p + *spacing - s[k].base)) continue;
    warn(findings, s[k],
         s[k].name + " at " + short_number(s[k].at) + " breaks the even spacing of the " + what + " around it (" +
             s[k - 1].name + " at " + short_number(p) + ", " + s[k + 1].name + " at " + short_number(q) + ", " +
             short_number(*spacing) + " apart beyond them): " + short_number(p + *spacing) +
             " would keep it, one keystroke away");
  }
}

// Lines numbered across the deck in one direction: a line out of that order
// whose offset with the other sign would keep it has had a minus sign dropped
// or added.
void sign_against_order(const std::vector<Member>& s, std::vector<Finding>& findings) {
  if (s.size() < 3) return;
  int rising = 0, falling = 0;
  for (std::size_t k = 1; k < s.size(); ++k) {
    if (s[k].at > s[k - 1].at + kSame) ++rising;
    if (s[k].at < s[k - 1].at - kSame) ++falling;
  }
  if (rising > 0 && falling > 0 && rising + falling < 3) return;
  const double direction = rising >= falling ? 1.0 : -1.0;
  auto before = [&](double a, double b) { return direction * (b - a) > kSame; };
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (same(s[k].at, 0.0)) continue;
    // The rest keeps the order strictly.
    bool rest_in_order = true;
    const Member* last = nullptr;
    for (std::size_t j = 0; j < s.size(); ++j) {
      if (j == k) continue;
      if (last && !before(last->at, s[j].at)) rest_in_order = false;
      last = &s[j];
    }
    if (!rest_in_order) continue;
    auto fits = [&](double x) {
      return (k == 0 || before(s[k - 1].at, x)) && (k + 1 == s.size() || before(x, s[k + 1].at));
    };
    if (fits(s[k].at) || !fits(-s[k].at)) continue;
    warn(findings, s[k],
         s[k].name + " at offset " + short_number(s[k].at) +
             " breaks the order in which this deck numbers its lines (" +
             (k > 0 ? s[k - 1].name + " at " + short_number(s[k - 1].at) : std::string()) +
             (k > 0 && k + 1 < s.size() ? ", " : "") +
             (k + 1 < s.size() ? s[k + 1].name + " at " + short_number(s[k + 1].at) : std::string()) + "); at " +
             short_number(-s[k].at) + " it would keep it: a minus sign dropped or added?");
  }
}

// A card's remarks as punched: a card punched twice repeats them too, where
// two lines or T-lines meant to coincide (a diaphragm and a cross frame)
// are told apart by them.
std::string remarks_of(const CardTrace& card) {
  std::string text;
  for (std::size_t i = 0; i < card.fields.size(); ++i) {
    if (card.format->group_of(i).heading == "REMARKS") text += card.fields[i].text;
  }
  return text;
}

struct LineSet {
  std::vector<Member> placed;                    // lines at a known offset, not skipped, in card order
  std::map<long, double> offset_of;              // line number: offset from the survey line
  std::map<std::string, const CardTrace*> seen;  // the numbers of a line, for a line punched twice
  std::map<long, std::string> type_of;           // line number: its type
  std::vector<const CardTrace*> from_offset;     // PIA and PIB lines, placed at their DR plus their reference's DR
};

void line_set_done(LineSet& set, std::vector<Finding>& findings) {
  // A PIA or PIB line lies at its DR plus its reference line's DR from the
  // survey line; a COR line has no DR, its X1 stands in that field.
  for (const CardTrace* card : set.from_offset) {
    const long ref = static_cast<long>(field_value(*card, line::ref));
    const auto type = set.type_of.find(ref);
    if (type == set.type_of.end() || type->second != "COR") continue;
    findings.push_back({card->line, field_column(*card, line::ref), Severity::warning,
                        "a " + field_word(*card, line::type) +
                            " line is placed at its DR plus the DR of its reference line " + std::to_string(ref) +
                            ", a COR line whose field holds its X1: is another reference line meant?"});
  }
  const std::size_t before = findings.size();
  sign_against_order(set.placed, findings);
  if (findings.size() == before) uneven_spacing(set.placed, "lines", findings);
  set = LineSet{};
}

void line_card(const CardTrace& card, LineSet& set, std::vector<Finding>& findings) {
  const std::string type = field_word(card, line::type);
  if (type == "END") return;
  const long no = static_cast<long>(field_value(card, line::no));
  const double dr = field_value(card, line::dr);
  std::optional<double> offset;
  double base = 0.0;
  if (type == "CRD" || type == "ARC" || type == "STP" || type == "CTP" || type == "COS") {
    offset = dr;
  } else if (type == "RLG" || type == "PAR") {
    const auto ref = set.offset_of.find(static_cast<long>(field_value(card, line::ref)));
    if (ref != set.offset_of.end()) {
      base = ref->second;
      offset = base + dr;
    }
  }
  if (offset) set.offset_of[no] = *offset;
  set.type_of[no] = type;
  if (type == "PIA" || type == "PIB") set.from_offset.push_back(&card);
  // A line punched again under another number: the same type and numbers.
  std::string numbers = type + "|" + field_word(card, line::ref);
  for (std::size_t f = line::dr; f <= line::tr + 1; ++f) numbers += "|" + short_number(field_value(card, f));
  numbers += "|" + remarks_of(card);
  const auto again = set.seen.find(numbers);
  const bool skipped = field_value(card, line::sk) > 0.0;
  if (again != set.seen.end() && !skipped) {
    findings.push_back({card.line, field_column(card, line::dr), Severity::warning,
                        "line " + std::to_string(no) + " has the type and every number of the line at line " +
                            std::to_string(again->second->line) + ": one line punched twice, remarks and all?"});
  } else if (!skipped) {
    set.seen.emplace(numbers, &card);
  }
  if (offset && !skipped &&
      (type == "CRD" || type == "ARC" || type == "RLG" || type == "PAR" || type == "STP" || type == "CTP" ||
       type == "COS")) {
    set.placed.push_back({&card, line::dr, *offset, "line " + std::to_string(no), base});
  }
}

// The T-lines of one span, by kind, code and bent: a series of diaphragms.
struct TLineSpan {
  std::map<std::string, std::vector<Member>> series;
  std::map<std::string, const CardTrace*> seen;
};

void tline_span_done(TLineSpan& span, std::vector<Finding>& findings) {
  for (const auto& [key, members] : span.series) uneven_spacing(members, "T-lines", findings);
  span = TLineSpan{};
}

void tline_card(const CardTrace& card, TLineSpan& span, std::vector<Finding>& findings) {
  const std::string kind = field_word(card, tl::kind);
  const std::string code = field_word(card, tl::code);
  const std::string from = field_word(card, tl::from);
  const std::string no = std::to_string(static_cast<long>(field_value(card, tl::no)));
  // A SKEW T-line's code is any word; the others' code says what S holds.
  const std::string series = kind + " " + (kind == "SKEW" ? std::string() : code) + " " + from;
  std::string numbers = series;
  for (std::size_t f = tl::s; f < card.fields.size() && f <= tl::a + 3; ++f) numbers += "|" + field_word(card, f);
  numbers += "|" + remarks_of(card);
  const auto again = span.seen.find(numbers);
  if (again != span.seen.end()) {
    findings.push_back({card.line, field_column(card, tl::s), Severity::warning,
                        "T-line " + no + " has the kind and every number of the T-line at line " +
                            std::to_string(again->second->line) + ": one T-line punched twice, remarks and all?"});
    return;
  }
  span.seen.emplace(numbers, &card);
  if (kind == "PTPT") return;
  span.series[series].push_back({&card, tl::s, field_value(card, tl::s), "T-line " + no});
}

// The skip flags of a bent or T-line card as punched, one character a line;
// empty when the card has none.
std::string skip_flags(const CardTrace& card) {
  std::string flags;
  for (std::size_t i = 0; i < card.fields.size(); ++i) {
    if (card.format->group_of(i).heading == "LONGITUDINAL LINE SKIPS") flags += card.fields[i].text;
  }
  if (flags.find_first_not_of(' ') == std::string::npos) return {};
  return flags;
}

int first_skip_column(const CardTrace& card) {
  for (std::size_t i = 0; i < card.fields.size(); ++i) {
    if (card.format->group_of(i).heading == "LONGITUDINAL LINE SKIPS") return card.fields[i].first_column;
  }
  return 1;
}

// The skip flags of the bents and T-lines under one set of lines. A blank
// typed too many or too few in the remarks before them moves every flag by a
// column, onto other lines: a card whose flags are those of other cards
// moved by one, or that leaves out a line the set does not have, has such a
// slip.
struct SkipFlags {
  std::size_t lines = 0;  // lines in the set, the END card not counted
  std::vector<std::pair<const CardTrace*, std::string>> cards;
};

// Two flags or more keep their spacing, a shape of their own: one other card
// with them is enough to compare with. One flag moved is another line's flag,
// told only against this many cards that share it.
constexpr int kLeastSharingOneFlag = 5;

void skip_flags_done(SkipFlags& set, std::vector<Finding>& findings) {
  for (const auto& [card, flags] : set.cards) {
    // A flag leaves its line out when it is above 0; a 0 punched is as a blank.
    const std::size_t last = flags.find_last_of("123456789");
    if (set.lines > 0 && last != std::string::npos && last >= set.lines) {
      findings.push_back({card->line, first_skip_column(*card) + static_cast<int>(last), Severity::warning,
                          "a skip flag for line " + std::to_string(last + 1) + ", which the set of " +
                              std::to_string(set.lines) +
                              " lines does not have: have the flags moved a column with the remarks?"});
      continue;
    }
    std::map<std::string, int> sharing;
    for (const auto& [other, other_flags] : set.cards) {
      if (other != card) ++sharing[other_flags];
    }
    if (sharing.count(flags)) continue;
    for (const auto& [pattern, count] : sharing) {
      const auto skipping = std::count_if(pattern.begin(), pattern.end(), [](char c) { return c >= '1' && c <= '9'; });
      if (skipping == 0 || (skipping == 1 && count < kLeastSharingOneFlag)) continue;
      const bool right = flags == " " + pattern.substr(0, pattern.size() - 1);
      const bool left = flags == pattern.substr(1) + " ";
      if (right || left) {
        findings.push_back({card->line, first_skip_column(*card), Severity::warning,
                            "the skip flags are those of " + std::to_string(count) +
                                " other cards of these lines moved a column " + (right ? "right" : "left") +
                                ": a blank typed too " + (right ? "many" : "few") + " in the remarks before them?"});
        break;
      }
      // A blank typed too many or too few among the flags themselves moves
      // those after it.
      std::optional<std::size_t> at;
      bool many = false;
      for (std::size_t j = 1; j < pattern.size() && !at; ++j) {
        if (flags == pattern.substr(0, j) + " " + pattern.substr(j, pattern.size() - j - 1)) {
          at = j;
          many = true;
        } else if (flags == pattern.substr(0, j) + pattern.substr(j + 1) + " ") {
          at = j;
        }
      }
      if (!at) continue;
      const int column = first_skip_column(*card) + static_cast<int>(*at);
      findings.push_back({card->line, column, Severity::warning,
                          "the skip flags are those of " + std::to_string(count) +
                              " other cards of these lines with a blank typed too " + (many ? "many" : "few") +
                              " at column " + std::to_string(column) + ": the flags after it skip other lines"});
      break;
    }
  }
  set = SkipFlags{};
}

// The spans of a problem numbered 01, 02, 03: an identifier that breaks
// the count where its neighbours keep it, one keystroke from the number the
// count gives, is mistyped ("10" for "01").
void span_numbers(const std::vector<const CardTrace*>& spans, std::vector<Finding>& findings) {
  constexpr std::size_t id = 2;
  std::vector<std::optional<long>> n;
  for (const CardTrace* card : spans) {
    const std::string text = card->fields.size() > id ? card->fields[id].text : std::string();
    if (text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
        std::isdigit(static_cast<unsigned char>(text[1]))) {
      n.push_back(std::stol(text));
    } else {
      n.push_back(std::nullopt);
    }
  }
  for (std::size_t k = 0; k < n.size(); ++k) {
    if (!n[k]) continue;
    auto known = [&](std::size_t j) { return j < n.size() && n[j].has_value(); };
    std::optional<long> expected;
    if (k >= 1 && known(k - 1) && known(k + 1) && *n[k + 1] - *n[k - 1] == 2) {
      expected = *n[k - 1] + 1;
    } else if (k == 0 && known(1) && known(2) && *n[2] - *n[1] == 1) {
      expected = *n[1] - 1;
    } else if (k >= 2 && k + 1 == n.size() && known(k - 1) && known(k - 2) && *n[k - 1] - *n[k - 2] == 1) {
      expected = *n[k - 1] + 1;
    }
    if (!expected || *expected == *n[k] || *expected < 0 || *expected > 99) continue;
    char want[8];
    std::snprintf(want, sizeof want, "%02ld", *expected);
    const std::string& text = spans[k]->fields[id].text;
    const bool digit = (text[0] == want[0]) != (text[1] == want[1]);
    const bool swapped = text[0] == want[1] && text[1] == want[0];
    if (!digit && !swapped) continue;
    findings.push_back({spans[k]->line, spans[k]->fields[id].first_column, Severity::warning,
                        "span " + text + " breaks the count of its problem's spans, where " + want +
                            " would keep it: a digit mistyped?"});
  }
}

// The number of the point card before, while a request's points are read.
struct PreviousPoint {
  bool seen = false;
  long no = 0;
};

// The points of a coordinate request, numbered as their cards come: a
// number that does not follow the one before has had its card exchanged
// with a neighbour or punched twice.
void point_card(const CardTrace& card, PreviousPoint& previous, std::vector<Finding>& findings) {
  constexpr std::size_t no = 2;
  const auto n = field_number(card, no);
  if (!n) return;
  const long mine = static_cast<long>(*n);
  if (previous.seen && mine <= previous.no) {
    findings.push_back({card.line, field_column(card, no), Severity::warning,
                        "point " + std::to_string(mine) + " follows point " + std::to_string(previous.no) +
                            ": cards exchanged or punched twice?"});
  }
  previous = {true, mine};
}

}  // namespace

std::vector<Finding> series_findings(const std::vector<CardTrace>& cards) {
  std::vector<Finding> findings;
  LineSet lines;
  TLineSpan span;
  SkipFlags skips;
  std::vector<const CardTrace*> spans;  // the span headers of the problem
  PreviousPoint point;
  bool in_lines = false;
  for (const CardTrace& card : cards) {
    const CardKind kind = card.format->kind;
    if (kind == CardKind::long_line) {
      if (!in_lines) skip_flags_done(skips, findings);
      in_lines = true;
      line_card(card, lines, findings);
      if (field_word(card, line::type) != "END") ++skips.lines;
      continue;
    }
    if (in_lines) line_set_done(lines, findings);
    in_lines = false;
    if (kind == CardKind::first_title) {
      skip_flags_done(skips, findings);
      span_numbers(spans, findings);
      spans.clear();
    }
    if (kind == CardKind::span_header && field_word(card, 1) == "SPAN") spans.push_back(&card);
    if (kind == CardKind::bent || kind == CardKind::tline) {
      std::string flags = skip_flags(card);
      if (!flags.empty()) skips.cards.emplace_back(&card, std::move(flags));
    }
    if (kind == CardKind::coordinate_point) {
      point_card(card, point, findings);
      continue;
    }
    point = PreviousPoint{};
    if (kind == CardKind::tline) {
      tline_card(card, span, findings);
    } else if (kind == CardKind::ptpt_continuation) {
      continue;
    } else {
      tline_span_done(span, findings);
    }
  }
  if (in_lines) line_set_done(lines, findings);
  tline_span_done(span, findings);
  skip_flags_done(skips, findings);
  span_numbers(spans, findings);
  return findings;
}

}  // namespace deckgeom
