#include "landxml_in/alignment_cards_from_landxml.hpp"

#include <cmath>
#include <cstdio>

#include "landxml_in/card_punch.hpp"
#include "landxml_in/landxml_reading.hpp"
#include "landxml_in/landxml_refusal.hpp"
#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

// Two elements meet when their ends lie within this distance in plan and in
// stations: a civil design program writes them to a few millionths of a
// foot, and a thousandth is well inside what a designer stakes.
constexpr double kJoint_ft = 0.001;
// ... and when their directions of travel there agree within one second of
// arc (a kink of one second moves a point 100 ft on by 0.0005 ft).
constexpr double kJointAngle_sec = 1.0;
constexpr double kSecondsPerRadian = 180.0 / PI * 3600.0;
// Grades either side of a PVI without a vertical curve that agree this
// closely (ft per ft: a millionth of a percent, the grade field's last
// digit) are one grade line.
constexpr double kSameGrade = 1.0e-8;
// A tangent main segment's pseudo-centre is put at the file's origin when
// the origin lies at least this far on the centre side of the tangent.
constexpr double kMinRefDist_ft = 1000.0;
constexpr double kDefaultRefDist_ft = 10000.0;

std::string printf_text(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// "X + 12.3400", "Y - 5.0000": a coordinate shifted by `shift`.
std::string plus_shift(const char* axis, double shift) {
  std::string text = feet_text(std::fabs(shift));
  const bool minus = shift < 0.0 && text.find_first_of("123456789") != std::string::npos;
  return std::string(axis) + (minus ? " - " : " + ") + text;
}

std::string amount(double value) { return value == 0.0 ? "0" : printf_text("%.3g", value); }

std::string stations(const GeomElement& e) {
  return e.tag + " at stations " + feet_text(e.sta_start) + " to " + feet_text(e.sta_end());
}

std::string range_text(double from, double to) { return feet_text(from) + " to " + feet_text(to); }

double distance(PlanPoint a, PlanPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The radius of a curve: the radius attribute where the file gives one,
// else the distance of its start from its centre.
double curve_radius(const GeomElement& e) { return e.radius > 0.0 ? e.radius : distance(e.start, e.center); }

// Direction of travel (rad, from +X toward +Y) at station `sta` of a line or
// a curve, and the point there.
struct Place {
  PlanPoint point;
  double travel = 0.0;
};

Place place_at(const GeomElement& e, double sta) {
  const double along = sta - e.sta_start;
  if (e.kind == GeomKind::line) {
    const double len = distance(e.start, e.end);
    const double ux = (e.end.x - e.start.x) / len;
    const double uy = (e.end.y - e.start.y) / len;
    return {{e.start.x + along * ux, e.start.y + along * uy}, std::atan2(uy, ux)};
  }
  const double r = curve_radius(e);
  const double a0 = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
  const double a = e.clockwise ? a0 - along / r : a0 + along / r;
  return {{e.center.x + r * std::cos(a), e.center.y + r * std::sin(a)}, e.clockwise ? a - HALFPI : a + HALFPI};
}

double travel_at_start(const GeomElement& e) { return place_at(e, e.sta_start).travel; }
double travel_at_end(const GeomElement& e) {
  if (e.kind == GeomKind::line) return place_at(e, e.sta_start).travel;
  const double a1 = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
  return e.clockwise ? a1 - HALFPI : a1 + HALFPI;
}

std::string dms_text(double seconds) {
  PunchedAngle a = *punch_angle(seconds / 3600.0, 3);
  return a.dms;
}

// The element's own figures agree: a curve's start and end at its radius
// from its centre, a length matching the arc or the line between its ends.
void check_element(const GeomElement& e) {
  double figure_length = distance(e.start, e.end);
  if (e.kind == GeomKind::curve) {
    if (!e.has_rot) throw LandxmlRefusal(stations(e) + " has no rot (cw or ccw): the way it turns is not known");
    const double r_start = distance(e.start, e.center);
    const double r_end = distance(e.end, e.center);
    if (std::fabs(r_end - r_start) > kJoint_ft || (e.radius > 0.0 && std::fabs(e.radius - r_start) > kJoint_ft)) {
      throw LandxmlRefusal(stations(e) + ": its start and end lie " + feet_text(r_start) + " and " + feet_text(r_end) +
                           " ft from its centre, its radius is " + feet_text(curve_radius(e)));
    }
    const double a0 = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
    const double a1 = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
    double sweep = e.clockwise ? a0 - a1 : a1 - a0;
    if (sweep < 0.0) sweep += 2.0 * PI;
    figure_length = curve_radius(e) * sweep;
  }
  if (std::fabs(figure_length - e.length) > kJoint_ft) {
    throw LandxmlRefusal(stations(e) + ": its length " + feet_text(e.length) + " does not match the " +
                         feet_text(figure_length) + " ft from its start to its end");
  }
}

void check_joint(const GeomElement& a, const GeomElement& b) {
  const double sta_gap = std::fabs(b.sta_start - a.sta_end());
  if (sta_gap > kJoint_ft) {
    throw LandxmlRefusal("gap of " + feet_text(sta_gap) + " ft in stations between " + stations(a) + " and " +
                         stations(b) + ": beyond the " + feet_text(kJoint_ft) + " ft allowed at a joint");
  }
  const double gap = distance(a.end, b.start);
  if (gap > kJoint_ft) {
    throw LandxmlRefusal("gap of " + feet_text(gap) + " ft between the end of " + stations(a) + " and the start of " +
                         stations(b) + ": beyond the " + feet_text(kJoint_ft) + " ft allowed at a joint");
  }
  const double kink = std::fabs(std::remainder(travel_at_start(b) - travel_at_end(a), 2.0 * PI)) * kSecondsPerRadian;
  if (kink > kJointAngle_sec) {
    throw LandxmlRefusal(a.tag + " and " + b.tag + " meet at station " + feet_text(b.sta_start) +
                         " with a change of direction of " + dms_text(kink) +
                         ": not tangent, beyond the 0-00-01.00 allowed at a joint");
  }
}

// Two elements in a row that are one figure: two tangents on one line, or
// two arcs of one circle turning the same way.
bool continue_each_other(const GeomElement& a, const GeomElement& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == GeomKind::line) return true;  // the joint is tangent
  return a.clockwise == b.clockwise && std::fabs(curve_radius(a) - curve_radius(b)) <= kJoint_ft &&
         distance(a.center, b.center) <= kJoint_ft;
}

// The cards being built: the punched fields and the messages.
struct CardsBuilder {
  std::vector<std::string>& messages;

  std::string number(const std::string& field, double value, int width, int decimals, const char* unit) {
    const std::optional<PunchedNumber> p = punch_number(value, width, decimals);
    if (!p) {
      throw LandxmlRefusal(field + ": " + printf_text("%.6f", value) + " does not fit its " + std::to_string(width) +
                           " columns");
    }
    const std::size_t lead = p->text.find_first_not_of(' ');
    messages.push_back(field + ": punched \"" + p->text.substr(lead) + "\" for " + printf_text("%.10g", value) + " " +
                       unit + ", rounded by " + amount(p->rounding) + " " + unit);
    last_read = p->read_back;
    return p->text;
  }
  double last_read = 0.0;
};

std::string blank(int width) { return std::string(static_cast<std::size_t>(width), ' '); }

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct DegreeOfCurve {
  std::string text;          // the three fields, 8 columns
  double read_radius = 0.0;  // the radius the program takes from them, ft
};

// A degree of curve (arc definition: the angle at the centre of 100 ft of
// arc) punched for a curve of radius r, and the radius the program will
// take from it.
DegreeOfCurve degree_of_curve(CardsBuilder& b, const std::string& field, double r) {
  const double degrees = 100.0 / (r * DEG2RAD);
  const std::optional<PunchedAngle> a = punch_angle(degrees, 2);
  if (!a) {
    throw LandxmlRefusal(field + ": a radius of " + feet_text(r) + " ft is a degree of curve of " +
                         printf_text("%.6f", degrees) + " degrees, beyond the 99 its degrees field holds");
  }
  const double read_radius = 100.0 / (DEG2RAD * a->read_back_deg);
  b.messages.push_back(field + ": punched " + a->dms + " for a radius of " + printf_text("%.6f", r) +
                       " ft (degree of curve " + printf_text("%.9f", degrees) + "), rounded by " +
                       amount(a->rounding_sec) + " seconds; the program takes a radius of " +
                       printf_text("%.6f", read_radius) + " ft");
  return {a->text(), read_radius};
}

const ProfAlignData& choose_profile(const LandxmlAlignment& a, const std::string& name) {
  std::string names;
  for (const ProfAlignData& p : a.profiles) {
    if (!name.empty() && p.name == name) return p;
    names += (names.empty() ? "\"" : ", \"") + p.name + "\"";
  }
  if (a.profiles.empty()) throw LandxmlRefusal("Alignment \"" + a.name + "\" has no Profile with a ProfAlign");
  if (!name.empty()) throw LandxmlRefusal("no ProfAlign named \"" + name + "\" (ProfAligns: " + names + ")");
  if (a.profiles.size() > 1)
    throw LandxmlRefusal("Alignment \"" + a.name + "\" has several ProfAligns (" + names + "): name one");
  return a.profiles.front();
}

const LandxmlAlignment& choose_alignment(const LandxmlFile& file, const std::string& name) {
  std::string names;
  for (const LandxmlAlignment& a : file.alignments) {
    if (!name.empty() && a.name == name) return a;
    names += (names.empty() ? "\"" : ", \"") + a.name + "\"";
  }
  if (file.alignments.empty()) throw LandxmlRefusal("the file holds no Alignment");
  if (!name.empty()) throw LandxmlRefusal("no Alignment named \"" + name + "\" (Alignments: " + names + ")");
  if (file.alignments.size() > 1) throw LandxmlRefusal("the file holds several Alignments (" + names + "): name one");
  return file.alignments.front();
}

// The horizontal elements over the range [from, to], checked, joined where
// they continue each other, the first and last carried to the range's ends.
std::vector<GeomElement> elements_in_range(const LandxmlAlignment& a, double from, double to,
                                           std::vector<std::string>& messages) {
  std::vector<GeomElement> in;
  for (const GeomElement& e : a.elements) {
    if (e.sta_end() > from + kJoint_ft && e.sta_start < to - kJoint_ft) in.push_back(e);
  }
  if (in.empty()) {
    throw LandxmlRefusal("Alignment \"" + a.name + "\" has no element within the range " + range_text(from, to));
  }
  for (const GeomElement& e : in) {
    if (e.kind == GeomKind::spiral) {
      throw LandxmlRefusal(stations(e) + " lies within the range " + range_text(from, to) +
                           ": the cards hold tangents and circular curves, no spiral");
    }
    if (e.kind == GeomKind::other) {
      throw LandxmlRefusal(stations(e) + " lies within the range " + range_text(from, to) +
                           ": the cards hold Line and Curve elements only");
    }
  }
  for (const StationEquation& q : a.equations) {
    if (q.internal >= from - kJoint_ft && q.internal <= to + kJoint_ft) {
      throw LandxmlRefusal("StaEquation at station " + feet_text(q.internal) + " (back " + feet_text(q.back) +
                           ", ahead " + feet_text(q.ahead) + ") lies within the range " + range_text(from, to) +
                           ": the cards' stations run on without an equation");
    }
  }
  for (const GeomElement& e : in) check_element(e);
  for (std::size_t k = 1; k < in.size(); ++k) check_joint(in[k - 1], in[k]);
  const GeomElement* right = nullptr;
  for (const GeomElement& e : in) {
    if (e.kind == GeomKind::curve && e.clockwise && right == nullptr) right = &e;
  }
  for (const GeomElement& e : in) {
    if (e.kind != GeomKind::curve || e.clockwise) continue;
    if (right != nullptr) {
      throw LandxmlRefusal("reverse curve: " + stations(e) + " turns counterclockwise (left), " + stations(*right) +
                           " clockwise (right): the cards' curves all turn clockwise");
    }
    throw LandxmlRefusal(stations(e) + " turns counterclockwise (left): the cards' curves all turn clockwise (right)");
  }
  std::vector<GeomElement> joined;
  for (const GeomElement& e : in) {
    if (!joined.empty() && continue_each_other(joined.back(), e)) {
      messages.push_back(stations(joined.back()) + " and " + stations(e) + " continue each other: taken as one");
      joined.back().end = e.end;
      joined.back().length = e.sta_end() - joined.back().sta_start;
      continue;
    }
    joined.push_back(e);
  }
  if (joined.size() > 3) {
    std::string list;
    for (const GeomElement& e : joined) list += (list.empty() ? "" : ", ") + stations(e);
    throw LandxmlRefusal(std::to_string(joined.size()) + " elements within the range " + range_text(from, to) + " (" +
                         list + "): the cards hold three, a back segment, a main segment and an ahead segment");
  }
  if (joined.front().sta_start > from + kJoint_ft) {
    if (joined.front().kind != GeomKind::line) {
      throw LandxmlRefusal("the range begins at " + feet_text(from) + ", before the alignment's first element " +
                           stations(joined.front()) + ", a curve");
    }
    messages.push_back("the range begins at " + feet_text(from) + ", before the alignment's first element " +
                       stations(joined.front()) + ": that tangent is carried back to " + feet_text(from));
  }
  if (joined.back().sta_end() < to - kJoint_ft) {
    if (joined.back().kind != GeomKind::line) {
      throw LandxmlRefusal("the range ends at " + feet_text(to) + ", beyond the alignment's last element " +
                           stations(joined.back()) + ", a curve");
    }
    messages.push_back("the range ends at " + feet_text(to) + ", beyond the alignment's last element " +
                       stations(joined.back()) + ": that tangent is carried on to " + feet_text(to));
  }
  return joined;
}

// Which element is the main segment: the one holding the reference
// station, the middle one of three.
std::size_t main_element(const std::vector<GeomElement>& in, double ref, std::vector<std::string>& messages) {
  auto holds = [&](const GeomElement& e) { return ref >= e.sta_start - kJoint_ft && ref <= e.sta_end() + kJoint_ft; };
  if (in.size() == 1) return 0;
  if (in.size() == 3) {
    if (!holds(in[1])) {
      throw LandxmlRefusal("the reference station " + feet_text(ref) + " lies off " + stations(in[1]) +
                           ", the middle of three elements, which must be the main segment");
    }
    return 1;
  }
  const bool first = holds(in[0]);
  const bool second = holds(in[1]);
  if (first && second) {
    // On the joint: a curve's centre is the natural origin of the plan frame.
    const std::size_t m = in[0].kind == GeomKind::curve ? 0 : 1;
    messages.push_back("the reference station " + feet_text(ref) + " lies on the joint of " + stations(in[0]) +
                       " and " + stations(in[1]) + ": " + (m == 0 ? "the first" : "the second") +
                       " is taken as the main segment" + (in[m].kind == GeomKind::curve ? ", being the curve" : ""));
    return m;
  }
  return first ? 0 : 1;
}

// A ProfAlign point's vertical curve lengths before and after the PVI.
double length_in(const ProfilePoint& p) { return p.kind == ProfKind::unsym_para_curve ? p.length_in : 0.5 * p.length; }
double length_out(const ProfilePoint& p) {
  return p.kind == ProfKind::unsym_para_curve ? p.length_out : 0.5 * p.length;
}

std::string pvi_text(const ProfilePoint& p) { return p.tag + " at PVI station " + feet_text(p.sta); }

double grade(const ProfilePoint& a, const ProfilePoint& b) { return (b.elev - a.elev) / (b.sta - a.sta); }

// Cards 3 and 4 from the ProfAlign over [from, to].
std::string profile_cards(CardsBuilder& b, const ProfAlignData& prof, double from, double to) {
  const std::vector<ProfilePoint>& pts = prof.points;
  const std::string name = "ProfAlign \"" + prof.name + "\"";
  if (pts.size() < 2) throw LandxmlRefusal(name + " holds fewer than two PVIs: it has no grade");
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (!(pts[i].sta > pts[i - 1].sta)) {
      throw LandxmlRefusal(name + ": " + pvi_text(pts[i]) + " does not lie ahead of " + pvi_text(pts[i - 1]));
    }
  }
  std::vector<std::size_t> curves;
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    const ProfilePoint& p = pts[i];
    const double in = length_in(p);
    const double out = length_out(p);
    const bool reaches = in + out > 0.0 && p.sta + out > from + kJoint_ft && p.sta - in < to - kJoint_ft;
    if (p.kind == ProfKind::other && p.sta > from && p.sta < to) {
      throw LandxmlRefusal(pvi_text(p) + " lies within the range " + range_text(from, to) +
                           ": the cards hold PVI and ParaCurve elements only");
    }
    if (!reaches) {
      if (p.sta > from + kJoint_ft && p.sta < to - kJoint_ft &&
          std::fabs(grade(pts[i - 1], p) - grade(p, pts[i + 1])) > kSameGrade) {
        throw LandxmlRefusal(pvi_text(p) + " lies within the range " + range_text(from, to) +
                             " without a vertical curve: the cards' PVIs 1 and 2 carry vertical curves");
      }
      continue;
    }
    if (p.kind == ProfKind::unsym_para_curve && std::fabs(p.length_in - p.length_out) > kJoint_ft) {
      throw LandxmlRefusal(pvi_text(p) + " (lengthIn " + feet_text(p.length_in) + ", lengthOut " +
                           feet_text(p.length_out) + ") reaches into the range " + range_text(from, to) +
                           ": the cards hold symmetric parabolic vertical curves only");
    }
    if (p.kind == ProfKind::circ_curve) {
      throw LandxmlRefusal(pvi_text(p) + " reaches into the range " + range_text(from, to) +
                           ": the cards hold parabolic vertical curves only");
    }
    curves.push_back(i);
  }
  if (curves.size() > 2) {
    std::string list;
    for (std::size_t i : curves) list += (list.empty() ? "" : ", ") + pvi_text(pts[i]);
    throw LandxmlRefusal(std::to_string(curves.size()) + " vertical curves reach into the range " +
                         range_text(from, to) + " (" + list + "): the cards hold two");
  }
  // PVI Z: the last PVI at or before the range's start, ahead of the first
  // vertical curve; where the profile begins after the range's start, its
  // first grade is carried back.
  const std::size_t limit = curves.empty() ? pts.size() - 1 : curves.front();
  std::optional<std::size_t> z;
  for (std::size_t i = 0; i < limit; ++i) {
    if (pts[i].sta <= from + kJoint_ft) z = i;
  }
  ProfilePoint pvi_z;
  std::size_t after_z = 1;
  if (z) {
    pvi_z = pts[*z];
    after_z = *z + 1;
  } else {
    if (pts[0].sta <= from + kJoint_ft) {
      throw LandxmlRefusal(pvi_text(pts[curves.front()]) + ": its vertical curve reaches back over the range's start " +
                           feet_text(from) + " and over the profile's first PVI");
    }
    pvi_z = pts[0];
    pvi_z.elev = pts[0].elev + grade(pts[0], pts[1]) * (from - pts[0].sta);
    pvi_z.sta = from;
    b.messages.push_back(name + " begins at station " + feet_text(pts[0].sta) +
                         ", after the range's start: its first grade is carried back to " + feet_text(from));
  }
  if (pts.back().sta < to - kJoint_ft) {
    b.messages.push_back(name + " ends at station " + feet_text(pts.back().sta) +
                         ", before the range's end: its last grade is carried on to " + feet_text(to));
  }
  if (after_z >= pts.size()) {
    throw LandxmlRefusal(name + " ends at station " + feet_text(pts.back().sta) + ", before the range " +
                         range_text(from, to) + ": it has no grade there");
  }
  // The grades between PVI Z, the vertical curves' PVIs and the next PVI.
  std::vector<const ProfilePoint*> chain{&pvi_z};
  for (std::size_t i : curves) chain.push_back(&pts[i]);
  chain.push_back(&pts[curves.empty() ? after_z : curves.back() + 1]);
  for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
    const ProfilePoint& p = *chain[k];
    const ProfilePoint& before = *chain[k - 1];
    const double before_end = k == 1 ? before.sta : before.sta + length_out(before);
    if (p.sta - length_in(p) < before_end - kJoint_ft) {
      throw LandxmlRefusal(pvi_text(p) + ": its vertical curve begins at " + feet_text(p.sta - length_in(p)) +
                           ", before " + (k == 1 ? "PVI Z at " : "the end of the vertical curve before it at ") +
                           feet_text(before_end));
    }
  }

  std::string card3 = "3" + b.number("card 3, PVI Z STA.", pvi_z.sta, 10, 4, "ft");
  std::string card4 = "4" + b.number("card 4, EL. PVI Z", pvi_z.elev, 8, 4, "ft");
  card4 += b.number("card 4, % GR. Z-1", 100.0 * grade(*chain[0], *chain[1]), 9, 6, "percent");
  const char* pvi_fields[2] = {"card 3, PVI 1 STA.", "card 3, PVI 2 STA."};
  const char* lvc_fields[2] = {"card 4, LVC 1", "card 4, LVC 2"};
  const char* grade_fields[2] = {"card 4, % GR. 1-2", "card 4, % GR. 2-3"};
  for (std::size_t c = 0; c < 2; ++c) {
    if (c + 2 >= chain.size()) {
      card3 += blank(10);
      card4 += blank(7) + blank(9);
      continue;
    }
    const ProfilePoint& p = *chain[c + 1];
    card3 += b.number(pvi_fields[c], p.sta, 10, 4, "ft");
    card4 += b.number(lvc_fields[c], length_in(p) + length_out(p), 7, 3, "ft");
    card4 += b.number(grade_fields[c], 100.0 * grade(p, *chain[c + 2]), 9, 6, "percent");
  }
  return trim_right(card3) + "\n" + trim_right(card4) + "\n";
}

