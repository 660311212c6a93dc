/*
 * Collects the rows of each span or coordinate request and turns them into one SVG file apiece. A
 * span opens with span_begins, fills through row and is closed by span_done, or by problem_done or
 * finish when it was cut short. A finished span without points is held back until a later row, the
 * problem's end or finish supplies the problem number for its name. File names are settled on the
 * calling thread; drawing and writing may run on a job thread.
 */
#include "outputs/svg_output.hpp"

#include <memory>
#include <string_view>
#include <utility>

namespace deckgeom {
namespace {

char file_name_char(char c) {
  const bool letter_or_digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return letter_or_digit ? c : '_';
}

// Replaces byte for byte, so the length is kept, but different texts can meet: "A/1" and "A-1"
// both give "A_1". The count in write keeps their files apart.
std::string file_name_part(std::string_view text) {
  std::string part;
  for (char c : text) part += file_name_char(c);
  return part;
}

}  // namespace

SvgOutput::SvgOutput(OpenFile open_file, WriteMode mode) : open_file_(std::move(open_file)) {
  if (mode == WriteMode::behind) jobs_ = std::make_unique<JobThread>();
}

std::string SvgOutput::base_name(const std::optional<Word>& problem_no, const SpanHeading& heading) {
  const std::string problem = problem_no ? file_name_part(problem_no->str()) : "____";
  const char* kind = heading.coordinate_request ? "coor" : "span";
  return problem + "-" + kind + "-" + file_name_part(std::string_view(heading.span_id.chars.data(), 2));
}

void SvgOutput::span_begins(const SpanHeading& heading) { spans_.begin(heading); }

void SvgOutput::row(const RowEvent& event) {
  if (!spans_.is_open()) return;
  // Held drawings go out before this row is added, under the open span's problem number, so files
  // keep the order of the spans.
  if (!waiting_.empty()) write_waiting(spans_.open_span().heading.problem_no);
  spans_.add(event);
}

void SvgOutput::span_done(const SpanDone&) {
  if (!spans_.is_open()) return;
  SpanDrawing drawing = spans_.take();
  if (drawing.points.empty()) {
    waiting_.push_back(std::move(drawing));
    return;
  }
  write(drawing, drawing.heading.problem_no);
}

void SvgOutput::problem_done(const ProblemDone& event) {
  const Word& problem_no = event.problem_no;
  const ProblemFailure* failure = event.failure;
  write_waiting(problem_no);
  // A span still open here never reached span_done, so it is drawn as incomplete even when no
  // failure is given.
  if (!spans_.is_open()) return;
  SpanDrawing drawing = spans_.take();
  drawing.incomplete = true;
  if (failure != nullptr) {
    drawing.error_no = failure->error_no;
    drawing.error_cause = failure->cause;
  }
  write(drawing, problem_no);
}

// Only stored; finish puts it on the span left open, so it must come before finish.
void SvgOutput::run_stopped(const RunStopped& event) { stop_ = event; }

void SvgOutput::finish() {
  const std::optional<RunStopped>& stop = stop_;
  // Every drawing knows its problem from its span's heading.
  std::vector<SpanDrawing> waiting = std::move(waiting_);
  waiting_.clear();
  for (SpanDrawing& drawing : waiting) write(drawing, drawing.heading.problem_no);
  if (!spans_.is_open()) {
    if (jobs_) jobs_->drain();
    return;
  }
  SpanDrawing drawing = spans_.take();
  drawing.incomplete = true;
  if (stop) {
    drawing.error_no = stop->error_no;
    drawing.error_cause = stop->cause;
  }
  write(drawing, drawing.heading.problem_no);
  if (jobs_) jobs_->drain();
}

void SvgOutput::write_waiting(const std::optional<Word>& problem_no) {
  std::vector<SpanDrawing> waiting = std::move(waiting_);
  waiting_.clear();
  for (SpanDrawing& drawing : waiting) write(drawing, problem_no);
}

void SvgOutput::write(SpanDrawing& drawing, const std::optional<Word>& problem_no) {
  std::string name = base_name(problem_no, drawing.heading);
  // The count before this use picks the suffix: 0 leaves the name bare, 1 gives "-2", 2 gives
  // "-3".
  const int used = names_used_[name]++;
  if (used > 0) name += "-" + std::to_string(used + 1);
  std::string problem_no_text = problem_no ? problem_no->str() : "????";
  if (jobs_) {
    // The drawing moves to the writing thread; the caller's is left empty.
    auto held = std::make_shared<SpanDrawing>(std::move(drawing));
    drawing = SpanDrawing{};
    jobs_->submit([this, held, name = std::move(name), problem_no_text = std::move(problem_no_text)] {
      write_file(*held, name, problem_no_text);
    });
    return;
  }
  write_file(drawing, name, problem_no_text);
  drawing = SpanDrawing{};  // the points are no longer needed
}

void SvgOutput::write_file(const SpanDrawing& drawing, const std::string& name, const std::string& problem_no_text) {
  // page_ is reused by every drawing, so write_file must not run on two threads at once.
  draw_span_svg(page_, drawing, problem_no_text);
  std::unique_ptr<ByteSink> sink = open_file_(name + ".svg");
  sink->write(page_);
  sink->finish();
}

}  // namespace deckgeom
