/*
 * Runs each report row through the numbering, which leaves in settled_ the points that are now
 * ready, then writes them as lines and empties the list. finish() drains the points still held
 * back before it finishes the sink, and a second call does nothing.
 */
#include "outputs/pnezd_output.hpp"

#include "outputs/printed_values.hpp"

namespace deckgeom {

std::string pnezd_description(const SettledPoint& point) {
  std::string text = point_description(point.rec, point.shared_with_span);
  for (char& c : text) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
    // characters.
    if (c == ',' || static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = ' ';
  }
  return trim(text);
}

PnezdOutput::PnezdOutput(ByteSink& sink) : sink_(sink) {}

void PnezdOutput::row(const RowEvent& event) {
  numbering_.row(event.record(), event.printed(), &settled_);
  write_settled();
}

void PnezdOutput::write_settled() {
  for (const SettledPoint& point : settled_) {
    line_.clear();
    line_ += std::to_string(point.number);
    line_ += ',';
    line_ += point.y_ft;
    line_ += ',';
    line_ += point.x_ft;
    line_ += ',';
    line_ += point.elevation_ft;
    line_ += ',';
    line_ += pnezd_description(point);
    line_ += "\r\n";
    sink_.write(line_);
  }
  settled_.clear();
}

void PnezdOutput::finish() {
  if (finished_) return;
  finished_ = true;
  numbering_.finish(settled_);
  write_settled();
  sink_.finish();
}

}  // namespace deckgeom
