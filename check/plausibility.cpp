#include "check/plausibility.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "check/card_values.hpp"
#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

// Limits of what a highway bridge has.
constexpr double kSteepestGrade_pct = 12.0;       // mountain highways stay below
constexpr double kSharpestCurve_deg = 30.0;       // degree of curve: a radius of 191 ft
constexpr double kFlattestCurve_deg = 0.1;        // 0-06-00: a radius of 57,000 ft, a tangent in all but name
constexpr double kSquareSkew_deg = 90.0;          // a skew this large runs along the survey line
constexpr double kLeastSkew_dms = 100.0;          // 0-00-10.0: no bent is set this close to radial on purpose
constexpr double kSteepestCrossSlope_inft = 1.5;  // 12.5 %: more than any superelevation
constexpr double kLowestElevation_ft = -300.0;    // the lowest roads lie some 280 ft below sea level
// How far outside its span a T-line may still be meant (an end diaphragm
// beyond a bearing line): half the span and ten feet.
constexpr double kSpanMarginShare = 0.5;
constexpr double kSpanMargin_ft = 10.0;
// How far beyond the crown's outer edge a line given by its offset may lie
// (a rail or a sidewalk beyond the roadway edge).
constexpr double kBeyondCrown_ft = 20.0;

// Fields by their place in the card layouts.
namespace location {
constexpr std::size_t back = 1, ahead = 2, degrees = 4, minutes = 5;
}
namespace stations {
constexpr std::size_t z = 1;
}
namespace grades {
constexpr std::size_t elevation = 1, lvc1 = 3, lvc2 = 5;
}
namespace crown {
constexpr std::size_t code = 1, first = 2, last = 11, half_width = 3;
}
namespace super {
constexpr std::size_t station = 3, first_slope = 4, last_slope = 9;
}
namespace line {
constexpr std::size_t type = 2, ref = 3, dr = 4, sta = 5, tr = 6, y2 = 7;
}
namespace bent {
constexpr std::size_t letter = 0, type = 3, station = 4, skew = 5, norm = 6;
}
namespace tl {
constexpr std::size_t kind = 2, code = 3, from = 4, s = 5, rl1 = 6, a = 7, from2 = 8, rl2 = 9;
}

std::string feet(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// An angle punched as the digits DDDMMSSs, split as the program splits it.
struct Dms {
  double degrees, minutes, seconds;
};
Dms split_dms(double v) {
  const double degrees = std::trunc(v / 100000.0);
  const double minutes = std::trunc(v / 1000.0) - 100.0 * degrees;
  const double seconds = (v - 1000.0 * (100.0 * degrees + minutes)) / 10.0;
  return {degrees, minutes, seconds};
}
double dms_radians(double v) {
  const Dms a = split_dms(v);
  return (a.degrees + a.minutes / 60.0 + a.seconds / 3600.0) * DEG2RAD;
}

// The digits of an angle as punched, without sign and leading zeros: "0300000" is "300000".
std::string angle_digits(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(v));
  return buffer;
}

// Whether `shorter` is `longer` with one of its zeros left out: in a run of
// zeros ("3000000") one is easily punched too few.
bool one_zero_dropped(const std::string& shorter, const std::string& longer) {
  if (shorter.size() + 1 != longer.size()) return false;
  for (std::size_t at = 0; at < longer.size(); ++at) {
    if (longer[at] == '0' && longer.substr(0, at) + longer.substr(at + 1) == shorter) return true;
  }
  return false;
}

class Checker {
 public:
  void card(const CardTrace& card) {
    // Lines, T-lines and points are numbered 1, 2, 3 ...
    const CardKind kind = card.format->kind;
    if (kind != CardKind::superelevation) super_table_done();
    if (kind == CardKind::long_line || kind == CardKind::tline) numbered(card, 1);
    if (kind == CardKind::coordinate_point) numbered(card, 2);
    switch (card.format->kind) {
      case CardKind::first_title:
        title(card);
        break;
      case CardKind::location:
        location_card(card);
        break;
      case CardKind::horizontal_curves:
        curves(card);
        break;
      case CardKind::profile_stations:
        profile_stations(card);
        break;
      case CardKind::profile_grades:
        grades_card(card);
        break;
      case CardKind::crown_lanes:
        crown_card(card);
        break;
      case CardKind::superelevation:
        superelevation(card);
        break;
      case CardKind::long_line:
        line_card(card);
        break;
      case CardKind::span_header:
        span_ = Span{};
        break;
      case CardKind::bent:
        bent_card(card);
        break;
      case CardKind::tline:
        tline(card);
        break;
      default:
        break;
    }
  }

