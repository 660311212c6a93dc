// --pnezd: the computed points as a P,N,E,Z,D point file for CAD and survey import.
#pragma once

#include "cards/report_writer.hpp"
#include "driver/run_observer.hpp"

namespace deckgeom {

class PnezdOutput : public RunObserver {
 public:
  explicit PnezdOutput(ByteSink& sink);
  void row(const ResultRecord& rec) override;
  // Writes what is left and flushes the sink.
  void finish();

 private:
  ByteSink& sink_;
};

}  // namespace deckgeom
