// An output that writes each row's values as the report printed them. The
// printed text of a row is the same for every such output, so a run's
// output set formats it once and hands it to all of them; an output told of
// a row on its own formats it itself.
#pragma once

#include "outputs/printed_values.hpp"
#include "problem/run_observer.hpp"

namespace deckgeom {

class PrintedRowObserver : public RunObserver {
 public:
  void row(const ResultRecord& rec) final { printed_row(rec, printed_point(rec)); }
  // `printed` is printed_point(rec).
  virtual void printed_row(const ResultRecord& rec, const PrintedPoint& printed) = 0;
};

}  // namespace deckgeom
