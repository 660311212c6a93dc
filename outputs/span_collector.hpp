// What the drawings and the page gather of a span (or coordinate request)
// while it is computed: its heading, its problem's alignment, the lines' plan
// forms as its rows found them, and its rows. One collector serves the SVG
// drawings, the DXF blocks and the page alike, each with a span record of its
// own that adds what it needs.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "alignment/alignment_model.hpp"
#include "outputs/output.hpp"
#include "problem/result_record.hpp"
#include "problem/span_heading.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

// A span as gathered.
struct CollectedSpan {
  SpanHeading heading;                      // problem number, span or coordinate request, identifier and title
  AlignmentModel model;                     // the problem's alignment, for the survey line
  std::array<LongLine, kMaxLines> lines{};  // the lines' plan forms in this span, once its rows began
  bool lines_known = false;
  std::vector<ResultRecord> points;  // the computed rows, in the order computed
};

// Gathers one span at a time into a `Span`, a CollectedSpan or a record
// derived from it.
template <class Span>
class SpanCollector {
 public:
  // The problem's alignment, copied for each of its spans.
  void alignment_read(const AlignmentRead& event) { model_ = event.model; }

  // Opens a span (a span still open is dropped: take it first).
  Span& begin(const SpanHeading& heading) {
    Span& span = open_.emplace();
    span.heading = heading;
    span.model = model_;
    // Spans of a run are alike: room for as many rows as the last one had.
    span.points.reserve(last_row_count_);
    return span;
  }

  // Adds a row to the open span and returns it; null when no span is open.
  Span* add(const RowEvent& event) {
    if (!open_) return nullptr;
    if (!open_->lines_known) {
      // The rows come after the bent solution: the lines' forms are final for the span.
      open_->lines = event.span().lines;
      open_->lines_known = true;
    }
    open_->points.push_back(event.record());
    return &*open_;
  }

  // The alignment of the problem being run.
  const AlignmentModel& model() const { return model_; }
  bool is_open() const { return open_.has_value(); }
  Span& open_span() { return *open_; }
  // Rows the last span taken had, for the room of the next one's records.
  std::size_t last_row_count() const { return last_row_count_; }

  // Closes the open span and hands it over.
  Span take() {
    last_row_count_ = open_->points.size();
    Span span = std::move(*open_);
    open_.reset();
    return span;
  }

 private:
  AlignmentModel model_;
  std::optional<Span> open_;
  std::size_t last_row_count_ = 0;
};

}  // namespace deckgeom
