// An output beside the report (a point file, the XML, the plan drawings, the
// page, the card listing, the plain-words error lines): told of the events of
// a run in the order they happen, then finished. Every event carries its
// data, valid for the call: an output that needs it later keeps a copy, never
// a reference into the phases' tables, which the next card changes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "alignment/alignment_model.hpp"
#include "cards/card_trace.hpp"
#include "cards/fatal_error.hpp"
#include "cards/word.hpp"
#include "outputs/printed_values.hpp"
#include "problem/result_record.hpp"
#include "problem/run_observer.hpp"
#include "problem/span_heading.hpp"
#include "problem/title_state.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

// A problem whose alignment cards are all read: its title and its alignment
// (survey line and profile), which hold for every span of the problem.
struct AlignmentRead {
  const TitleState& title;
  const AlignmentModel& model;
};

// The lines of the span being computed as its rows are: the longitudinal
// lines' plan forms (final for the span once the bents are solved, that is
// from its first row on) and its transverse lines (bents and T-lines).
struct SpanLines {
  const std::array<LongLine, kMaxLines>& lines;
  const std::array<TLine, kAheadBentEntry>& tlines;
};

// One computed row, just before the report prints it, with the lines of its
// span. Its printed values are formatted when an output first asks for them,
// once for every output of the run.
class RowEvent {
 public:
  RowEvent(const ResultRecord& record, SpanLines span, PrintedPoint& room)
      : record_(record), span_(span), room_(room) {}
  const ResultRecord& record() const { return record_; }
  const SpanLines& span() const { return span_; }
  // The row's values as the report prints them.
  const PrintedPoint& printed() const {
    if (!formatted_) {
      room_ = printed_point(record_);
      formatted_ = true;
    }
    return room_;
  }

 private:
  const ResultRecord& record_;
  SpanLines span_;
  PrintedPoint& room_;
  mutable bool formatted_ = false;
};

// A span (or coordinate request) whose rows are all computed, with its lines
// as they ended.
struct SpanDone {
  SpanLines span;
};

// The end of a problem: failure is null when it ran to its end.
struct ProblemDone {
  const Word& problem_no;
  const ProblemFailure* failure = nullptr;
};

// The error that stopped the whole run: its number and cause for the marks
// of incomplete work, and for a fatal card error the diagnostic as standard
// error gives it and the card at fault.
struct RunStopped {
  int error_no = 0;   // the run's exit status
  std::string cause;  // in plain words
  struct CardAtFault {
    std::string message;
    CardPlace place;
  };
  std::optional<CardAtFault> card;  // none for a file that could not be written
};

class Output {
 public:
  virtual ~Output() = default;
  virtual void alignment_read(const AlignmentRead&) {}
  virtual void span_begins(const SpanHeading&) {}
  virtual void row(const RowEvent&) {}
  virtual void span_done(const SpanDone&) {}
  virtual void problem_done(const ProblemDone&) {}
  // A card as the reader took it, before the phases act on it: told only
  // when reads_cards() is true, for the reader traces its cards only then.
  virtual bool reads_cards() const { return false; }
  virtual void card_read(const CardTrace&) {}
  // The run stopped before the end of the deck; finish() follows.
  virtual void run_stopped(const RunStopped&) {}
  // Completes the output after the last event (also after a stopped run, or
  // a second time after a failure, when it writes nothing more); write
  // errors throw FileError.
  virtual void finish() {}
};

}  // namespace deckgeom
