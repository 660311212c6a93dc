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

#include "text/byte_sink.hpp"
#include "text/write_mode.hpp"
#include "outputs/job_thread.hpp"
#include "outputs/svg_drawing.hpp"
#include "outputs/output.hpp"
#include "outputs/span_collector.hpp"

namespace deckgeom {

class SvgOutput : public Output {
 public:
  // Opens the file of one drawing by its file name (no folder).
  using OpenFile = std::function<std::unique_ptr<ByteSink>(const std::string& file_name)>;
  // A drawing takes its problem's alignment and the lines' plan forms in
  // the span at its first row, once the bent solution has finished them.
  // Writing behind, the drawings are drawn and written on a thread of their
  // own (`open_file` is then called there), and a write error comes back
  // from a later span's end or from finish().
  explicit SvgOutput(OpenFile open_file, WriteMode mode = WriteMode::in_line);

  void alignment_read(const AlignmentRead& event) override { spans_.alignment_read(event); }
  void span_begins(const SpanHeading& heading) override;
  void row(const RowEvent& event) override;
  void span_done(const SpanDone& event) override;
  void problem_done(const ProblemDone& event) override;
  // The error that stopped the run (a fatal card error, a file that could
  // not be written), for the drawing still open.
  void run_stopped(const RunStopped& event) override;

  // Writes a drawing still open, with the error that stopped the run when
  // there is one.
  void finish() override;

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
  OpenFile open_file_;
  SpanCollector<SpanDrawing> spans_;  // the span being computed
  std::optional<RunStopped> stop_;
  // Finished drawings without a single row, written once the problem goes
  // on (its next row, or its end) or the run ends.
  std::vector<SpanDrawing> waiting_;
  std::map<std::string, int> names_used_;  // base name -> drawings written under it
  std::string page_;                       // the text of the drawing being written, its room kept
  std::unique_ptr<JobThread> jobs_;        // writing behind: last, so that it stops first
};

}  // namespace deckgeom