  // The angles of the deck, once every card is seen: one whose digits are
  // another's of its problem with one digit left out ("300000" beside
  // "3000000") has most likely lost a digit: the bents and T-lines of one
  // bridge share their skews.
  void angles_done() {
    for (const Angle& a : angles_) {
      const std::string mine = angle_digits(a.v);
      bool dropped_from_another = false;
      for (const Angle& b : angles_) {
        if (&a != &b && a.problem == b.problem && one_zero_dropped(mine, angle_digits(b.v))) {
          dropped_from_another = true;
        }
      }
      if (dropped_from_another) {
        findings.push_back({a.card->line, a.card->fields[a.field].first_column, Severity::warning,
                            a.card->format->field_name(a.field) + ": the angle " + mine + " has " +
                                std::to_string(mine.size()) +
                                " digits, one digit short of another angle of its "
                                "problem: a digit may be missing"});
      }
    }
  }

  // A lane left blank in one row of a superelevation table whose every
  // other row gives it a slope: its number has moved, or was left out.
  void super_table_done() {
    constexpr std::size_t kLeastRows = 3;
    if (super_rows_.size() >= kLeastRows) {
      for (std::size_t f = super::first_slope; f <= super::last_slope; ++f) {
        std::vector<std::size_t> blank_rows;
        for (std::size_t r = 0; r < super_rows_.size(); ++r) {
          if (field_blank(*super_rows_[r], f)) blank_rows.push_back(r);
        }
        if (blank_rows.size() != 1) continue;
        // A blank reads 0: beside a row of 0 it continues the table.
        const std::size_t r = blank_rows.front();
        const bool beside_zero = (r > 0 && field_value(*super_rows_[r - 1], f) == 0.0) ||
                                 (r + 1 < super_rows_.size() && field_value(*super_rows_[r + 1], f) == 0.0);
        if (beside_zero) continue;
        warn(*super_rows_[r], f, "left blank, where every other row of the table gives this lane a slope");
      }
    }
    super_rows_.clear();
  }

  std::vector<Finding> findings;

 private:
  struct Span {
    std::optional<double> back, ahead;  // where the span's bents cross the survey line
    double back_skew = 0.0;             // radians
    const CardTrace* back_card = nullptr;
    std::size_t back_field = 0;  // the field that places the back bent
  };
  struct Angle {
    const CardTrace* card;
    std::size_t field;
    double v;     // DDDMMSSs
    int problem;  // its problem's place in the deck
  };

  void warn(const CardTrace& card, std::size_t field, std::string message) {
    const int column = field < card.fields.size() ? card.fields[field].first_column : 1;
    findings.push_back({card.line, column, Severity::warning, card.format->field_name(field) + ": " + message});
  }

  void title(const CardTrace& card) {
    const std::string problem = field_word(card, 2);
    const auto seen = problems_.find(problem);
    if (seen != problems_.end()) {
      warn(card, 2,
           "problem number " + problem + " is also the number of the problem at line " + std::to_string(seen->second) +
               ", and outputs named by problem number would collide");
    } else {
      problems_[problem] = card.line;
    }
    ++problem_count_;
    alignment_ = std::nullopt;
    crown_edge_ft_ = std::nullopt;
    previous_ahead_ = Span{};
    span_ = Span{};
    last_super_station_ = std::nullopt;
  }

  // Minutes and seconds of an angle punched in three fields.
  void minutes_seconds(const CardTrace& card, std::size_t minutes_field) {
    for (std::size_t f : {minutes_field, minutes_field + 1}) {
      const auto v = field_number(card, f);
      if (v && std::fabs(*v) >= 60.0) warn(card, f, short_number(*v) + " is not below 60");
    }
  }

