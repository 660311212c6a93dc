#include "check/plausibility.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "cards/card_reader.hpp"
#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

// Limits of what a highway bridge has.
constexpr double kSteepestGrade_pct = 12.0;   // mountain highways stay below
constexpr double kSharpestCurve_deg = 30.0;   // degree of curve: a radius of 191 ft
constexpr double kSquareSkew_deg = 90.0;      // a skew this large runs along the survey line

// The value field i of the card was read as; nullopt for a text field or
// characters that are no number.
std::optional<double> number(const CardTrace& card, std::size_t i) {
  std::size_t seen = 0;
  for (const EditItem& item : card.format->layout.items()) {
    if (!item.is_field()) continue;
    if (seen++ != i) continue;
    if (i >= card.fields.size()) return std::nullopt;
    if (item.kind == EditKind::i) {
      if (const auto v = convert_integer_field(card.fields[i].text)) return static_cast<double>(*v);
      return std::nullopt;
    }
    if (item.kind == EditKind::f) return convert_real_field(card.fields[i].text, item.d);
    return std::nullopt;
  }
  return std::nullopt;
}

std::string word(const CardTrace& card, std::size_t i) {
  if (i >= card.fields.size()) return {};
  std::string text = card.fields[i].text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

class Checker {
 public:
  void card(const CardTrace& card) {
    switch (card.format->kind) {
      case CardKind::location: location(card); break;
      case CardKind::horizontal_curves: curves(card); break;
      case CardKind::profile_grades: grades(card); break;
      case CardKind::bent: bent(card); break;
      case CardKind::tline: tline(card); break;
      default: break;
    }
  }
  std::vector<Finding> findings;

 private:
  void warn(const CardTrace& card, std::size_t field, std::string message) {
    const int column = field < card.fields.size() ? card.fields[field].first_column : 1;
    findings.push_back({card.line, column, Severity::warning, card.format->field_name(field) + ": " + message});
  }

  // Minutes and seconds of an angle punched in three fields.
  void minutes_seconds(const CardTrace& card, std::size_t minutes_field) {
    for (std::size_t f : {minutes_field, minutes_field + 1}) {
      const auto v = number(card, f);
      if (v && std::fabs(*v) >= 60.0) warn(card, f, num(*v) + " is not below 60");
    }
  }

  void location(const CardTrace& card) {
    const auto back = number(card, 1), ahead = number(card, 2);
    alignment_ft_ = back && ahead ? std::optional<double>(*ahead - *back) : std::nullopt;
    const auto degrees = number(card, 4);
    if (degrees && std::fabs(*degrees) > 360.0) warn(card, 4, num(*degrees) + " degrees is not a plausible angle");
    minutes_seconds(card, 5);
  }

  void curves(const CardTrace& card) {
    for (std::size_t first : {1u, 5u, 9u}) {
      minutes_seconds(card, first + 1);
      const auto d = number(card, first), m = number(card, first + 1), s = number(card, first + 2);
      if (!d || !m || !s) continue;
      const double degree = *d + *m / 60.0 + *s / 3600.0;
      if (degree > kSharpestCurve_deg) {
        warn(card, first, "a degree of curve of " + num(degree) + " (radius " + num(100.0 / (degree * DEG2RAD)) +
                              " ft) is sharper than a highway bridge takes");
      }
    }
  }

  void grades(const CardTrace& card) {
    for (std::size_t g : {2u, 4u, 6u}) {
      const auto v = number(card, g);
      if (v && std::fabs(*v) > kSteepestGrade_pct) warn(card, g, "a grade of " + num(*v) + " % is steeper than any highway's");
    }
    for (std::size_t l : {3u, 5u}) {
      const auto v = number(card, l);
      if (v && alignment_ft_ && *v > *alignment_ft_) {
        warn(card, l, "a vertical curve of " + num(*v) + " ft is longer than the whole alignment (" +
                          num(*alignment_ft_) + " ft)");
      }
    }
  }

  // A skew punched as the digits DDDMMSSs.
  void skew_digits(const CardTrace& card, std::size_t field, double v, bool square_is_wrong) {
    const double degrees = std::trunc(v / 100000.0);
    const double minutes = std::trunc(v / 1000.0) - 100.0 * degrees;
    const double seconds = (v - 1000.0 * (100.0 * degrees + minutes)) / 10.0;
    if (square_is_wrong && std::fabs(degrees) >= kSquareSkew_deg) {
      warn(card, field, "a skew of " + num(degrees) + " degrees would run along the survey line");
    } else if (std::fabs(minutes) >= 60.0 || std::fabs(seconds) >= 60.0) {
      warn(card, field, "the digits DDDMMSSs give " + num(minutes) + " minutes " + num(seconds) +
                            " seconds, not below 60");
    }
  }

  void bent(const CardTrace& card) {
    if (const auto v = number(card, 5)) skew_digits(card, 5, *v, true);
    const std::string letter = word(card, 0);
    const auto station = number(card, 4);
    const std::string type = word(card, 3);
    if (type != "SKEW" && type != "PSTA") return;
    if (letter == "B") {
      back_station_ = station;
    } else if (letter == "A" && station && back_station_ && alignment_ft_ &&
               std::fabs(*station - *back_station_) > *alignment_ft_) {
      warn(card, 4, "a span of " + num(std::fabs(*station - *back_station_)) + " ft is longer than the alignment (" +
                        num(*alignment_ft_) + " ft)");
    }
  }

  void tline(const CardTrace& card) {
    const std::string kind = word(card, 2);
    if (kind != "SKEW" && kind != "ANGL") return;
    // The angle is read with four implied decimals: DDDMMSSs / 10000.
    if (const auto v = number(card, 7)) skew_digits(card, 7, std::round(*v * 10000.0), kind == "SKEW");
  }

  std::optional<double> alignment_ft_;
  std::optional<double> back_station_;
};

}  // namespace

std::vector<Finding> plausibility_findings(const std::vector<CardTrace>& cards) {
  Checker checker;
  for (const CardTrace& card : cards) checker.card(card);
  return checker.findings;
}

}  // namespace deckgeom
