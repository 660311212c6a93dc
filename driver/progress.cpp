/*
 * Counts spans and problems as they are reported and keeps one terminal line up to date with them.
 * Events go through counted, which holds back drawings that come too soon, while a stage is drawn
 * at once. Drawing, clearing and messages share one mutex and shown_, the number of characters to
 * be blanked.
 */
#include "driver/progress.hpp"

#include "driver/interruption.hpp"

namespace deckgeom {

ProgressMeter::ProgressMeter(Console& terminal, Clock& clock)
    : terminal_(terminal), clock_(clock), started_(clock.steady_seconds()) {}

ProgressMeter::~ProgressMeter() { clear(); }

void ProgressMeter::span_done(const SpanDone&) {
  ++spans_;
  counted();
}

void ProgressMeter::problem_done(const ProblemDone&) {
  ++problems_;
  counted();
}

void ProgressMeter::counted() {
  const double now = clock_.steady_seconds();
  // The first event is drawn whatever the time; an event held back is still counted and appears in
  // the next drawing.
  if (drawn_once_ && now - last_drawn_ < draw_interval) return;
  const std::lock_guard<std::mutex> hold(drawing_);
  draw(now);
}

void ProgressMeter::stage(const std::string& what) {
  stage_ = what;
  const std::lock_guard<std::mutex> hold(drawing_);
  draw(clock_.steady_seconds());
}

void ProgressMeter::clear() {
  const std::lock_guard<std::mutex> hold(drawing_);
  clear_locked();
}

// The caller must already hold drawing_: the mutex is not recursive, so locking it again here
// would not work.
void ProgressMeter::clear_locked() {
  if (shown_ == 0) return;
  terminal_.write("\r" + std::string(shown_, ' ') + "\r");
  shown_ = 0;
  note_progress_line(false);
}

std::string ProgressMeter::text(double now) const {
  std::string line = "deckgeom: " + std::to_string(problems_) + (problems_ == 1 ? " problem, " : " problems, ") +
                     std::to_string(spans_) + (spans_ == 1 ? " span" : " spans");
  // A rate over less than a second says little.
  const double elapsed = now - started_;
  if (elapsed >= 1.0)
    line += ", " + std::to_string(static_cast<long>(static_cast<double>(spans_) / elapsed)) + " spans/s";
  if (!stage_.empty()) line += "; " + stage_;
  if (line.size() > line_width) line.resize(line_width);
  return line;
}

void ProgressMeter::draw(double now) {
  const std::string line = text(now);
  std::string out = "\r" + line;
  // What is left of a longer line before is blanked.
  if (line.size() < shown_) out.append(shown_ - line.size(), ' ');
  terminal_.write(out);
  // The padding blanks are left out, as they need no clearing later.
  shown_ = line.size();
  note_progress_line(shown_ > 0);
  last_drawn_ = now;
  drawn_once_ = true;
}

// One lock covers clearing and writing, so no drawing can come between them.
void ProgressMeter::Messages::write(std::string_view text) {
  const std::lock_guard<std::mutex> hold(meter_.drawing_);
  meter_.clear_locked();
  meter_.terminal_.write(text);
}

}  // namespace deckgeom