  // A negative station on an alignment of positive stations whose value
  // with the sign dropped lies on or near the alignment: a minus sign typed
  // in the blank before the number. Told once; true when told.
  bool sign_added(const CardTrace& card, std::size_t field, double station) {
    if (!alignment_ || field_blank(card, field) || station >= 0.0 || alignment_->first < 0.0) return false;
    const double length = alignment_ft();
    if (-station < alignment_->first - length || -station > alignment_->second + length) return false;
    warn(card, field,
         "station " + short_number(station) + " is negative where the alignment runs from " +
             short_number(alignment_->first) + " to " + short_number(alignment_->second) + "; " +
             short_number(-station) + " would lie on or near it: a minus sign added?");
    return true;
  }

  void numbered(const CardTrace& card, std::size_t field) {
    if (const auto v = field_number(card, field); v && *v < 0.0) {
      warn(card, field,
           short_number(*v) + " is negative, where the program numbers cards 1, 2, 3: a minus sign added?");
    }
  }

  // A station of the profile or a curve inside the alignment.
  void inside_alignment(const CardTrace& card, std::size_t field, double station) {
    if (!alignment_ || field_blank(card, field)) return;
    if (sign_added(card, field, station)) return;
    if (station < alignment_->first || station > alignment_->second) {
      warn(card, field,
           "station " + short_number(station) + " lies outside the alignment (" + short_number(alignment_->first) +
               " to " + short_number(alignment_->second) + ")");
    }
  }

  void location_card(const CardTrace& card) {
    const auto back = field_number(card, location::back), ahead = field_number(card, location::ahead);
    alignment_ = std::nullopt;
    if (back && ahead) alignment_ = std::make_pair(*back, *ahead);
    const auto degrees = field_number(card, location::degrees);
    if (degrees && std::fabs(*degrees) > 360.0) {
      warn(card, location::degrees, short_number(*degrees) + " degrees is not a plausible angle");
    }
    minutes_seconds(card, location::minutes);
  }

  double alignment_ft() const { return alignment_ ? alignment_->second - alignment_->first : 0.0; }

  void curves(const CardTrace& card) {
    for (std::size_t first : {1u, 5u, 9u}) {
      minutes_seconds(card, first + 1);
      const auto d = field_number(card, first), m = field_number(card, first + 1), s = field_number(card, first + 2);
      if (!d || !m || !s) continue;
      const double degree = *d + *m / 60.0 + *s / 3600.0;
      if (degree > kSharpestCurve_deg) {
        warn(card, first,
             "a degree of curve of " + short_number(degree) + " (radius " + short_number(100.0 / (degree * DEG2RAD)) +
                 " ft) is sharper than a highway bridge takes");
      } else if (degree > 0.0 && degree < kFlattestCurve_deg) {
        char radius[32];
        std::snprintf(radius, sizeof radius, "%.0f", 100.0 / (degree * DEG2RAD));
        warn(card, first,
             "a curve of " + short_number(degree * 60.0) + " minutes (radius " + radius +
                 " ft) is flatter than any curve is laid out: are its degrees in the minutes field?");
      }
    }
    // A P.C. or P.T. between two tangents is not used; a 0 there is as good
    // as a blank.
    auto curve = [&](std::size_t first) {
      return field_value(card, first) != 0.0 || field_value(card, first + 1) != 0.0 ||
             field_value(card, first + 2) != 0.0;
    };
    for (std::size_t f : {4u, 8u}) {
      const bool used = curve(f - 3) || curve(f + 1);
      if (used || field_value(card, f) != 0.0) inside_alignment(card, f, field_value(card, f));
    }
  }

  // The profile's stations follow one another along the alignment.
  // The profile's stations are judged with the grade card that follows:
  // a PVI whose vertical curve has no length is not used.
  void profile_stations(const CardTrace& card) { profile_stations_ = &card; }

  void pvi_order(const CardTrace& grades) {
    if (!profile_stations_) return;
    const CardTrace& card = *profile_stations_;
    profile_stations_ = nullptr;
    std::size_t used = stations::z;
    if (field_value(grades, grades::lvc1) > 0.0)
      used = field_value(grades, grades::lvc2) > 0.0 ? stations::z + 2 : stations::z + 1;
    // A vertical curve needs its PVI.
    for (const auto& [lvc, pvi] :
         {std::pair{grades::lvc1, stations::z + 1}, std::pair{grades::lvc2, stations::z + 2}}) {
      if (lvc == grades::lvc2 && field_value(grades, grades::lvc1) <= 0.0) break;
      if (field_value(grades, lvc) > 0.0 && field_blank(card, pvi)) {
        warn(grades, lvc,
             "a vertical curve of " + short_number(field_value(grades, lvc)) + " ft at " +
                 card.format->field_name(pvi) + ", which is left blank (line " + std::to_string(card.line) + ")");
      }
    }
    std::optional<double> before;
    for (std::size_t f = stations::z; f <= used; ++f) {
      if (field_blank(card, f)) break;
      const double station = field_value(card, f);
      if (sign_added(card, f, station)) return;
      if (before && station <= *before) {
        warn(card, f,
             "station " + short_number(station) + " is not ahead of the station " + short_number(*before) +
                 " before it: the PVI stations increase along the profile");
      }
      before = station;
    }
  }

