// The numbers of the computed points in the point files (PNEZD, LandXML) and
// the CSV's point column. Points are numbered from 1 over the whole run, in
// the order the report first prints them. A point on the bent two spans
// share (the ahead bent of one span, which is the back bent of the next) is
// printed on both spans but is one point on the ground: when the next span's
// back-bent row of the same longitudinal line prints the same X, Y and
// elevation as the ahead-bent row of the span before, it takes that row's
// number, and the point files write it once, naming both spans. Duplicate
// points would stack on each other in CAD.
//
// The point files write a point only once it is settled: an ahead-bent point
// waits until the next span's rows show whether they share it (at most one
// point per longitudinal line waits), so it may come later in the file than
// points with higher numbers. Spans are told apart by the problem number,
// the span identifier and the row kind of their rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cards/word.hpp"
#include "outputs/printed_values.hpp"
#include "problem/result_record.hpp"

namespace deckgeom {

// A point ready to be written: its record (the first row that printed it),
// its position as printed, its number, and the identifier of the next span
// when that span shares it.
struct SettledPoint {
  ResultRecord rec;
  std::string x_ft, y_ft, elevation_ft;  // as printed; empty where not printed
  long number = 0;
  std::optional<Word> shared_with_span;
};

class PointNumbering {
 public:
  // Takes the next row of the report with its printed values; returns its
  // point number and appends to `settled` the points that are now ready to
  // be written, in order (none when only the numbers are wanted: null).
  long row(const ResultRecord& rec, const PrintedPoint& printed, std::vector<SettledPoint>* settled);
  long row(const ResultRecord& rec, std::vector<SettledPoint>& settled) {
    return row(rec, printed_point(rec), &settled);
  }
  // Appends every point still waiting (the end of the run).
  void finish(std::vector<SettledPoint>& settled);

 private:
  void next_span(const ResultRecord& rec, std::vector<SettledPoint>* settled);
  static void release(std::vector<SettledPoint>& from, std::vector<SettledPoint>* settled);

  long last_number_ = 0;
  bool any_row_ = false;
  Word problem_no_, span_id_;
  bool coordinate_request_ = false;
  std::vector<SettledPoint> before_;  // ahead-bent points of the span before, not yet met again
  std::vector<SettledPoint> ahead_;   // ahead-bent points of this span
};

}  // namespace deckgeom
