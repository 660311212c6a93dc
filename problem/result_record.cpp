/*
 * Rebuilds an angle from its printed fields, so the result carries the rounding of the print; one
 * field without a number makes it NaN.
 */
#include "problem/result_record.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

namespace deckgeom {

double printed_angle_degrees(const AngleForm& angle) {
  const auto* deg = std::get_if<std::int64_t>(&angle.degrees);
  const auto* mt = std::get_if<std::int64_t>(&angle.minute_tens);
  const auto* mu = std::get_if<std::int64_t>(&angle.minute_units);
  const auto* st = std::get_if<std::int64_t>(&angle.second_tens);
  const auto* sr = std::get_if<double>(&angle.second_rest);
  if (!deg || !mt || !mu || !st || !sr) return std::numeric_limits<double>::quiet_NaN();
  const double minutes = static_cast<double>(10 * *mt + *mu);
  const double seconds = static_cast<double>(10 * *st) + *sr;
  // The sign is applied last, from its own field, so angles under one degree keep it: minus
  // 0-30-00 gives -0.5.
  const double magnitude = std::fabs(static_cast<double>(*deg)) + minutes / 60.0 + seconds / 3600.0;
  return angle.sign < 0 ? -magnitude : magnitude;
}

}  // namespace deckgeom