  void grades_card(const CardTrace& card) {
    pvi_order(card);
    if (const auto el = field_number(card, grades::elevation); el && *el < kLowestElevation_ft) {
      warn(card, grades::elevation,
           "an elevation of " + short_number(*el) +
               " ft lies deeper below sea level than any road: a minus sign added?");
    }
    for (std::size_t g : {2u, 4u, 6u}) {
      const auto v = field_number(card, g);
      if (v && std::fabs(*v) > kSteepestGrade_pct) {
        warn(card, g, "a grade of " + short_number(*v) + " % is steeper than any highway's");
      }
    }
    for (std::size_t l : {3u, 5u}) {
      const auto v = field_number(card, l);
      if (v && alignment_ && *v > alignment_ft()) {
        warn(card, l,
             "a vertical curve of " + short_number(*v) + " ft is longer than the whole alignment (" +
                 short_number(alignment_ft()) + " ft)");
      }
    }
  }

  void crown_card(const CardTrace& card) {
    const std::string code = field_word(card, crown::code);
    crown_edge_ft_ = std::nullopt;
    if (code == "LVL") return;
    if (code == "PAR") {
      crown_edge_ft_ =
          std::fabs(field_value(card, crown::half_width)) + std::fabs(field_value(card, crown::half_width + 1));
      return;
    }
    double edge = 0.0;
    for (std::size_t f = crown::first; f <= crown::last; ++f) edge = std::max(edge, std::fabs(field_value(card, f)));
    crown_edge_ft_ = edge;
  }

  void superelevation(const CardTrace& card) {
    for (std::size_t f = super::first_slope; f <= super::last_slope; ++f) {
      const double v = field_value(card, f);
      if (std::fabs(v) > kSteepestCrossSlope_inft) {
        warn(card, f,
             "a cross slope of " + short_number(v) + " in/ft (" + short_number(v / 12.0 * 100.0) +
                 " %) is steeper than any roadway's");
      }
    }
    const std::string desc = field_word(card, 1);
    if (desc == "CONS") return;
    super_rows_.push_back(&card);
    const double station = field_value(card, super::station);
    if (sign_added(card, super::station, station)) return;
    if (desc != "STAR" && last_super_station_ && station <= *last_super_station_) {
      warn(card, super::station,
           "station " + short_number(station) + " is not ahead of the row before it (" +
               short_number(*last_super_station_) + ")");
    }
    last_super_station_ = station;
  }

  // A number in a field that this kind of card does not read.
  void unread(const CardTrace& card, std::size_t field, const std::string& kind) {
    if (field_blank(card, field) || field_value(card, field) == 0.0) return;
    warn(card, field,
         "holds " + short_number(field_value(card, field)) + ", which a " + kind +
             " does not read: has a number moved into the wrong field?");
  }

  void line_card(const CardTrace& card) {
    const std::string type = field_word(card, line::type);
    const bool by_offset = type == "CRD" || type == "ARC";
    const bool from_line = type == "RLG" || type == "PAR" || type == "PIA" || type == "PIB";
    if (by_offset || from_line) {
      for (std::size_t f : {line::sta, line::tr, line::y2}) unread(card, f, type + " line");
    }
    if (type == "STP" || type == "CTP" || type == "COS") {
      unread(card, line::y2, type + " line");
      sign_added(card, line::sta, field_value(card, line::sta));
    }
    if (!from_line && type != "COR" && type != "END") unread(card, line::ref, type + " line");
    if ((type == "RLG" || type == "PAR") && field_value(card, line::dr) == 0.0) {
      warn(card, line::dr,
           "an " + type + " line at offset 0 lies on its reference line " + field_word(card, line::ref));
    }
    if ((by_offset || type == "STP" || type == "CTP" || type == "COS") && crown_edge_ft_) {
      const double dr = field_value(card, line::dr);
      if (std::fabs(dr) > *crown_edge_ft_ + kBeyondCrown_ft) {
        warn(card, line::dr,
             "an offset of " + short_number(dr) + " ft lies more than " + short_number(kBeyondCrown_ft) +
                 " ft beyond the crown's outer edge (" + short_number(*crown_edge_ft_) + " ft)");
      }
    }
  }

