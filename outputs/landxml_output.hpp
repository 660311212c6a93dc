// --landxml: the computed points as CgPoint elements of a LandXML 1.2 document.
#pragma once

#include "cards/report_writer.hpp"
#include "driver/run_observer.hpp"

namespace deckgeom {

class LandXmlOutput : public RunObserver {
 public:
  explicit LandXmlOutput(ByteSink& sink);
  void row(const ResultRecord& rec) override;
  // Writes what is left and flushes the sink.
  void finish();

 private:
  ByteSink& sink_;
};

}  // namespace deckgeom
