// --pnezd: the computed points as a point file for CAD and survey import, one
// "P,N,E,Z,D" line each: point number (from 1 over the whole run, a point two
// spans share written once; see point_numbering.hpp), northing (Y), easting
// (X), elevation, and a short description naming the point's role first
// ("TLINE 0012 S01 L3 T5"). Lines are written as the points are settled.
#pragma once

#include <string>

#include "text/byte_sink.hpp"
#include "outputs/output.hpp"
#include "outputs/point_numbering.hpp"

namespace deckgeom {

class PnezdOutput : public Output {
 public:
  explicit PnezdOutput(ByteSink& sink);
  void row(const RowEvent& event) override;
  // Writes the points still waiting and flushes the sink.
  void finish() override;

 private:
  void write_settled();

  ByteSink& sink_;
  PointNumbering numbering_;
  std::vector<SettledPoint> settled_;  // points ready to be written, reused
  bool finished_ = false;
  std::string line_;  // the line being built, reused
};

// The description as a D field: a comma or a control character (which would
// split the field or the line) becomes a blank; no blanks at either end.
std::string pnezd_description(const SettledPoint& point);

}  // namespace deckgeom
