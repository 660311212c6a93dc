#include "outputs/printed_values.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <variant>

#include "text/fixed_point.hpp"
#include "text/field_edit.hpp"

namespace deckgeom {
namespace {

// Widths of the station's fields: the hundreds, and the feet within the ten.
constexpr int kStationHundredsWidth = point_row_field(PointRowField::station_hundreds).w;
constexpr int kStationTensWidth = point_row_field(PointRowField::station_tens).w;
constexpr int kStationRestWidth = point_row_field(PointRowField::station_rest).w;

bool all_zero_digits(std::string_view digits) {
  for (char c : digits) {
    if (c != '0' && c != '.') return false;
  }
  return true;
}

// The magnitude of a station's hundreds or tens digit (far from the end of
// the 64-bit range).
std::uint64_t magnitude(std::int64_t n) {
  return n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
}

// The three numbers a station prints as: its hundreds, "+", its tens digit
// and the feet within the ten; none when one of them is no number the report
// can print.
struct StationNumbers {
  std::int64_t hundreds = 0;
  std::int64_t tens = 0;
  double rest = 0.0;
};

std::optional<StationNumbers> station_numbers(double station_ft) {
  const StationForm form = format_station(station_ft);
  const auto* hundreds = std::get_if<std::int64_t>(&form.hundreds);
  const auto* tens = std::get_if<std::int64_t>(&form.tens);
  const auto* rest = std::get_if<double>(&form.rest);
  if (hundreds == nullptr || tens == nullptr || rest == nullptr) return std::nullopt;
  return StationNumbers{*hundreds, *tens, *rest};
}

}  // namespace

std::string trim_right(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string_view trimmed_view(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

std::string trim(std::string_view text) { return std::string(trimmed_view(text)); }

std::string printed_real(double value, int width, int decimals) {
  if (width <= 0) return std::string();
  // The field built in place: report fields are narrow.
  char narrow[64];
  std::string wide;
  char* buf = narrow;
  if (static_cast<std::size_t>(width) > sizeof narrow) {
    wide.resize(static_cast<std::size_t>(width));
    buf = wide.data();
  }
  edit_real_into(buf, value, width, decimals);
  std::string_view field(buf, static_cast<std::size_t>(width));
  if (field.find('*') != std::string_view::npos) return std::string();
  field = trimmed_view(field);
  if (field.empty()) return std::string();
  // A field too narrow for the leading zero of a value below one drops it;
  // as a plain number it is put back.
  std::string text;
  text.reserve(field.size() + 1);
  if (field[0] == '.') {
    text += '0';
  } else if (field.size() >= 2 && field[0] == '-' && field[1] == '.') {
    text += "-0";
    field.remove_prefix(1);
  }
  text.append(field);
  return text;
}

std::string printed_station_ft(double station_ft) {
  const std::optional<StationNumbers> station = station_numbers(station_ft);
  if (!station) return std::string();
  const std::int64_t* const hundreds = &station->hundreds;
  const std::int64_t* const tens = &station->tens;
  const double* const rest = &station->rest;
  // The hundreds print in their I field: asterisks when they do not fit.
  char hundreds_text[24];
  const char* const hundreds_end = std::to_chars(hundreds_text, hundreds_text + sizeof hundreds_text, *hundreds).ptr;
  if (hundreds_end - hundreds_text > kStationHundredsWidth) return std::string();
  const std::string rest_text = printed_real(*rest, kStationRestWidth, kPrintedDecimals);
  if (rest_text.empty()) return std::string();
  // Hundreds, the tens digit and the feet within the ten, written as one
  // number: 12 + 1 + 0.0000 is 1210.0000, 0 + 0 + 5.5000 is 5.5000. The
  // sign rides on the hundreds; a station between -100 and 0 has none
  // there, so it is taken from the station itself.
  char buf[64];
  char* p = buf;
  char* const digits = p;
  if (*hundreds != 0) p = std::to_chars(p, buf + sizeof buf, magnitude(*hundreds)).ptr;
  if (p != digits || *tens != 0) p = std::to_chars(p, buf + sizeof buf, magnitude(*tens)).ptr;
  const std::string_view whole(digits, static_cast<std::size_t>(p - digits));
  const bool negative =
      *hundreds < 0 || (*hundreds == 0 && station_ft < 0.0 && !(all_zero_digits(whole) && all_zero_digits(rest_text)));
  std::string text;
  text.reserve(whole.size() + rest_text.size() + 1);
  if (negative) text += '-';
  text += whole;
  text += rest_text;
  return text;
}

std::string station_as_printed(double station_ft) {
  const std::optional<StationNumbers> station = station_numbers(station_ft);
  if (!station) return "*******+*******";
  return trim(edit_integer(station->hundreds, kStationHundredsWidth)) + "+" +
         edit_integer(station->tens, kStationTensWidth) +
         trim(edit_real(station->rest, kStationRestWidth, kPrintedDecimals));
}

std::string printed_angle_deg(const AngleForm& angle) {
  const double degrees = printed_angle_degrees(angle);
  if (!std::isfinite(degrees)) return std::string();
  char buf[fixed_point_room];
  char* end = fixed_point_digits(buf, std::fabs(degrees), kAngleDegreeDecimals);
  if (end == nullptr) return std::string();
  const std::string digits(static_cast<const char*>(buf), static_cast<const char*>(end));
  // A printed "-0-00-00.0" is zero, written without a sign.
  return degrees < 0.0 && !all_zero_digits(digits) ? "-" + digits : digits;
}

PrintedPoint printed_point(const ResultRecord& rec) {
  PrintedPoint p;
  p.station_ft = printed_station_ft(rec.station_ft);
  p.elevation_ft = printed_real(rec.elevation_ft, kElevationFieldWidth, kPrintedDecimals);
  if (rec.elev_flag != ' ') p.outside_section.assign(1, rec.elev_flag);
  p.offset_ft = printed_real(rec.offset_ft, kDistanceFieldWidth, kPrintedDecimals);
  if (rec.kind != RowKind::coordinate_point) {
    p.dist_back_ft = printed_real(rec.dist_back_ft, kDistanceFieldWidth, kPrintedDecimals);
    p.dist_prev_ft = printed_real(rec.dist_prev_ft, kDistanceFieldWidth, kPrintedDecimals);
    p.angle_deg = printed_angle_deg(rec.angle);
  }
  p.x_ft = printed_real(rec.x_ft, kCoordinateFieldWidth, kPrintedDecimals);
  p.y_ft = printed_real(rec.y_ft, kCoordinateFieldWidth, kPrintedDecimals);
  return p;
}

std::optional<double> printed_number(const std::string& text) {
  // Printed values are short: their digits as a whole number divide by a
  // power of ten into the nearest double, exactly as strtod reads them,
  // since both the whole number (below 2^53) and the power (up to 10^22)
  // are exact doubles and a division rounds once. Anything else goes to
  // strtod.
  if (text.empty()) return std::nullopt;
  constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t exact_limit = std::uint64_t{1} << 53;
  std::size_t i = text[0] == '-' ? 1 : 0;
  std::uint64_t whole = 0;
  std::size_t digits = 0, decimals = 0;
  bool point = false, plain = i < text.size();
  for (; i < text.size() && plain; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && digits < 16) {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      if (point) ++decimals;
    } else {
      plain = false;
    }
  }
  if (plain && digits > 0 && whole < exact_limit && decimals < std::size(powers)) {
    const double magnitude = static_cast<double>(whole) / powers[decimals];
    return text[0] == '-' ? -magnitude : magnitude;
  }
  return std::strtod(text.c_str(), nullptr);
}

std::string transverse_line_name(const ResultRecord& rec) {
  switch (rec.kind) {
    case RowKind::bent:
      // The report prints the first two characters of the bent's number word.
      return trim_right("B " + trim(std::string_view(rec.bent_no.chars.data(), 2)));
    case RowKind::tline:
      return "T " + std::to_string(rec.tline_no);
    case RowKind::coordinate_point:
      break;
  }
  return "P " + std::to_string(rec.point_no);
}

std::string point_description(const ResultRecord& rec, const std::optional<Word>& shared_with_span) {
  std::string text;
  text.reserve(32);
  // Words joined by single blanks; a blank word is left out. A word may be
  // given in pieces: a prefix letter and the rest.
  auto add = [&text](std::string_view prefix, std::string_view word) {
    if (prefix.empty() && word.empty()) return;
    if (!text.empty()) text += ' ';
    text += prefix;
    text += word;
  };
  auto number = [](char(&buf)[24], long n) {
    return std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, n).ptr - buf));
  };
  char digits[24];
  switch (rec.kind) {
    case RowKind::bent:
      add("", "BENT");
      break;
    case RowKind::tline:
      add("", "TLINE");
      break;
    case RowKind::coordinate_point:
      add("", "COOR");
      break;
  }
  const std::string problem_no = rec.problem_no.str();
  add("", trimmed_view(problem_no));
  if (rec.kind == RowKind::coordinate_point) {
    add("P", number(digits, rec.point_no));
    add("", trimmed_view(rec.type));
    return text;
  }
  const std::string span_id = rec.span_id.str();
  const std::string_view span = trimmed_view(span_id);
  if (!span.empty()) {
    add("S", span);
    const std::string next_id = shared_with_span ? shared_with_span->str() : std::string();
    const std::string_view next = trimmed_view(next_id);
    if (!next.empty()) {
      text += "/S";
      text += next;
    }
  }
  add("L", number(digits, rec.line_no));
  if (rec.kind == RowKind::bent) {
    add("B", trimmed_view(std::string_view(rec.bent_no.chars.data(), 2)));
  } else {
    add("T", number(digits, rec.tline_no));
  }
  return text;
}

}  // namespace deckgeom
