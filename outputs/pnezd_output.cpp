#include "outputs/pnezd_output.hpp"

#include "outputs/printed_values.hpp"

namespace deckgeom {

std::string pnezd_description(const ResultRecord& rec) {
  std::string text = point_description(rec);
  for (char& c : text) {
    if (c == ',' || static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = ' ';
  }
  return trim(text);
}

PnezdOutput::PnezdOutput(ByteSink& sink) : sink_(sink) {}

void PnezdOutput::row(const ResultRecord& rec) {
  const PrintedPoint p = printed_point(rec);
  line_.clear();
  line_ += std::to_string(++point_no_);
  line_ += ',';
  line_ += p.y_ft;
  line_ += ',';
  line_ += p.x_ft;
  line_ += ',';
  line_ += p.elevation_ft;
  line_ += ',';
  line_ += pnezd_description(rec);
  line_ += "\r\n";
  sink_.write(line_);
}

void PnezdOutput::finish() {
  if (finished_) return;
  finished_ = true;
  sink_.finish();
}

}  // namespace deckgeom
