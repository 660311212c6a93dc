// --dxf: the plan of the whole run as one CAD drawing (AutoCAD R12 ASCII
// DXF), world units US survey feet, X east and Y north exactly as printed.
//
// A point on the bent two spans share is drawn once, with the first span;
// the bent is drawn with both. The labels of T-lines name their span ("S01
// T1"): the drawing holds every span of the run, each with its own T1.
//
// Layers tell the kinds apart, so that a drafter can freeze them: the survey
// line, the longitudinal lines by type, bents, T-lines, computed points,
// coordinate points, labels, and the marks of incomplete work. Blocks tell
// problems and spans apart: each span or coordinate request is one block
// ("P0001-S01", "P0001-C01") and each problem's survey line another
// ("P0001-SURVEY"), every block inserted once at the origin.
//
// The drawing opens zoomed to all it holds: its header names the extents and
// its active viewport is centred on them. The drawing is streamed: a span's
// records are held only until the span ends, then its block is written (to
// a spool, until the header can be written before it); the problem's survey line is written when
// the problem ends, over the stations of its points. A problem that ends in
// an error keeps what was computed, marked INCOMPLETE; finish() completes
// and closes the drawing also after a run stopped by a fatal card error.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/byte_sink.hpp"
#include "text/write_mode.hpp"
#include "outputs/dxf_writer.hpp"
#include "outputs/job_thread.hpp"
#include "outputs/output.hpp"
#include "outputs/point_numbering.hpp"
#include "outputs/span_collector.hpp"

namespace deckgeom {

// Layer names of the drawing.
namespace dxf_layer {
inline constexpr const char* survey = "DG-SURVEY";      // survey line, P.C./P.T. marks, station ticks
inline constexpr const char* line_prefix = "DG-LINE-";  // + line type: "DG-LINE-CRD"; "DG-LINE" for no known type
inline constexpr const char* bent = "DG-BENT";
inline constexpr const char* tline = "DG-TLINE";
inline constexpr const char* point = "DG-POINT";              // points of longitudinal lines
inline constexpr const char* coord_point = "DG-COORD-POINT";  // points of coordinate requests
inline constexpr const char* label = "DG-LABEL";              // point, bent, T-line and station labels
inline constexpr const char* incomplete = "DG-INCOMPLETE";    // marks of work an error cut short
}  // namespace dxf_layer

// Every layer of the drawing, in the order of its layer table.
std::vector<DxfLayer> dxf_layers();

// The span (or coordinate request) whose block is being gathered: its
// heading, its problem's alignment, the lines' plan forms once its rows
// began, and its rows.
struct DxfSpan : CollectedSpan {
  // Each point's X, Y and elevation as printed; none when X or Y is not printed.
  std::vector<std::optional<XYZ>> printed_at;
  // Whether the point is one the span before drew already: the point on the
  // bent the two spans share (as the point files number it).
  std::vector<bool> drawn_before;
};

// A problem's survey line to be drawn: the problem's alignment and the
// stations its points span.
struct DxfSurvey {
  std::string problem_no;
  AlignmentModel model;
  double lo_sta = 0.0, hi_sta = 0.0;
};

class DxfOutput : public Output {
 public:
  // A span's block takes the lines' plan forms when its rows begin, once
  // the bent solution has finished them. Writing behind, the blocks are
  // drawn and written on a thread of their own, and a write error comes back
  // from a later span's end or from finish(). The drawing waits in `spool`
  // (in memory when none is given) until its extents are known.
  explicit DxfOutput(ByteSink& sink, WriteMode mode = WriteMode::in_line, std::unique_ptr<Spool> spool = nullptr);

  void alignment_read(const AlignmentRead& event) override { spans_.alignment_read(event); }
  void span_begins(const SpanHeading& heading) override;
  void row(const RowEvent& event) override;
  void span_done(const SpanDone& event) override;
  void problem_done(const ProblemDone& event) override;
  void run_stopped(const RunStopped& event) override { stop_ = event; }

  // Writes what is still open, marked incomplete (with the error that
  // stopped the run, when there is one), and closes the drawing.
  void finish() override;

 private:
  // Runs a job of writing the drawing: behind, or here and now.
  void run(std::function<void()> job);
  // Hands over the open span, and the problem's survey line when it has points.
  void hand_span(const std::string& incomplete_mark);
  void hand_survey(const std::string& problem_no);
  // The jobs: what they touch below is touched by nothing else.
  void write_span(const DxfSpan& span, const std::string& incomplete_mark);
  void write_survey(const DxfSurvey& survey);
  std::string block_name(const std::string& problem_no, const std::string& kind);

  DxfWriter dxf_;
  SpanCollector<DxfSpan> spans_;  // the span being gathered
  std::optional<RunStopped> stop_;
  // The problem's computed stations so far, for its survey line, and the last
  // point drawn (where a mark goes when a span has none of its own).
  double problem_lo_sta_ = 0.0;
  double problem_hi_sta_ = 0.0;
  bool problem_has_points_ = false;
  std::optional<XYZ> last_point_;
  std::vector<std::string> blocks_;  // every block written, in order, to be inserted
  std::map<std::string, int> names_used_;
  PointNumbering numbering_;  // the points' numbers, as in the point files
  long last_number_ = 0;      // the highest so far
  bool finished_ = false;
  std::unique_ptr<JobThread> jobs_;  // writing behind: last, so that it stops first
};

}  // namespace deckgeom
