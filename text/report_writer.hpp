// The report writer: report layouts in the edit notation are applied to
// values to build lines, and each line's carriage-control character (column 1:
// blank, "0", "1", "+") is turned into the LF / CR / FF bytes of the report
// file, as a line printer would have moved its paper. The values, the field
// editing, the lines of a layout, the byte sink and the writing thread have
// files of their own.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cards/edit_layout.hpp"
#include "text/byte_sink.hpp"
#include "text/field_edit.hpp"
#include "text/layout_lines.hpp"
#include "text/line_writer.hpp"
#include "text/report_value.hpp"
#include "text/write_mode.hpp"

namespace deckgeom {

class WriteBehind;

class ReportWriter final : private LineWriter {
 public:
  explicit ReportWriter(ByteSink& sink, WriteMode mode = WriteMode::in_line);
  ~ReportWriter();
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // Writes the lines of `layout` applied to `values`. Writing behind, the
  // layout must outlive the writer (report layouts are constants), and a
  // write error of the sink comes back as FileError from the next call.
  void write(const EditLayout& layout, std::span<const ReportValue> values = {});
  void write(const EditLayout& layout, std::initializer_list<ReportValue> values) {
    write(layout, std::span<const ReportValue>(values.begin(), values.size()));
  }
  // Writes one built line with its carriage control.
  void write_line(std::string_view line);
  // Closing: every line written, then one LF when any line was written. Safe
  // to call more than once.
  void close();
  // Whether any line was written; asked once the writer is closed.
  bool wrote_any_line() const { return any_line_; }

 private:
  // Builds and writes the lines; writes the bytes of one built line. Both
  // run on the thread that writes.
  void build_and_put(const EditLayout& layout, std::span<const ReportValue> values) override;
  void put_line(std::string_view line) override;

  // What the caller reads on every call...
  ByteSink& sink_;
  bool closed_ = false;
  std::unique_ptr<WriteBehind> behind_;
  // ...and what the writing thread changes on every line, on a cache line
  // of its own so that the two threads do not take it from each other.
  alignas(64) bool any_line_ = false;
  std::string line_;  // the line being built, reused
};

}  // namespace deckgeom
