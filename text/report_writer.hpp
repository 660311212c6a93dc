// Writing the report: report layouts in the edit notation are applied to
// values to build lines, and each line's carriage-control character (column 1:
// blank, "0", "1", "+") is turned into the LF / CR / FF bytes of the report
// file, as a line printer would have moved its paper.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cards/edit_layout.hpp"
#include "cards/word.hpp"

namespace deckgeom {

// A value that cannot be shown in an integer or real field (out of range, not
// a number): the field prints asterisks.
struct Unprintable {
  bool operator==(const Unprintable&) const = default;
};

using ReportValue = std::variant<std::int64_t, double, Word, Unprintable>;

// Integer part of a real, truncated toward zero, as the value of an `Iw`
// field; Unprintable when it does not fit 64 bits or is not a number.
ReportValue truncated_integer(double value);

// The text of one field, exactly `width` characters.
std::string edit_integer(std::int64_t value, int width);
std::string edit_real(double value, int width, int decimals);
// The same, written to `out`, which has room for `width` characters.
void edit_real_into(char* out, double value, int width, int decimals);

// One line built by a layout, carriage-control character included.
struct LayoutLine {
  std::string text;   // columns 1..length; empty for an empty line
  bool open = false;  // ended by `$`: no line end follows (console prompts)
};

// Applies a layout to values. A field item with no value left stops the layout.
std::vector<LayoutLine> build_lines(const EditLayout& layout, std::span<const ReportValue> values);

// Where report bytes go (a file, a string in tests).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  // The bytes of one report line, given in three parts.
  virtual void write_line(std::string_view head, std::string_view text, std::string_view tail) {
    write(head);
    write(text);
    write(tail);
  }
  virtual void finish() {}  // flush and report any pending write error
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// How a report writer works: on the caller's thread, or with its lines built
// and written on a thread of its own (a run is a stream: while that thread
// formats and writes one batch of lines, the caller computes the next).
enum class WriteMode { in_line, behind };

class ReportWriter {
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

 private:
  class Behind;
  // Builds and writes the lines; writes the bytes of one built line. Both
  // run on the thread that writes.
  void build_and_put(const EditLayout& layout, std::span<const ReportValue> values);
  void put_line(std::string_view line);

  // What the caller reads on every call...
  ByteSink& sink_;
  bool closed_ = false;
  std::unique_ptr<Behind> behind_;
  // ...and what the writing thread changes on every line, on a cache line
  // of its own so that the two threads do not take it from each other.
  alignas(64) bool any_line_ = false;
  std::string line_;  // the line being built, reused
};

}  // namespace deckgeom
