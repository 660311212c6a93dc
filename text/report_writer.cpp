#include "text/report_writer.hpp"

#include "text/apply_layout.hpp"
#include "text/write_behind.hpp"

namespace deckgeom {

ReportWriter::ReportWriter(ByteSink& sink, WriteMode mode) : sink_(sink) {
  if (mode == WriteMode::behind) behind_ = std::make_unique<WriteBehind>(static_cast<LineWriter&>(*this));
}

ReportWriter::~ReportWriter() = default;

void ReportWriter::write(const EditLayout& layout, std::span<const ReportValue> values) {
  if (behind_) {
    behind_->add(layout, values);
  } else {
    build_and_put(layout, values);
  }
}

void ReportWriter::build_and_put(const EditLayout& layout, std::span<const ReportValue> values) {
  apply_layout(layout, values, line_, [&](std::string_view text, bool) { put_line(text); });
}

void ReportWriter::write_line(std::string_view line) {
  if (behind_) {
    behind_->add_line(line);
  } else {
    put_line(line);
  }
}

void ReportWriter::put_line(std::string_view line) {
  const char control = line.empty() ? ' ' : line[0];
  const std::string_view text = line.empty() ? line : line.substr(1);
  // The paper movement before the line: none for "+" (overprint), a form
  // feed for "1", one line end for blank (and anything else), two for "0".
  // The very first line of the report starts at the top without a line end.
  std::string_view movement = "";
  switch (control) {
    case '0':
      movement = any_line_ ? "\n\n" : "\n";
      break;
    case '1':
      movement = "\f";
      break;
    case '+':
      break;
    default:
      movement = any_line_ ? "\n" : "";
      break;
  }
  any_line_ = true;
  sink_.write_line(movement, text, "\r");
}

void ReportWriter::close() {
  if (closed_) return;
  closed_ = true;
  if (behind_) {
    // Every line first; the writing thread then ends, and the rest is
    // written here.
    std::unique_ptr<WriteBehind> behind = std::move(behind_);
    behind->drain();
  }
  if (any_line_) sink_.write("\n");
  sink_.finish();
}

}  // namespace deckgeom
