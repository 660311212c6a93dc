// --dxf: the plan of the whole run as one CAD drawing (AutoCAD R12 ASCII
// DXF), world units US survey feet, X east and Y north exactly as printed.
//
// Layers tell the kinds apart, so that a drafter can freeze them: the survey
// line, the longitudinal lines by type, bents, T-lines, computed points,
// coordinate points, labels, and the marks of incomplete work. Blocks tell
// problems and spans apart: each span or coordinate request is one block
// ("P0001-S01", "P0001-C01") and each problem's survey line another
// ("P0001-SURVEY"), every block inserted once at the origin.
//
// The drawing is streamed: a span's records are held only until the span
// ends, then its block is written; the problem's survey line is written when
// the problem ends, over the stations of its points. A problem that ends in
// an error keeps what was computed, marked INCOMPLETE; finish() completes
// and closes the drawing also after a run stopped by a fatal card error.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alignment/alignment_model.hpp"
#include "cards/report_writer.hpp"
#include "outputs/dxf_writer.hpp"
#include "outputs/printed_row_observer.hpp"
#include "problem/run_observer.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

// Layer names of the drawing.
namespace dxf_layer {
inline constexpr const char* survey = "DG-SURVEY";          // survey line, P.C./P.T. marks, station ticks
inline constexpr const char* line_prefix = "DG-LINE-";      // + line type: "DG-LINE-CRD"; "DG-LINE" for no known type
inline constexpr const char* bent = "DG-BENT";
inline constexpr const char* tline = "DG-TLINE";
inline constexpr const char* point = "DG-POINT";            // points of longitudinal lines
inline constexpr const char* coord_point = "DG-COORD-POINT";  // points of coordinate requests
inline constexpr const char* label = "DG-LABEL";            // point, bent, T-line and station labels
inline constexpr const char* incomplete = "DG-INCOMPLETE";  // marks of work an error cut short
}  // namespace dxf_layer

// Every layer of the drawing, in the order of its layer table.
std::vector<DxfLayer> dxf_layers();

// The span (or coordinate request) whose block is being gathered: its
// heading, the lines' plan forms once its rows began, and its rows.
struct DxfSpan {
  SpanHeading heading;
  std::array<LongLine, kMaxLines> lines{};
  bool lines_known = false;
  std::vector<ResultRecord> points;
  // Each point's X, Y and elevation as printed; none when X or Y is not printed.
  std::vector<std::optional<XYZ>> printed_at;
};

class DxfOutput : public PrintedRowObserver {
 public:
  // `model` and `span` are the run's alignment model and span tables, which
  // the span phase fills: a span's block reads the lines' plan forms when its
  // rows begin, once the bent solution has finished them.
  DxfOutput(ByteSink& sink, const AlignmentModel& model, const SpanState& span);

  void span_begins(const SpanHeading& heading) override;
  void printed_row(const ResultRecord& rec, const PrintedPoint& printed) override;
  void span_done() override;
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override;

  // Writes what is still open, marked incomplete (with the error that
  // stopped the run, when given), and closes the drawing.
  void finish(const std::optional<RunStop>& stop = std::nullopt);

 private:
  void write_span(DxfSpan& span, const std::string& incomplete_mark);
  void write_survey(const std::string& problem_no);
  std::string block_name(const std::string& problem_no, const std::string& kind);

  DxfWriter dxf_;
  const AlignmentModel& model_;
  const SpanState& span_;
  std::optional<DxfSpan> open_;
  // The problem's computed stations so far, for its survey line, and the last
  // point drawn (where a mark goes when a span has none of its own).
  double problem_lo_sta_ = 0.0;
  double problem_hi_sta_ = 0.0;
  bool problem_has_points_ = false;
  std::optional<XYZ> last_point_;
  std::vector<std::string> blocks_;  // every block written, in order, to be inserted
  std::map<std::string, int> names_used_;
  bool finished_ = false;
};

}  // namespace deckgeom
