/*
 * Turns layouts and values into report lines and sends them out with printer carriage control.
 * build_lines walks the edit items and places each literal or edited value at a writing position;
 * write passes the finished lines to write_line, which takes the first character of each as its
 * control character. The line feed before a line depends on that line's own control character, so
 * the last line is only ended by close.
 */
#include "cards/report_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace deckgeom {

ReportValue truncated_integer(double value) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double limit = 9223372036854775808.0;
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused too;
  // the cast below would be undefined for it.
  if (!(value > -limit && value < limit)) return Unprintable{};
  return static_cast<std::int64_t>(value);
}

std::string edit_integer(std::int64_t value, int width) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::size_t n = static_cast<std::size_t>(end - buf);
  // A number wider than its field fills it with asterisks instead of losing digits: 1234 in I3
  // prints ***.
  if (ec != std::errc() || n > static_cast<std::size_t>(width)) return std::string(static_cast<std::size_t>(width), '*');
  std::string out(static_cast<std::size_t>(width) - n, ' ');
  out.append(buf, n);
  return out;
}

// Gives exactly `width` characters, right-justified, or asterisks when the value is not finite or
// does not fit.
std::string edit_real(double value, int width, int decimals) {
  const std::size_t w = static_cast<std::size_t>(width);
  if (!std::isfinite(value)) return std::string(w, '*');
  // Exact decimal rounding of the binary value; %.*f would do the same but
  // depends on the C locale's decimal point.
  char buf[400];
  // The magnitude is converted without its sign, because whether a minus is printed depends on the
  // rounded digits.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
  if (ec != std::errc()) return std::string(w, '*');
  std::string digits(buf, end);
  if (decimals == 0) digits += '.';  // the point is printed even with no decimals
  // A value that rounds to zero prints without a minus sign.
  bool negative = value < 0.0 && digits.find_first_not_of("0.") != std::string::npos;
  std::string text = (negative ? "-" : "") + digits;
  // In F4.2, -0.25 is first -0.25, five characters, and then fits as -.25.
  if (text.size() > w && digits.size() >= 2 && digits[0] == '0' && digits[1] == '.') {
    // Below one in magnitude: the leading zero goes when the width has no room.
    text = (negative ? "-" : "") + digits.substr(1);
  }
  if (text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

// Values are used up in order, one per field; those left over when the layout ends are ignored. At
// least one line is returned, even for an empty layout.
std::vector<LayoutLine> build_lines(const EditLayout& layout, std::span<const ReportValue> values) {
  std::vector<LayoutLine> lines;
  std::string line;
  std::size_t length = 0;  // rightmost written column
  std::size_t pos = 0;     // 0-based writing position
  std::size_t next_value = 0;

  // Writes over whatever stands at pos, as a T item may have moved back, and fills any gap before
  // pos with blanks.
  auto put = [&](std::string_view text) {
    if (line.size() < pos + text.size()) line.resize(pos + text.size(), ' ');
    line.replace(pos, text.size(), text);
    pos += text.size();
    if (pos > length) length = pos;
  };
  auto end_line = [&](bool open) {
    // The line ends at its rightmost written column, so a skip with nothing written after it adds
    // no trailing blanks.
    line.resize(length);
    lines.push_back(LayoutLine{line, open});
    line.clear();
    length = 0;
    pos = 0;
  };

  for (const EditItem& item : layout.items()) {
    if (item.is_field()) {
      // Literals already placed before this field are kept, and the line is ended after the loop.
      if (next_value >= values.size()) break;  // no value left: the layout stops here
      const ReportValue& v = values[next_value++];
      const std::size_t w = static_cast<std::size_t>(item.w);
      switch (item.kind) {
        case EditKind::a: {
          Word word;
          if (const Word* p = std::get_if<Word>(&v)) word = *p;
          std::string text = word.str();
          // A word is cut on the right or padded on the left: SKEW gives SK in A2 and two blanks
          // and SKEW in A6.
          if (w < 4) text.resize(w);
          else if (w > 4) text.insert(0, w - 4, ' ');
          put(text);
          break;
        }
        case EditKind::i: {
          if (const auto* n = std::get_if<std::int64_t>(&v)) put(edit_integer(*n, item.w));
          else if (const auto* r = std::get_if<double>(&v)) {
            // A real in an integer field loses its fraction toward zero, so 2.9 prints as 2 and
            // -2.9 as -2.
            const ReportValue t = truncated_integer(*r);
            if (const auto* tn = std::get_if<std::int64_t>(&t)) put(edit_integer(*tn, item.w));
            else put(std::string(w, '*'));
          } else put(std::string(w, '*'));
          break;
        }
        case EditKind::f: {
          if (const auto* r = std::get_if<double>(&v)) put(edit_real(*r, item.w, item.d));
          else if (const auto* n = std::get_if<std::int64_t>(&v)) put(edit_real(static_cast<double>(*n), item.w, item.d));
          else put(std::string(w, '*'));
          break;
        }
        default:
          break;
      }
      continue;
    }
    switch (item.kind) {
      case EditKind::literal:
        put(item.text);
        break;
      case EditKind::x:
        // Only the position moves; the blanks appear when something is put further right.
        pos += static_cast<std::size_t>(item.w);
        break;
      case EditKind::t:
        // Columns count from 1 in the notation and from 0 here, so T27 gives position 26.
        pos = static_cast<std::size_t>(item.w > 0 ? item.w - 1 : 0);
        break;
      case EditKind::slash:
        end_line(false);
        break;
      case EditKind::dollar:
        end_line(true);
        // Items after the $ are not applied.
        return lines;
      default:
        break;
    }
  }
  end_line(false);
  return lines;
}

void ReportWriter::write(const EditLayout& layout, std::span<const ReportValue> values) {
  for (const LayoutLine& line : build_lines(layout, values)) write_line(line.text);
}

// The control character is consumed, not printed; an empty line counts as blank control.
void ReportWriter::write_line(std::string_view line) {
  const char control = line.empty() ? ' ' : line[0];
  const std::string_view text = line.empty() ? line : line.substr(1);
  std::string bytes;
  // Room for the text, at most two line feeds and the carriage return.
  bytes.reserve(text.size() + 3);
  switch (control) {
    case '0':
      // The first line of the report has no earlier line to end, so it gets one line feed here
      // instead of two.
      if (any_line_) bytes += '\n';
      bytes += '\n';
      break;
    case '1':
      bytes += '\f';
      break;
    // With no line feed, the text lands on the line before, whose carriage return went back to
    // column one.
    case '+':
      break;
    default:  // blank, and any other character, advance one line
      if (any_line_) bytes += '\n';
      break;
  }
  bytes.append(text);
  bytes += '\r';
  any_line_ = true;
  sink_.write(bytes);
}

void ReportWriter::close() {
  if (closed_) return;
  // Set before the sink is used, so a later call does nothing even if writing or finishing throws.
  closed_ = true;
  if (any_line_) sink_.write("\n");
  sink_.finish();
}

}  // namespace deckgeom
