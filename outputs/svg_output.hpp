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

#include "cards/report_writer.hpp"
#include "problem/run_observer.hpp"
#include "outputs/svg_drawing.hpp"

namespace deckgeom {

class SvgOutput : public RunObserver {
 public:
  // Opens the file of one drawing by its file name (no folder).
  using OpenFile = std::function<std::unique_ptr<ByteSink>(const std::string& file_name)>;
  explicit SvgOutput(OpenFile open_file);

  void span_begins(const SpanContext& ctx) override;
  void row(const ResultRecord& rec) override;
  void span_done(const SpanContext& ctx) override;
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override;

  // Writes a drawing still open (a run stopped by a fatal card error).
  void finish();

  // The file name of a drawing: problem number, "span" or "coor", span
  // identifier ("0001-span-01.svg"), characters other than letters and digits
  // as '_'; an unknown problem number as "____".
  static std::string base_name(const std::optional<Word>& problem_no, const SpanHeader& header);

 private:
  // Names, writes and drops a drawing.
  void write(SpanDrawing& drawing, const std::optional<Word>& problem_no);
  void write_waiting(const std::optional<Word>& problem_no);
  // The drawing of the open span, which is then closed.
  SpanDrawing take_open();

  OpenFile open_file_;
  std::optional<SpanDrawing> open_;       // the span being computed
  const SpanState* open_span_ = nullptr;  // its tables, while it is computed
  int last_line_no_ = -1;                 // line of the previous row of the open span
  // Finished drawings without a single row, which do not know their problem
  // number yet: written as soon as the next row or the problem's end tells it.
  std::vector<SpanDrawing> waiting_;
  std::map<std::string, int> names_used_;  // base name -> drawings written under it
};

}  // namespace deckgeom
