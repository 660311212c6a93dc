/*
 * Writes one CSV row for each computed point, straight to the sink. A row is built field by field
 * in a reused buffer and sent when complete. The header goes out before the first row, or at the
 * end when no row came. The order of the fields in a row has to match the column names in the
 * header text, since nothing checks one against the other.
 */
#include "outputs/csv_output.hpp"

#include "outputs/printed_values.hpp"

namespace deckgeom {
namespace {

// Words in the row kind column.
std::string_view kind_word(RowKind kind) {
  switch (kind) {
    case RowKind::bent:
      return "bent";
    case RowKind::tline:
      return "T-line";
    case RowKind::coordinate_point:
      break;
  }
  return "coordinate point";
}

constexpr std::string_view kRowEnd = "\r\n";

}  // namespace

// Text that needs no quotes is copied as it is, and an empty text stays empty. The text 5" gap,
// left becomes "5"" gap, left".
void append_csv_field(std::string& out, std::string_view text) {
  bool plain = true;
  for (const char c : text) {
    // Only these four are below '-' and ask for quotes; most characters of
    // a field (digits, the point, letters) are above them.
    if (c < '-' && (c == ',' || c == '"' || c == '\r' || c == '\n')) {
      plain = false;
      break;
    }
  }
  if (plain) {
    out.append(text);
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string csv_field(std::string_view text) {
  std::string field;
  append_csv_field(field, text);
  return field;
}

const std::string& CsvOutput::header() {
  // Eighteen names for the eighteen fields of a row; add or move a column in both places.
  static const std::string text =
      "problem,span,row_kind,transverse_line,long_line,line_type,station_ft,elevation_ft,outside_section,"
      "offset_ft,dist_back_ft,dist_prev_ft,angle_deg,x_ft,y_ft,remarks,type,point\r\n";
  return text;
}

CsvOutput::CsvOutput(ByteSink& sink) : sink_(sink) {}

void CsvOutput::write_header_once() {
  if (header_written_) return;
  header_written_ = true;
  sink_.write(header());
}

// A flag is needed because an empty buffer does not mean a first field: with a blank problem
// number the buffer is still empty when the span field needs its comma.
void CsvOutput::put_field(std::string_view field) {
  if (!first_field_) line_ += ',';
  first_field_ = false;
  append_csv_field(line_, field);
}

void CsvOutput::end_row() {
  line_ += kRowEnd;
  sink_.write(line_);
}

void CsvOutput::row(const RowEvent& event) {
  const ResultRecord& rec = event.record();
  const PrintedPoint& p = event.printed();
  write_header_once();
  line_.clear();
  first_field_ = true;
  // A coordinate point lies on no longitudinal line, so its line number and type stay empty, but
  // their commas are still written.
  const bool on_line = rec.kind != RowKind::coordinate_point;
  put_field(trim(rec.problem_no.str()));
  put_field(trim(rec.span_id.str()));
  put_field(kind_word(rec.kind));
  put_field(transverse_line_name(rec));
  put_field(on_line ? std::to_string(rec.line_no) : std::string());
  put_field(on_line ? trim(rec.line_type.str()) : std::string());
  put_field(p.station_ft);
  put_field(p.elevation_ft);
  put_field(p.outside_section);
  put_field(p.offset_ft);
  put_field(p.dist_back_ft);
  // The report prints zero for a value that was not measured; the table
  // leaves it empty, as it does for a coordinate point.
  put_field(rec.dist_prev_measured ? p.dist_prev_ft : std::string());
  put_field(rec.angle_measured ? p.angle_deg : std::string());
  put_field(p.x_ft);
  put_field(p.y_ft);
  put_field(trim_right(rec.remarks));
  put_field(trim_right(rec.type));
  put_field(std::to_string(numbering_.row(rec, p, nullptr)));
  end_row();
}

// A second call does nothing, so the sink is finished only once.
void CsvOutput::finish() {
  if (finished_) return;
  finished_ = true;
  write_header_once();
  sink_.finish();
}

}  // namespace deckgeom
