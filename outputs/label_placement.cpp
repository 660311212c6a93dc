#include "outputs/label_placement.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace deckgeom {
namespace {

// Side of a cell of the grid that finds the segments near a label, pixels.
constexpr double kCell_px = 25.0;
constexpr double kCellsPerPixel = 1.0 / kCell_px;
// How much the bounds of a piece of a long segment are widened, pixels.
constexpr double kPieceSlack_px = 1e-6;
// Distances tried beyond the first gap, pixels, nearest first; from the
// third on, a label is far enough from its element to get a leader.
constexpr double kExtraGaps_px[] = {0.0, 10.0, 22.0, 38.0, 60.0, 90.0, 130.0, 180.0, 250.0, 350.0, 500.0};
constexpr std::size_t kFirstLeaderGap = 2;
// Turns from the preferred direction, degrees, tried at each distance.
constexpr double kTurns_deg[] = {0.0,   20.0,   -20.0, 40.0,   -40.0, 60.0,   -60.0, 80.0,   -80.0,
                                 100.0, -100.0, 120.0, -120.0, 140.0, -140.0, 160.0, -160.0, 180.0};
// Room kept around a placed label, pixels, so that neighbours do not touch.
constexpr double kLabelMargin_px = 1.0;
constexpr double kPi = 3.14159265358979323846;

std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;  // not a UTF-8 continuation byte
  }
  return n;
}

PageBox grown(const PageBox& b, double by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

}  // namespace

PageBox text_box(PagePoint centre, std::string_view text, double font_px, bool bold) {
  const double width = static_cast<double>(characters(text)) * font_px * (bold ? kBoldTextAdvance_em : kTextAdvance_em);
  const double height = font_px * kTextHeight_em;
  return {centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0, centre.y + height / 2.0};
}

bool segment_meets_box(PagePoint a, PagePoint b, const PageBox& box) {
  // Liang–Barsky: clip the segment's parameter range to each side in turn.
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;  // parallel to this side and outside it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

LabelPlacer::LabelPlacer(PageBox area) : area_(area) {
  const double w = std::max(area.right - area.left, 1.0);
  const double h = std::max(area.bottom - area.top, 1.0);
  columns_ = static_cast<int>(std::min(std::ceil(w / kCell_px), 400.0));
  rows_ = static_cast<int>(std::min(std::ceil(h / kCell_px), 400.0));
  const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  for (CellLists* lists : {&segment_cells_, &box_cells_, &label_cells_}) lists->first.assign(cells, CellLists::none);
}

void LabelPlacer::CellLists::add(std::size_t cell, std::size_t item) {
  // The pieces of one segment come one after another: listed once.
  if (first[cell] != none && entries[first[cell]].item == item) return;
  entries.push_back({item, first[cell]});
  first[cell] = entries.size() - 1;
}

LabelPlacer::CellRange LabelPlacer::cells_of(const PageBox& box) const {
  // Outside the grid a box counts in its nearest cells; a box that reaches a
  // place on the page then always shares a cell with a box tried there. The
  // cell of a coordinate only has to grow with it, the same for every box.
  const auto cell = [](double offset, int count) {
    const double t = offset * kCellsPerPixel;
    if (!(t >= 0.0)) return 0;  // before the grid, or not a number
    if (t >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<int>(t);  // toward zero: the floor of a positive number
  };
  return {cell(box.top - area_.top, rows_), cell(box.bottom - area_.top, rows_), cell(box.left - area_.left, columns_),
          cell(box.right - area_.left, columns_)};
}

void LabelPlacer::add_to_cells(CellLists& lists, const PageBox& bounds, std::size_t k) {
  const CellRange range = cells_of(bounds);
  for (int r = range.r0; r <= range.r1; ++r) {
    for (int c = range.c0; c <= range.c1; ++c) {
      lists.add(static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c), k);
    }
  }
}

template <class Meets>
bool LabelPlacer::any_near(const CellLists& lists, const CellRange& range, Meets meets) const {
  for (int r = range.r0; r <= range.r1; ++r) {
    for (int c = range.c0; c <= range.c1; ++c) {
      const std::size_t cell =
          static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
      for (std::size_t e = lists.first[cell]; e != CellLists::none; e = lists.entries[e].next) {
        if (meets(lists.entries[e].item)) return true;
      }
    }
  }
  return false;
}

void LabelPlacer::index_segment(std::size_t k) {
  const auto& [a, b] = segments_[k];
  const PageBox bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // Beyond the labels' area a segment matters only where it reaches into it.
  const PageBox reach = grown(area_, 1.0);
  if (!bounds.overlaps(reach)) return;
  // A long slanting segment is listed piece by piece, each piece about a
  // cell long, so that it is found in the cells along it rather than in
  // every cell of its bounds. Each piece's bounds are widened a little so
  // that no point of the segment falls between two pieces by rounding.
  const double length = std::max(bounds.right - bounds.left, bounds.bottom - bounds.top);
  const int pieces = static_cast<int>(std::clamp(std::ceil(length / kCell_px), 1.0, 1000.0));
  const double dx = b.x - a.x, dy = b.y - a.y;
  for (int i = 0; i < pieces; ++i) {
    const double t0 = static_cast<double>(i) / pieces, t1 = static_cast<double>(i + 1) / pieces;
    const PagePoint p{a.x + dx * t0, a.y + dy * t0};
    const PagePoint q = i + 1 == pieces ? b : PagePoint{a.x + dx * t1, a.y + dy * t1};
    const PageBox piece =
        grown({std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}, kPieceSlack_px);
    if (piece.overlaps(reach)) add_to_cells(segment_cells_, piece, k);
  }
}

void LabelPlacer::add_segment(PagePoint a, PagePoint b) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
  segments_.emplace_back(a, b);
  index_segment(segments_.size() - 1);
}

