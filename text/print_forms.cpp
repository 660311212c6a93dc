#include "text/print_forms.hpp"

#include <cmath>
#include <cstdint>

#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

// Values this close below zero print as zero: the single-precision 1.0E-8
// widened to double.
constexpr double negative_zero_band = static_cast<double>(1.0e-8f);

// 0.05 second in degrees: added before truncating so that the seconds round
// to the nearest tenth.
constexpr double half_tenth_second_deg = 1.388888888888889e-05;

}  // namespace

StationForm format_station(double s) {
  if (s < 0 && s > -negative_zero_band) s = 0;
  const double g = s < 0 ? -1.0 : 1.0;
  // Ten-thousandths of a foot, rounded half away from zero. Held in 64 bits:
  // a station too long for its field prints asterisks instead of wrapping.
  const ReportValue n_value = truncated_integer(s * 10000.0 + g * 0.5);
  const auto* n_ptr = std::get_if<std::int64_t>(&n_value);
  if (n_ptr == nullptr) return StationForm{Unprintable{}, Unprintable{}, Unprintable{}};
  const std::int64_t n = *n_ptr;
  const std::int64_t hundreds = n / 1000000;
  const std::int64_t t = n / 100000 - 10 * hundreds;
  const double rest = std::fabs(static_cast<double>(n) / 10000.0 - static_cast<double>(10 * (10 * hundreds + t)));
  return StationForm{hundreds, t < 0 ? -t : t, rest};
}

AngleForm format_angle(double a) {
  if (a < 0 && a > -negative_zero_band) a = 0;
  if (a - HALFPI > 0) {
    a = a - PI;
  } else if (a + HALFPI < 0) {
    a = a + PI;
  }
  AngleForm form;
  form.sign = a < 0 ? -1 : 1;
  const double v = a / DEG2RAD + form.sign * half_tenth_second_deg;
  const ReportValue deg_value = truncated_integer(v);
  const auto* deg_ptr = std::get_if<std::int64_t>(&deg_value);
  if (deg_ptr == nullptr) {
    form.degrees = form.minute_tens = form.minute_units = form.second_tens = form.second_rest = Unprintable{};
    return form;
  }
  const std::int64_t deg = *deg_ptr;
  double m = std::fabs(v - static_cast<double>(deg)) * 60.0;
  const auto min_tens = static_cast<std::int64_t>(m / 10.0);
  m = m - static_cast<double>(10 * min_tens);
  const auto min_units = static_cast<std::int64_t>(m);
  const auto k = static_cast<std::int64_t>((m - static_cast<double>(min_units)) * 600.0);
  const std::int64_t sec_tens = k / 100;
  form.degrees = deg;
  form.minute_tens = min_tens;
  form.minute_units = min_units;
  form.second_tens = sec_tens;
  form.second_rest = static_cast<double>(k - 100 * sec_tens) / 10.0;
  return form;
}

bool AngleForm::needs_sign_overprint() const {
  const auto* deg = std::get_if<std::int64_t>(&degrees);
  return sign == -1 && deg != nullptr && *deg == 0;
}

}  // namespace deckgeom
