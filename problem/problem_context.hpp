// What a phase works with while it runs one problem: the card reader, the
// report, the problem's title cards and the outputs beside the report.
#pragma once

#include "cards/card_reader.hpp"
#include "text/report_writer.hpp"
#include "problem/run_observer.hpp"
#include "problem/title_state.hpp"

namespace deckgeom {

struct ProblemContext {
  CardReader& cards;
  ReportWriter& report;
  const TitleState& title;
  RunObserver* observer = nullptr;  // outputs beside the report; none when null

  RunObserver& outputs() const { return observer != nullptr ? *observer : no_observer(); }
};

}  // namespace deckgeom
