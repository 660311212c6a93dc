#include "text/field_edit.hpp"

#include <cmath>
#include <cstring>

#include "text/fixed_point.hpp"

namespace deckgeom {

namespace {

// Writes the `width` characters of an Iw field of `value` to out: the digits
// right-aligned in place, or asterisks when they do not fit.
void put_integer(char* out, std::int64_t value, std::size_t width) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::size_t length = decimal_digits(magnitude) + (negative ? 1 : 0);
  if (length > width) {
    std::memset(out, '*', width);
    return;
  }
  char* first = write_digits(out + width, magnitude);
  if (negative) *--first = '-';
  std::memset(out, ' ', static_cast<std::size_t>(first - out));
}

// Writes the `width` characters of an Fw.d field of `value` to out.
void put_real(char* out, double value, std::size_t width, int decimals) {
  if (!std::isfinite(value) || decimals < 0) {
    std::memset(out, '*', width);
    return;
  }
  // The digits of the magnitude with its point ("2." with no decimals),
  // rounded exactly from the binary value; %.*f would round the same but
  // depends on the C locale's decimal point.
  char buf[fixed_point_room + 2];
  const char* first = buf;
  std::size_t n = 0;
  bool negative = false;  // a value that rounds to zero prints without a minus sign
  std::uint64_t scaled = 0;
  if (scaled_fixed_point(std::fabs(value), decimals, scaled)) {
    negative = value < 0.0 && scaled != 0;
    const auto d = static_cast<std::size_t>(decimals);
    // The common case: when it fits, written right-aligned in place.
    const std::size_t digits = decimal_digits(scaled);
    const std::size_t length = (digits > d ? digits - d : 1) + 1 + d + (negative ? 1 : 0);
    if (length <= width) {
      char* p = write_scaled_digits(out + width, scaled, d);
      if (negative) *--p = '-';
      std::memset(out, ' ', static_cast<std::size_t>(p - out));
      return;
    }
    char* const end = buf + sizeof buf;
    first = write_scaled_digits(end, scaled, d);
    n = static_cast<std::size_t>(end - first);
  } else {
    char* end = fixed_point_digits(buf, std::fabs(value), decimals);
    if (end == nullptr) {
      std::memset(out, '*', width);
      return;
    }
    if (decimals == 0) *end++ = '.';
    n = static_cast<std::size_t>(end - buf);
    if (value < 0.0) {
      for (const char* p = buf; p != end && !negative; ++p) negative = *p != '0' && *p != '.';
    }
  }
  if (n + negative > width && n >= 2 && first[0] == '0' && first[1] == '.') {
    // Below one in magnitude: the leading zero goes when the width has no room.
    ++first;
    --n;
  }
  if (n + negative > width) {
    std::memset(out, '*', width);
    return;
  }
  const std::size_t pad = width - n - negative;
  std::memset(out, ' ', pad);
  if (negative) out[pad] = '-';
  std::memcpy(out + pad + negative, first, n);
}

}  // namespace

void edit_integer_into(char* out, std::int64_t value, int width) {
  put_integer(out, value, static_cast<std::size_t>(width));
}

std::string edit_integer(std::int64_t value, int width) {
  std::string out(static_cast<std::size_t>(width), ' ');
  put_integer(out.data(), value, out.size());
  return out;
}

void edit_real_into(char* out, double value, int width, int decimals) {
  put_real(out, value, static_cast<std::size_t>(width), decimals);
}

std::string edit_real(double value, int width, int decimals) {
  std::string out(static_cast<std::size_t>(width), ' ');
  put_real(out.data(), value, out.size(), decimals);
  return out;
}

}  // namespace deckgeom
