/*
 * Numbers the rows and holds ahead-bent points back until the next span has had its chance to
 * share them. When the problem, span or row kind changes, row() first calls next_span(), which
 * moves ahead_ into before_; a back-bent row then looks for its line there. finish() releases what
 * both lists still hold, before_ first.
 */
#include "outputs/point_numbering.hpp"

#include <algorithm>

#include "outputs/printed_values.hpp"

namespace deckgeom {

void PointNumbering::release(std::vector<SettledPoint>& from, std::vector<SettledPoint>* settled) {
  if (settled != nullptr) {
    for (SettledPoint& w : from) settled->push_back(std::move(w));
  }
  from.clear();
}

void PointNumbering::next_span(const ResultRecord& rec, std::vector<SettledPoint>* settled) {
  const bool coordinate = rec.kind == RowKind::coordinate_point;
  // Only the next span of the same bridge can share the ahead bent.
  const bool continues = any_row_ && rec.problem_no == problem_no_ && !coordinate && !coordinate_request_;
  // Points here that met no back-bent row go out now; the move into before_ below would otherwise
  // discard them.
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

long PointNumbering::row(const ResultRecord& rec, const PrintedPoint& p, std::vector<SettledPoint>* settled) {
  const bool coordinate = rec.kind == RowKind::coordinate_point;
  if (!any_row_ || rec.problem_no != problem_no_ || rec.span_id != span_id_ || coordinate != coordinate_request_) {
    next_span(rec, settled);
  }
  // Without a printed X and Y a point is neither matched nor held: two empty texts would compare
  // equal without showing the same position.
  const bool placed = !p.x_ft.empty() && !p.y_ft.empty();

  if (rec.kind == RowKind::bent && rec.bent_side == Bent::back) {
    const auto same_line = std::find_if(before_.begin(), before_.end(),
                                        [&](const SettledPoint& w) { return w.rec.line_no == rec.line_no; });
    if (same_line != before_.end()) {
      // Moved out before the erase, which invalidates the iterator. The entry goes even when the
      // position differs, so a later back-bent row of this line gets a new number.
      SettledPoint earlier = std::move(*same_line);
      before_.erase(same_line);
      if (placed && earlier.x_ft == p.x_ft && earlier.y_ft == p.y_ft && earlier.elevation_ft == p.elevation_ft) {
        const long number = earlier.number;
        earlier.shared_with_span = rec.span_id;
        if (settled != nullptr) settled->push_back(std::move(earlier));
        return number;
      }
      if (settled != nullptr) settled->push_back(std::move(earlier));
    }
  }

  const long number = ++last_number_;
  if (rec.kind == RowKind::bent && rec.bent_side == Bent::ahead && placed) {
    ahead_.push_back(SettledPoint{rec, p.x_ft, p.y_ft, p.elevation_ft, number, std::nullopt});
  } else if (settled != nullptr) {
    settled->push_back(SettledPoint{rec, p.x_ft, p.y_ft, p.elevation_ft, number, std::nullopt});
  }
  return number;
}

void PointNumbering::finish(std::vector<SettledPoint>& settled) {
  release(before_, &settled);
  release(ahead_, &settled);
}

}  // namespace deckgeom