void LabelPlacer::add_box(const PageBox& box) {
  boxes_.push_back(box);
  add_to_cells(box_cells_, box, boxes_.size() - 1);
}

bool LabelPlacer::free_of_labels(const PageBox& box) const {
  const PageBox room = grown(box, kLabelMargin_px);
  return !any_near(label_cells_, cells_of(room), [&](std::size_t k) { return labels_[k].overlaps(room); });
}

bool LabelPlacer::free_of_drawing(const PageBox& box) const {
  const CellRange range = cells_of(box);
  if (any_near(box_cells_, range, [&](std::size_t k) { return boxes_[k].overlaps(box); })) return false;
  return !any_near(segment_cells_, range,
                   [&](std::size_t k) { return segment_meets_box(segments_[k].first, segments_[k].second, box); });
}

bool LabelPlacer::leader_clear(PagePoint a, PagePoint b) const {
  const PageBox bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return !any_near(label_cells_, cells_of(bounds), [&](std::size_t k) { return segment_meets_box(a, b, labels_[k]); });
}

std::optional<LabelPlacement> LabelPlacer::place(PagePoint anchor, double dx, double dy, double gap_px, double width_px,
                                                 double height_px, bool required) {
  if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return std::nullopt;
  const double length = std::hypot(dx, dy);
  const double base = length > 0.0 && std::isfinite(length) ? std::atan2(dy, dx) : -kPi / 2.0;  // up the page
  // The directions tried, the same at every distance.
  std::array<PagePoint, std::size(kTurns_deg)> directions;
  for (std::size_t k = 0; k < directions.size(); ++k) {
    const double angle = base + kTurns_deg[k] * kPi / 180.0;
    directions[k] = {std::cos(angle), std::sin(angle)};
  }
  for (const bool over_lines : {false, true}) {
    if (over_lines && !required) break;
    for (std::size_t g = 0; g < std::size(kExtraGaps_px); ++g) {
      for (const PagePoint& direction : directions) {
        const double ux = direction.x, uy = direction.y;
        // The box's near edge lies the gap from the anchor.
        const double reach =
            gap_px + kExtraGaps_px[g] + width_px / 2.0 * std::fabs(ux) + height_px / 2.0 * std::fabs(uy);
        LabelPlacement p;
        p.centre = {anchor.x + ux * reach, anchor.y + uy * reach};
        p.box = {p.centre.x - width_px / 2.0, p.centre.y - height_px / 2.0, p.centre.x + width_px / 2.0,
                 p.centre.y + height_px / 2.0};
        if (!area_.contains(p.box) || !free_of_labels(p.box)) continue;
        if (!over_lines && !free_of_drawing(p.box)) continue;
        p.leader = g >= kFirstLeaderGap;
        if (p.leader) {
          p.leader_end = {std::clamp(anchor.x, p.box.left, p.box.right), std::clamp(anchor.y, p.box.top, p.box.bottom)};
          if (!leader_clear(anchor, p.leader_end)) continue;
        }
        labels_.push_back(p.box);
        add_to_cells(label_cells_, p.box, labels_.size() - 1);
        if (p.leader) add_segment(anchor, p.leader_end);
        return p;
      }
    }
  }
  return std::nullopt;
}

}  // namespace deckgeom
