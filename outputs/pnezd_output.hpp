// --pnezd: the computed points as a point file for CAD and survey import, one
// "P,N,E,Z,D" line each: point number (from 1 over the whole run), northing
// (Y), easting (X), elevation, and a short description naming the point
// ("0012 S01 L3 T5"). Lines are written as the points are computed.
#pragma once

#include <string>

#include "cards/report_writer.hpp"
#include "problem/run_observer.hpp"

namespace deckgeom {

class PnezdOutput : public RunObserver {
 public:
  explicit PnezdOutput(ByteSink& sink);
  void row(const ResultRecord& rec) override;
  // Flushes the sink.
  void finish();

 private:
  ByteSink& sink_;
  long point_no_ = 0;
  bool finished_ = false;
  std::string line_;  // the line being built, reused
};

// The description as a D field: a comma or a control character (which would
// split the field or the line) becomes a blank; no blanks at either end.
std::string pnezd_description(const ResultRecord& rec);

}  // namespace deckgeom
