/*
 * Keeps a running picture of the deck as it is read: card_read records how far out each line of
 * the set is placed and where the bent and T-line cards stand, and row holds each computed offset
 * against the farthest of those lines. Lines placed by coordinates have no known reach, so they
 * neither raise the limit nor are judged by it.
 */
#include "check/far_points.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "cards/card_reader.hpp"

namespace deckgeom {
namespace {

// How much farther than its set's farthest line a point may lie before it is
// taken as off the bridge: more than any taper or flare of a span gives.
constexpr double kBeyondReach_ft = 1000.0;

std::string trimmed(const FieldTrace& field) {
  std::string text = field.text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

double real(const FieldTrace& field, int decimals) {
  const auto v = convert_real_field(field.text, decimals);
  return v ? *v : 0.0;
}

int integer(const FieldTrace& field) {
  const auto v = convert_integer_field(field.text);
  return v ? *v : 0;
}

}  // namespace

void FarPoints::card_read(const CardTrace& card) {
  switch (card.format->kind) {
    case CardKind::first_title:
      lines_.clear();
      reach_ft_ = 0.0;
      new_set_ = true;
      break;
    case CardKind::long_line: {
      // Clearing waits for the next line card, so a span that brings no lines of its own is still
      // judged by the set before it.
      if (new_set_) {
        lines_.clear();
        reach_ft_ = 0.0;
        new_set_ = false;
      }
      const int n = integer(card.fields[1]);
      const std::string type = trimmed(card.fields[2]);
      if (type == "END") break;
      const int ref = integer(card.fields[3]);
      Line line;
      // The sign is dropped, so reach is a distance to either side of the survey line.
      line.reach_ft = std::fabs(real(card.fields[4], 4));
      if (type == "COR") line.by_coordinates = true;
      if (type == "RLG" || type == "PAR" || type == "PIA" || type == "PIB") {
        // Placed from its reference line (which may come later in the set).
        const auto r = lines_.find(ref);
        // A reference not yet read that has a higher number, or one placed by coordinates, leaves
        // this line's reach unknown. A known one adds its own reach: 6.0 from a line at -13.5
        // gives 19.5, the farthest out it can lie.
        if (r == lines_.end() || r->second.by_coordinates) {
          line.by_coordinates = r != lines_.end() || ref > n;
        } else {
          line.reach_ft += r->second.reach_ft;
        }
      }
      lines_[n] = line;
      if (!line.by_coordinates) reach_ft_ = std::max(reach_ft_, line.reach_ft);
      break;
    }
    case CardKind::span_header:
      tline_cards_.clear();
      new_set_ = true;  // a new set follows only when asked; the next line card starts it
      break;
    case CardKind::bent:
      bent_cards_[trimmed(card.fields[0]) == "A" ? 1 : 0] = card.line;
      break;
    case CardKind::tline:
      tline_cards_[integer(card.fields[1])] = card.line;
      break;
    default:
      break;
  }
}

void FarPoints::row(const ResultRecord& rec) {
  if (rec.kind == RowKind::coordinate_point) return;
  const auto line = lines_.find(rec.line_no);
  if (line == lines_.end() || line->second.by_coordinates) return;
  // With a reach of 19.5 the limit is 1019.5: an offset of -1019.0 passes, 4840.62 is reported.
  // Written as a negation, the test also drops a NaN offset.
  if (!(std::fabs(rec.offset_ft) > reach_ft_ + kBeyondReach_ft)) return;
  long card_line = 0;
  std::string where;
  if (rec.kind == RowKind::bent) {
    card_line = bent_cards_[rec.bent_side == Bent::ahead ? 1 : 0];
    where = rec.bent_side == Bent::ahead ? "the ahead bent" : "the back bent";
  } else {
    const auto t = tline_cards_.find(rec.tline_no);
    card_line = t == tline_cards_.end() ? 0 : t->second;
    where = "T-line " + std::to_string(rec.tline_no);
  }
  if (card_line == 0) return;
  char offset[32], reach[32];
  std::snprintf(offset, sizeof offset, "%.2f", rec.offset_ft);
  std::snprintf(reach, sizeof reach, "%.2f", reach_ft_);
  findings.push_back({card_line, 1, Severity::warning,
                      "the point of line " + std::to_string(rec.line_no) + " on " + where + " lies " + offset +
                          " ft from the survey line, though no line of its set is placed farther out than " + reach +
                          " ft: is it the crossing on the far side of a circle?"});
}

}  // namespace deckgeom
