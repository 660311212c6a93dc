// --csv: every computed point (bent rows, T-line rows, coordinate points) as
// one row of an RFC 4180 table with a header row, each number with the digits
// the report prints for it, and last the point's number in the point files
// (PNEZD, LandXML), which a bent point two spans share has on both its rows.
// Rows are written as they are computed; nothing is held back.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_sink.hpp"
#include "outputs/output.hpp"
#include "outputs/point_numbering.hpp"

namespace deckgeom {

class CsvOutput : public Output {
 public:
  explicit CsvOutput(ByteSink& sink);
  void row(const RowEvent& event) override;
  // Writes the header row when no point came, and flushes the sink.
  void finish() override;

  // The header row, CRLF included.
  static const std::string& header();

 private:
  void put_field(std::string_view field);
  void end_row();
  void write_header_once();

  ByteSink& sink_;
  bool header_written_ = false;
  bool finished_ = false;
  bool first_field_ = true;
  std::string line_;  // the row being built, reused
  PointNumbering numbering_;
};

// A field as RFC 4180 writes it: quoted when it holds a comma, a double
// quote, CR or LF, with its double quotes doubled.
std::string csv_field(std::string_view text);
// The same, appended to `out`.
void append_csv_field(std::string& out, std::string_view text);

}  // namespace deckgeom
