#include "text/report_value.hpp"

namespace deckgeom {

ReportValue truncated_integer(double value) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double limit = 9223372036854775808.0;
  if (!(value > -limit && value < limit)) return Unprintable{};
  return static_cast<std::int64_t>(value);
}

}  // namespace deckgeom
