// --csv: every computed point as one row of an RFC 4180 table with a header
// row, numbers as the report prints them.
#pragma once

#include "cards/report_writer.hpp"
#include "driver/run_observer.hpp"

namespace deckgeom {

class CsvOutput : public RunObserver {
 public:
  explicit CsvOutput(ByteSink& sink);
  void row(const ResultRecord& rec) override;
  // Writes what is left and flushes the sink.
  void finish();

 private:
  ByteSink& sink_;
};

}  // namespace deckgeom
