// What a phase works with while it runs one problem: the card reader, the
// report, the problem's title cards and the outputs beside the report.
#pragma once

#include <array>

#include "cards/card_reader.hpp"
#include "cards/report_writer.hpp"
#include "cards/word.hpp"
#include "problem/run_observer.hpp"

namespace deckgeom {

// The title card state of the current problem.
struct TitleState {
  Word card_code;                   // column 1 of the last card read by the driver
  Word program_code;                // columns 2-4 of the last first title card
  Word problem_no;                  // columns 5-8 of the last first title card
  std::array<Word, 20> title_words; // title text
};

struct ProblemContext {
  CardReader& cards;
  ReportWriter& report;
  const TitleState& title;
  RunObserver* observer = nullptr;  // outputs beside the report; none when null

  RunObserver& outputs() const { return observer != nullptr ? *observer : no_observer(); }
};

}  // namespace deckgeom
