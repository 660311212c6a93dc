// --svg: a plan drawing of each span and each coordinate request, one SVG
// file each, north up and to scale. A span's points are held only until the
// span (or its problem) ends; then its drawing is written and dropped. A
// problem that ends in an error still gets a drawing of what was computed,
// marked incomplete.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alignment/alignment_model.hpp"
#include "text/report_writer.hpp"
#include "outputs/job_thread.hpp"
#include "outputs/svg_drawing.hpp"
#include "problem/run_observer.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

class SvgOutput : public RunObserver {
 public:
  // Opens the file of one drawing by its file name (no folder).
  using OpenFile = std::function<std::unique_ptr<ByteSink>(const std::string& file_name)>;
  // `model` and `span` are the run's alignment model and span tables, which
  // the span phase fills: a drawing takes the alignment when its span
  // begins and the lines' plan forms in the span at its first row, once the
  // bent solution has finished them. Writing behind, the drawings are drawn
  // and written on a thread of their own (`open_file` is then called there),
  // and a write error comes back from a later span's end or from finish().
  SvgOutput(OpenFile open_file, const AlignmentModel& model, const SpanState& span,
            WriteMode mode = WriteMode::in_line);

  void span_begins(const SpanHeading& heading) override;
  void row(const ResultRecord& rec) override;
  void span_done() override;
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override;

  // Writes a drawing still open, with the error that stopped the run (a
  // fatal card error, a file that could not be written) when there is one.
  void finish(const std::optional<RunStop>& stop = std::nullopt);

  // The file name of a drawing: problem number, "span" or "coor", span
  // identifier ("0001-span-01.svg"), characters other than letters and digits
  // as '_'; a problem number not told as "____".
  static std::string base_name(const std::optional<Word>& problem_no, const SpanHeading& heading);

 private:
  // Names, writes and drops a drawing.
  void write(SpanDrawing& drawing, const std::optional<Word>& problem_no);
  // Draws and writes one drawing's file.
  void write_file(const SpanDrawing& drawing, const std::string& name, const std::string& problem_no_text);
  void write_waiting(const std::optional<Word>& problem_no);
  // The drawing of the open span, which is then closed.
  SpanDrawing take_open();

  OpenFile open_file_;
  const AlignmentModel& model_;
  const SpanState& span_;
  std::optional<SpanDrawing> open_;  // the span being computed
  // Finished drawings without a single row, written once the problem goes
  // on (its next row, or its end) or the run ends.
  std::vector<SpanDrawing> waiting_;
  std::map<std::string, int> names_used_;  // base name -> drawings written under it
  std::string page_;  // the text of the drawing being written, its room kept
  std::size_t last_row_count_ = 0;  // rows of the span drawn last
  std::unique_ptr<JobThread> jobs_;  // writing behind: last, so that it stops first
};

}  // namespace deckgeom
