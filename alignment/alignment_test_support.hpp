// Test helpers for the alignment cards: a runner that feeds a deck to an
// alignment step and captures its report bytes and error number, and the
// report bytes of hand-written lines. The cards and decks themselves come
// from cards/card_test_support.hpp.
#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "alignment/alignment_model.hpp"
#include "cards/card_reader.hpp"
#include "cards/card_test_support.hpp"
#include "cards/line_source.hpp"
#include "text/report_writer.hpp"
#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom::testing {

struct StepResult {
  std::string bytes;  // report bytes written
  int error_no = 0;   // 0 when the step went through
  std::string next;   // the card that follows, "<end>" at the end of the deck
};

// Runs `step` over the deck with `model`, then reads one more card.
inline StepResult run_step(const std::string& text, AlignmentModel& model,
                           const std::function<void(ProblemContext&, AlignmentModel&)>& step) {
  StringLineSource source(text);
  CardReader cards(source, "t.cards");
  StringSink sink;
  ReportWriter report(sink);
  TitleState title;
  ProblemContext ctx{cards, report, title};
  StepResult result;
  try {
    step(ctx, model);
  } catch (const ProblemError& e) {
    result.error_no = e.error_no();
  }
  static const EditLayout whole_card("20A4");
  const auto rest = cards.read(whole_card, EndOfCards::allowed);
  result.next = rest ? rest->word(0).str() : "<end>";
  result.bytes = sink.bytes();
  return result;
}

// Report bytes of lines written from the top of a report; each line starts
// with its carriage-control character (an empty string is an empty line).
inline std::string report_bytes(std::initializer_list<std::string> lines) {
  StringSink sink;
  ReportWriter report(sink);
  for (const std::string& line : lines) report.write_line(line);
  return sink.bytes();
}

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

// A report field's expected text, checked to be exactly as wide as its field.
inline std::string sized(const std::string& field, std::size_t width) {
  if (field.size() != width) throw std::logic_error("field '" + field + "' is not " + std::to_string(width) + " wide");
  return field;
}

}  // namespace deckgeom::testing