  // A skew punched as the digits DDDMMSSs.
  void skew_digits(const CardTrace& card, std::size_t field, double v, bool square_is_wrong) {
    const Dms a = split_dms(v);
    if (square_is_wrong && std::fabs(a.degrees) >= kSquareSkew_deg) {
      warn(card, field, "a skew of " + short_number(a.degrees) + " degrees would run along the survey line");
    } else if (std::fabs(a.minutes) >= 60.0 || std::fabs(a.seconds) >= 60.0) {
      warn(card, field,
           "the digits DDDMMSSs give " + short_number(a.minutes) + " minutes " + short_number(a.seconds) +
               " seconds, not below 60");
    } else if (v != 0.0 && std::fabs(v) < kLeastSkew_dms) {
      char angle[48];
      std::snprintf(angle, sizeof angle, "%s%.0f-%02.0f-%04.1f", v < 0.0 ? "-" : "", std::fabs(a.degrees),
                    std::fabs(a.minutes), std::fabs(a.seconds));
      warn(card, field,
           "the digits " + angle_digits(v) + " read as DDDMMSSs give " + angle +
               ", a skew of a few seconds: are digits missing?");
    }
    if (v != 0.0) angles_.push_back({&card, field, v, problem_count_});
  }

  void bent_card(const CardTrace& card) {
    const std::string letter = field_word(card, bent::letter);
    const std::string type = field_word(card, bent::type);
    const double station = field_value(card, bent::station);
    const double skew = field_value(card, bent::skew);
    const double d = field_value(card, bent::norm);
    if (type == "SKEW" || type == "PSTA" || type == "PARL") skew_digits(card, bent::skew, skew, true);
    if (type == "SKEW") unread(card, bent::norm, "SKEW bent");

    // Where the bent crosses the survey line, near enough for a check.
    std::optional<double> crossing;
    double crossing_skew = 0.0;
    std::size_t decides = bent::station;
    if (type == "SKEW") {
      crossing = station;
      crossing_skew = dms_radians(skew);
    } else if (type == "PSTA") {
      crossing = d;
      crossing_skew = dms_radians(skew);
      decides = bent::norm;
    } else if (type == "PARL") {
      crossing_skew = dms_radians(skew);
      crossing = station + d / std::cos(crossing_skew);
      decides = bent::norm;
    } else if (type == "PREV" && letter == "A" && span_.back) {
      crossing_skew = span_.back_skew;
      if (d != 0.0) {
        crossing = *span_.back + d / std::cos(span_.back_skew);
        decides = bent::norm;
      } else {
        crossing = station;
      }
    } else if (type == "SAME" && letter == "B") {
      crossing = previous_ahead_.ahead;
      crossing_skew = previous_ahead_.back_skew;
    }
    if (!crossing) return;
    if (type != "SAME") inside_alignment(card, decides, *crossing);
    if (letter == "B") {
      span_.back = crossing;
      span_.back_skew = crossing_skew;
      span_.back_card = type == "SAME" ? nullptr : &card;
      span_.back_field = decides;
      return;
    }
    if (letter != "A") return;
    span_.ahead = crossing;
    previous_ahead_.ahead = crossing;
    previous_ahead_.back_skew = crossing_skew;
    if (!span_.back) return;
    if (*crossing <= *span_.back) {
      // Either bent may be the mistyped one: each is told, naming the other.
      if (span_.back_card) {
        warn(*span_.back_card, span_.back_field,
             "the back bent crosses the survey line at station " + feet(*span_.back) +
                 ", not behind the ahead bent at line " + std::to_string(card.line) + " (" + feet(*crossing) + ")");
      }
      warn(card, decides,
           "the ahead bent crosses the survey line at station " + feet(*crossing) + ", not ahead of the back bent (" +
               feet(*span_.back) + ")");
    } else if (alignment_ && *crossing - *span_.back > alignment_ft()) {
      warn(card, decides,
           "a span of " + short_number(*crossing - *span_.back) + " ft is longer than the alignment (" +
               short_number(alignment_ft()) + " ft)");
    }
  }

