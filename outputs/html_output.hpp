// --html: the whole run as one page a designer looks at rather than reads:
// for each problem its title and alignment, for each span its plan drawing
// (the drawing of --svg, inline) beside a table of its points with the
// report's digits, grouped by longitudinal line, and a profile strip of the
// finished elevations; for each problem that ended in an error the --explain
// line and the card at fault as punched, its fields marked. The page is self
// contained (no file or address outside it) and reads without script; a
// little inline script marks a table row's point in the drawings and the
// other way round, and moves the summary to the top.
//
// The page is streamed like the other outputs: a span's records are held
// until the span ends, then its section is written and they are dropped. What
// is only known at the end, the counts and the table of contents, is written
// at the end of the page, linked from its top; a line per problem and a link
// per span is all that is kept for it. The cards of the problem being run are
// kept (those that can still be at fault: its title and alignment cards, its
// set of lines, the open span's cards) to show the card at fault.
#pragma once

#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "cards/card_trace.hpp"
#include "cards/fatal_error.hpp"
#include "named/named_deck.hpp"
#include "text/byte_sink.hpp"
#include "outputs/cards_at_fault.hpp"
#include "outputs/html_summary.hpp"
#include "outputs/output.hpp"
#include "outputs/span_collector.hpp"
#include "outputs/svg_drawing.hpp"

namespace deckgeom {

// What the page says of the run as a whole.
struct HtmlRunInfo {
  std::string card_file;  // the card file as the designer named it
  std::string run_date;   // as the report's page headers print it: "14-DEC-26"
  std::string run_time;   // "13:05:09"
  // A deck by name: the TOML lines of a card at fault are shown with it.
  std::shared_ptr<const NamedDeckSource> named = {};
};

class HtmlOutput : public Output {
 public:
  // A problem's alignment is described when it is read, and a span's lines
  // are taken at its first row, as the drawings take them. The top of the
  // page is written at once.
  HtmlOutput(ByteSink& sink, HtmlRunInfo run);

  void alignment_read(const AlignmentRead& event) override;
  void span_begins(const SpanHeading& heading) override;
  void row(const RowEvent& event) override;
  void span_done(const SpanDone& event) override;
  void problem_done(const ProblemDone& event) override;
  bool reads_cards() const override { return true; }
  void card_read(const CardTrace& card) override;
  // A run stopped at a fatal card error is shown where it stopped, with the
  // diagnostic and the card, and in the summary.
  void run_stopped(const RunStopped& event) override;

  // Writes what is still open (marked incomplete), the summary, the table of
  // contents and the script, and completes the page.
  void finish() override;

 private:
  void write(const std::string& html);
  void open_problem(const Word& problem_no, const std::string& title);
  void close_problem();
  void write_span(bool incomplete, int error_no);
  void write_points_table(const SpanDrawing& d, const std::string& anchor);
  void write_failure(const Word& problem_no, const ProblemFailure& failure);
  void write_stop();

  ByteSink& sink_;
  HtmlRunInfo run_;
  std::string text_;  // the section being written

  std::optional<HtmlOpenProblem> problem_;
  int problems_opened_ = 0;
  SpanCollector<SpanDrawing> collector_;  // the span being computed
  HtmlSummary summary_;                   // the counts and the table of contents so far

  CardsAtFault cards_;  // the cards of the problem being run that can be at fault

  // The problem whose first title card was read last, until its section opens.
  struct BegunProblem {
    Word problem_no;
    std::string title;  // the first title card's columns 9-80
  };
  std::optional<BegunProblem> begun_problem_;

  std::optional<std::string> stop_message_;
  int stop_error_no_ = 0;
  CardPlace stop_place_;
  bool finished_ = false;
};

}  // namespace deckgeom