LandxmlCards convert(std::string_view xml, const LandxmlCardOptions& options) {
  LandxmlCards result;
  std::vector<std::string>& messages = result.messages;
  const LandxmlFile file = read_landxml(xml);
  const LandxmlAlignment& alignment = choose_alignment(file, options.alignment);
  messages.push_back("Alignment \"" + alignment.name + "\"");
  if (file.unit.converted) {
    messages.push_back("lengths in " + file.unit.name +
                       " converted to feet at 0.3048 m to the foot, the stations given with them");
  } else {
    messages.push_back("lengths in " + file.unit.name + ", taken as feet");
  }
  const double to_ft = file.unit.to_ft;
  CardsBuilder b{messages};

  // Card 1: the range and the reference station first, as the program will
  // read them: everything after is worked at the stations punched.
  std::string card1 = "1" + b.number("card 1, BACK STA.", options.from_sta * to_ft, 10, 4, "ft");
  const double from = b.last_read;
  card1 += b.number("card 1, AHEAD STA.", options.to_sta * to_ft, 10, 4, "ft");
  const double to = b.last_read;
  if (!(from < to)) throw LandxmlRefusal("the range " + range_text(from, to) + " is empty");
  const double ref_asked = options.ref_sta ? *options.ref_sta * to_ft : 0.5 * (from + to);
  if (!options.ref_sta) messages.push_back("the reference station is the middle of the range");
  card1 += b.number("card 1, REF. STA.", ref_asked, 10, 4, "ft");
  const double ref = b.last_read;
  if (ref < from || ref > to) {
    throw LandxmlRefusal("the reference station " + feet_text(ref) + " lies outside the range " + range_text(from, to));
  }

  const std::vector<GeomElement> in = elements_in_range(alignment, from, to, messages);
  const std::size_t m = main_element(in, ref, messages);
  const GeomElement& main = in[m];
  const GeomElement* back = m > 0 ? &in[m - 1] : nullptr;
  const GeomElement* ahead = m + 1 < in.size() ? &in[m + 1] : nullptr;
  messages.push_back("main segment: " + stations(main) + (back ? "; back segment: " + stations(*back) : "") +
                     (ahead ? "; ahead segment: " + stations(*ahead) : ""));

  // The reference angle: the direction from the main segment's centre to
  // the reference point, a quarter turn left of the direction of travel.
  const Place at_ref = place_at(main, ref);
  double radial = std::remainder(at_ref.travel + HALFPI, 2.0 * PI);
  if (radial < 0.0) radial += 2.0 * PI;
  std::optional<PunchedAngle> angle = punch_angle(radial / DEG2RAD, 3);
  if (angle->read_back_deg >= 360.0) angle = punch_angle(0.0, 3);
  messages.push_back("card 1, REF. ANGLE: punched " + angle->dms + " for " + printf_text("%.9f", radial / DEG2RAD) +
                     " degrees, rounded by " + amount(angle->rounding_sec) + " seconds");
  card1 += angle->text();
  const double radial_card = DEG2RAD * angle->read_back_deg;

  // The main segment's radius as the program takes it, and on a tangent the
  // pseudo-centre: at the file's origin where that lies on the centre side,
  // so that the cards' X-Y are the file's easting and northing.
  double main_radius = 0.0;
  std::string card2_main;
  if (main.kind == GeomKind::curve) {
    const DegreeOfCurve d = degree_of_curve(b, "card 2, CURVE NO. 2", curve_radius(main));
    card2_main = d.text;
    main_radius = d.read_radius;
  } else {
    card2_main = in.size() == 1 ? blank(8) : " 0 0 0.0";
    const double origin_side = at_ref.point.x * std::cos(radial) + at_ref.point.y * std::sin(radial);
    std::optional<PunchedNumber> d = punch_number(origin_side, 10, 4);
    if (origin_side >= kMinRefDist_ft && d) {
      if (d->read_back == kDefaultRefDist_ft) {
        messages.push_back("card 1, REF. DIST.: left blank (10000 ft), the file's origin lying " +
                           printf_text("%.6f", origin_side) + " ft right of the main tangent");
        main_radius = kDefaultRefDist_ft;
      } else {
        card1 += b.number("card 1, REF. DIST.", origin_side, 10, 4, "ft");
        messages.back() += " (the file's origin lies that far right of the main tangent)";
        main_radius = b.last_read;
      }
    } else {
      messages.push_back("card 1, REF. DIST.: left blank (10000 ft): the file's origin lies " +
                         printf_text("%.4f", origin_side) + " ft right of the main tangent, not 1000 to 99999 ft");
      main_radius = kDefaultRefDist_ft;
    }
  }
  // Plan frame: the cards put the reference point at the main radius from
  // the origin in the reference angle's direction; the file has it at
  // at_ref.point.
  const double shift_e = at_ref.point.x - main_radius * std::cos(radial_card);
  const double shift_n = at_ref.point.y - main_radius * std::sin(radial_card);
  messages.push_back(std::string("plan frame: the cards' X-Y has its origin at the main ") +
                     (main.kind == GeomKind::curve ? "curve's centre" : "tangent's pseudo-centre") +
                     ", X east and Y north; the file's easting = " + plus_shift("X", shift_e) +
                     ", northing = " + plus_shift("Y", shift_n) + " (exact at the reference point)");

  // Card 2.
  std::string card2 = "2";
  if (back) {
    card2 += back->kind == GeomKind::curve ? degree_of_curve(b, "card 2, CURVE NO. 1", curve_radius(*back)).text
                                           : std::string(" 0 0 0.0");
  } else {
    card2 += blank(8);
  }
  if (in.size() == 1) {
    card2 += blank(10) + card2_main + blank(10);
    messages.push_back("card 2, P.C. STA. and P.T. STA.: left blank, the main segment covering the range");
  } else {
    card2 += b.number("card 2, P.C. STA.", back ? main.sta_start : from, 10, 4, "ft");
    const double pc = b.last_read;
    card2 += card2_main;
    card2 += b.number("card 2, P.T. STA.", ahead ? main.sta_end() : to, 10, 4, "ft");
    const double pt = b.last_read;
    if (ref < pc || ref > pt) {
      throw LandxmlRefusal("the reference station " + feet_text(ref) + " lies off the main segment " +
                           range_text(pc, pt) + " as punched");
    }
  }
  if (ahead) {
    card2 += ahead->kind == GeomKind::curve ? degree_of_curve(b, "card 2, CURVE NO. 3", curve_radius(*ahead)).text
                                            : std::string(" 0 0 0.0");
  }

  const std::string cards34 = profile_cards(b, choose_profile(alignment, options.profile), from, to);
  result.cards = trim_right(card1) + "\n" + trim_right(card2) + "\n" + cards34;
  return result;
}

}  // namespace

LandxmlCards alignment_cards_from_landxml(std::string_view xml, const LandxmlCardOptions& options) {
  try {
    return convert(xml, options);
  } catch (const LandxmlRefusal& refusal) {
    LandxmlCards result;
    result.refusal = refusal.what();
    return result;
  }
}

std::vector<std::string> landxml_alignment_names(std::string_view xml) {
  std::vector<std::string> names;
  for (const LandxmlAlignment& a : read_landxml(xml).alignments) names.push_back(a.name);
  return names;
}

}  // namespace deckgeom
