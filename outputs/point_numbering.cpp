#include "outputs/point_numbering.hpp"

#include <algorithm>

#include "outputs/printed_values.hpp"

namespace deckgeom {

void PointNumbering::release(std::vector<Waiting>& from, std::vector<SettledPoint>& settled) {
  for (Waiting& w : from) settled.push_back(std::move(w.point));
  from.clear();
}

void PointNumbering::next_span(const ResultRecord& rec, std::vector<SettledPoint>& settled) {
  const bool coordinate = rec.kind == RowKind::coordinate_point;
  // Only the next span of the same bridge can share the ahead bent.
  const bool continues = any_row_ && rec.problem_no == problem_no_ && !coordinate && !coordinate_request_;
  release(before_, settled);
  if (continues) {
    before_ = std::move(ahead_);
    ahead_.clear();
  } else {
    release(ahead_, settled);
  }
  any_row_ = true;
  problem_no_ = rec.problem_no;
  span_id_ = rec.span_id;
  coordinate_request_ = coordinate;
}

long PointNumbering::row(const ResultRecord& rec, std::vector<SettledPoint>& settled) {
  const bool coordinate = rec.kind == RowKind::coordinate_point;
  if (!any_row_ || rec.problem_no != problem_no_ || rec.span_id != span_id_ || coordinate != coordinate_request_) {
    next_span(rec, settled);
  }
  const PrintedPoint p = printed_point(rec);
  const bool placed = !p.x_ft.empty() && !p.y_ft.empty();

  if (rec.kind == RowKind::bent && rec.bent_side == Bent::back) {
    const auto same_line = std::find_if(before_.begin(), before_.end(),
                                        [&](const Waiting& w) { return w.point.rec.line_no == rec.line_no; });
    if (same_line != before_.end()) {
      Waiting earlier = std::move(*same_line);
      before_.erase(same_line);
      if (placed && earlier.x == p.x_ft && earlier.y == p.y_ft && earlier.z == p.elevation_ft) {
        const long number = earlier.point.number;
        earlier.point.shared_with_span = rec.span_id;
        settled.push_back(std::move(earlier.point));
        return number;
      }
      settled.push_back(std::move(earlier.point));
    }
  }

  SettledPoint point{rec, ++last_number_, std::nullopt};
  if (rec.kind == RowKind::bent && rec.bent_side == Bent::ahead && placed) {
    ahead_.push_back(Waiting{std::move(point), p.x_ft, p.y_ft, p.elevation_ft});
  } else {
    settled.push_back(std::move(point));
  }
  return last_number_;
}

void PointNumbering::finish(std::vector<SettledPoint>& settled) {
  release(before_, settled);
  release(ahead_, settled);
}

}  // namespace deckgeom