  // A distance or proportion measured from bent `from` along the span.
  void along_span(const CardTrace& card, std::size_t field, const std::string& code, const std::string& from) {
    if (from != "B" && from != "A") return;
    const double v = field_value(card, field);
    if (code == "PROP") {
      const bool inside = from == "B" ? (v >= 0.0 && v <= 1.0) : (v >= -1.0 && v <= 0.0);
      if (!inside) {
        warn(card, field,
             "a proportion of " + short_number(v) + " from the " + (from == "B" ? "back" : "ahead") +
                 " bent is not within " + (from == "B" ? "0 to 1" : "-1 to 0") + ": it lies outside its span");
      }
      return;
    }
    if (!span_.back || !span_.ahead || *span_.ahead <= *span_.back) return;
    const double length = *span_.ahead - *span_.back;
    const double margin = kSpanMarginShare * length + kSpanMargin_ft;
    const double ahead_of_back = from == "B" ? v : length + v;
    if (ahead_of_back < -margin || ahead_of_back > length + margin) {
      warn(card, field,
           "a distance of " + short_number(v) + " ft from the " + (from == "B" ? "back" : "ahead") +
               " bent lies outside its span of " + short_number(length) + " ft by more than " + short_number(margin) +
               " ft");
    }
  }

  void tline(const CardTrace& card) {
    const std::string kind = field_word(card, tl::kind);
    const std::string code = field_word(card, tl::code);
    const std::string from = field_word(card, tl::from);
    if (kind == "SKEW" || kind == "ANGL") {
      // The angle is read with four implied decimals: DDDMMSSs / 10000.
      if (const auto v = field_number(card, tl::a)) skew_digits(card, tl::a, std::round(*v * 10000.0), kind == "SKEW");
    }
    if (kind == "SKEW") {
      for (std::size_t f : {tl::rl1, tl::rl2}) unread(card, f, "SKEW T-line");
      const double station = field_value(card, tl::s);
      if (sign_added(card, tl::s, station)) return;
      if (span_.back && span_.ahead && *span_.ahead > *span_.back) {
        const double length = *span_.ahead - *span_.back;
        const double margin = kSpanMarginShare * length + kSpanMargin_ft;
        if (station < *span_.back - margin || station > *span_.ahead + margin) {
          warn(card, tl::s,
               "station " + short_number(station) + " lies outside its span (" + short_number(*span_.back) + " to " +
                   short_number(*span_.ahead) + ") by more than " + short_number(margin) + " ft");
        }
      }
      return;
    }
    if (kind == "CONS" || (kind == "PARL" && code == "NORM")) {
      for (std::size_t f : {tl::rl1, tl::a, tl::rl2}) unread(card, f, kind + " " + code + " T-line");
      along_span(card, tl::s, kind == "PARL" ? "DIST" : code, from);
      return;
    }
    if (kind == "PARL" || kind == "ANGL") {
      if (kind == "PARL") unread(card, tl::a, kind + " T-line");
      unread(card, tl::rl2, kind + " T-line");
      along_span(card, tl::s, code, from);
      return;
    }
    if (kind == "PTPT" && code != "COOR") {
      along_span(card, tl::s, code, from);
      along_span(card, tl::a, code, field_word(card, tl::from2));
    }
  }

  std::optional<std::pair<double, double>> alignment_;  // first and last station
  std::optional<double> crown_edge_ft_;
  std::optional<double> last_super_station_;
  const CardTrace* profile_stations_ = nullptr;  // waiting for its grade card
  std::vector<const CardTrace*> super_rows_;     // the rows of the superelevation table being read
  Span span_;
  Span previous_ahead_;  // the last ahead bent of the problem, for a SAME back bent
  std::map<std::string, long> problems_;
  std::vector<Angle> angles_;
  int problem_count_ = 0;
};

}  // namespace

std::vector<Finding> plausibility_findings(const std::vector<CardTrace>& cards) {
  Checker checker;
  for (const CardTrace& card : cards) checker.card(card);
  checker.super_table_done();
  checker.angles_done();
  return checker.findings;
}

}  // namespace deckgeom
