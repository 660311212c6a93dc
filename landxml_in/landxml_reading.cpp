/*
 * Parses LandXML text with pugixml into alignments whose lengths are all in feet. read_landxml
 * settles the unit first, because every later number is scaled by it, then walks each Alignment's
 * geometry, station equations and profiles. Elements are read in file order, since one without its
 * own station starts where the one before it ended. The helpers return nullopt for something
 * absent and throw LandxmlRefusal for something present but unreadable, so a default never hides a
 * bad number.
 */
#include "landxml_in/landxml_reading.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include <pugixml.hpp>

#include "landxml_in/landxml_refusal.hpp"
#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

// Feet in one metre, about 3.28084.
constexpr double kMetre_ft = 1.0 / 0.3048;

// Units of length of LandXML 1.2: Imperial linearUnit and Metric linearUnit.
struct UnitName {
  const char* name;
  double to_ft;
  // Copied to LinearUnit, so that a caller can tell scaled lengths from those taken as written.
  bool converted;
};
// Names are matched exactly, including case.
constexpr UnitName kUnits[] = {
    {"USSurveyFoot", 1.0, false},
    {"IntnlFoot", 1.0, false},
    {"foot", 1.0, false},
    {"feet", 1.0, false},
    {"meter", kMetre_ft, true},
    {"metre", kMetre_ft, true},
    {"millimeter", kMetre_ft / 1000.0, true},
    {"centimeter", kMetre_ft / 100.0, true},
    {"kilometer", kMetre_ft * 1000.0, true},
};

std::optional<double> number(std::string_view text) {
  while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr) text.remove_prefix(1);
  while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) text.remove_suffix(1);
  // std::from_chars takes no leading plus sign, though it does take a minus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12ft" is refused rather than read as 12. The finite test
  // is needed because from_chars also accepts "inf" and "nan". Empty text fails through `ec`.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The whitespace-separated numbers of an element's text ("northing easting
// elevation", "station elevation").
std::vector<double> numbers(const char* text, const std::string& what) {
  std::vector<double> out;
  std::string_view rest = text;
  while (true) {
    const std::size_t from = rest.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos) break;
    rest.remove_prefix(from);
    // The last number has no blank after it; find_first_of then gives npos, which the minimum
    // turns into the remaining length.
    const std::size_t to = std::min(rest.find_first_of(" \t\r\n"), rest.size());
    const std::optional<double> v = number(rest.substr(0, to));
    if (!v) throw LandxmlRefusal(what + ": \"" + std::string(rest.substr(0, to)) + "\" is not a number");
    out.push_back(*v);
    rest.remove_prefix(to);
  }
  // Empty or blank text gives an empty vector, so callers check the size before indexing.
  return out;
}

// nullopt means only that the attribute is absent. One that is present but empty or malformed
// throws, so a caller's value_or covers just the absent case.
std::optional<double> attribute(pugi::xml_node node, const char* name, const std::string& what) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  const std::optional<double> v = number(a.value());
  if (!v) throw LandxmlRefusal(what + ": " + name + "=\"" + a.value() + "\" is not a number");
  return v;
}

// A plan point child ("Start", "End", "Center") as X east, Y north.
std::optional<PlanPoint> point(pugi::xml_node element, const char* child, double to_ft, const std::string& what) {
  const pugi::xml_node p = element.child(child);
  if (!p) return std::nullopt;
  const std::vector<double> v = numbers(p.child_value(), what + " " + child);
  if (v.size() < 2) throw LandxmlRefusal(what + ": its " + child + " holds no northing and easting");
  // The order is swapped here: "100 200" in feet becomes x = 200, y = 100. A third number, the
  // elevation, must be readable but is not kept.
  return PlanPoint{v[1] * to_ft, v[0] * to_ft};
}

std::string describe(pugi::xml_node element, int position) {
  return std::string(element.name()) + " (element " + std::to_string(position) + " of its CoordGeom)";
}

// For points an element cannot do without: turns an absent child into a refusal.
PlanPoint required_point(pugi::xml_node element, const char* child, double to_ft, const std::string& what) {
  const std::optional<PlanPoint> p = point(element, child, to_ft, what);
  if (!p) throw LandxmlRefusal(what + " has no " + child + " coordinates");
  return *p;
}

// Reads one CoordGeom child. `running_sta` is already in feet and serves only when the element has
// no staStart. The length comes from the attribute, or else from the geometry where that
// determines it.
GeomElement read_element(pugi::xml_node node, int position, double to_ft, double running_sta) {
  GeomElement e;
  e.tag = node.name();
  const std::string what = describe(node, position);
  const std::string name = e.tag;
  e.kind = name == "Line"     ? GeomKind::line
           : name == "Curve"  ? GeomKind::curve
           : name == "Spiral" ? GeomKind::spiral
                              : GeomKind::other;
  const std::optional<double> sta = attribute(node, "staStart", what);
  e.sta_start = sta ? *sta * to_ft : running_sta;
  const std::optional<double> length = attribute(node, "length", what);
  if (e.kind == GeomKind::line || e.kind == GeomKind::curve) {
    e.start = required_point(node, "Start", to_ft, what);
    e.end = required_point(node, "End", to_ft, what);
  }
  if (e.kind == GeomKind::curve) {
    e.center = required_point(node, "Center", to_ft, what);
    const std::optional<double> radius = attribute(node, "radius", what);
    // A missing radius is not refused here; the 0 marks it for the caller.
    e.radius = radius ? *radius * to_ft : 0.0;
    const std::string rot = node.attribute("rot").value();
    e.has_rot = rot == "cw" || rot == "ccw";
    // A missing or unknown rot also gives true, so `clockwise` means something only when `has_rot`
    // is set.
    e.clockwise = rot != "ccw";
  }
  if (length) {
    e.length = *length * to_ft;
  } else if (e.kind == GeomKind::line) {
    // A line's length is the distance between its ends, already in feet because the points were
    // scaled.
    e.length = std::hypot(e.end.x - e.start.x, e.end.y - e.start.y);
  } else if (e.kind == GeomKind::curve && e.has_rot) {
    // The arc from start to end about the centre, the way it turns.
    const double a0 = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
    const double a1 = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
    // atan2 jumps at 180 degrees, so the difference can come out negative. Turning
    // counterclockwise from 170 to -170 degrees gives -340, and one full turn added makes it the
    // true 20. The difference never reaches a full turn either way, so one addition is enough.
    double sweep = e.clockwise ? a0 - a1 : a1 - a0;
    if (sweep < 0.0) sweep += 2.0 * PI;
    // The radius is measured from the start point to the centre, so the length does not depend on
    // the radius attribute.
    e.length = std::hypot(e.start.x - e.center.x, e.start.y - e.center.y) * sweep;
  } else {
    // Reached by a spiral or other element without a length, and by a curve that has neither a
    // length nor a usable rot. Guessing would shift every following station that is not given
    // explicitly.
    throw LandxmlRefusal(what + " at station " + feet_text(e.sta_start) +
                         " has no length: the stations of the elements after it are not known");
  }
  return e;
}

ProfilePoint read_profile_point(pugi::xml_node node, double to_ft, const std::string& profile) {
  ProfilePoint p;
  p.tag = node.name();
  const std::string what = p.tag + " of ProfAlign \"" + profile + "\"";
  const std::vector<double> v = numbers(node.child_value(), what);
  // Tested before the tag is looked at, so an element of an unknown kind must hold these two
  // numbers as well.
  if (v.size() < 2) throw LandxmlRefusal(what + " holds no station and elevation");
  p.sta = v[0] * to_ft;
  p.elev = v[1] * to_ft;
  if (p.tag == "PVI") {
    p.kind = ProfKind::pvi;
  } else if (p.tag == "ParaCurve") {
    p.kind = ProfKind::para_curve;
    // A missing curve length becomes 0 and is not refused here.
    p.length = attribute(node, "length", what).value_or(0.0) * to_ft;
  } else if (p.tag == "UnsymParaCurve") {
    p.kind = ProfKind::unsym_para_curve;
    p.length_in = attribute(node, "lengthIn", what).value_or(0.0) * to_ft;
    p.length_out = attribute(node, "lengthOut", what).value_or(0.0) * to_ft;
  } else if (p.tag == "CircCurve") {
    p.kind = ProfKind::circ_curve;
    p.length = attribute(node, "length", what).value_or(0.0) * to_ft;
  }
  // An unrecognised tag keeps ProfKind::other, with its name in `tag`.
  return p;
}

LinearUnit read_unit(pugi::xml_node root) {
  const pugi::xml_node units = root.child("Units");
  if (!units) throw LandxmlRefusal("the file has no Units element: the unit of its lengths is not known");
  for (const pugi::xml_node system : units.children()) {
    const std::string name = system.attribute("linearUnit").value();
    // pugixml gives an empty string for an absent attribute, so children without a linearUnit are
    // passed over. The first one that has it decides.
    if (name.empty()) continue;
    for (const UnitName& u : kUnits) {
      if (name == u.name) return LinearUnit{name, u.to_ft, u.converted};
    }
    throw LandxmlRefusal("Units: linearUnit=\"" + name + "\" is no unit of length the conversion knows");
  }
  throw LandxmlRefusal("Units names no linearUnit: the unit of the file's lengths is not known");
}

}  // namespace

LandxmlFile read_landxml(std::string_view xml) {
  pugi::xml_document doc;
  // The length is passed along, so the view need not end in a null character.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    throw LandxmlRefusal(std::string("the file is not well-formed XML (") + parsed.description() + " at byte " +
                         std::to_string(parsed.offset) + ")");
  }
  const pugi::xml_node root = doc.child("LandXML");
  if (!root) throw LandxmlRefusal("the file has no LandXML root element");
  LandxmlFile file;
  file.unit = read_unit(root);
  const double to_ft = file.unit.to_ft;
  for (const pugi::xml_node group : root.children("Alignments")) {
    for (const pugi::xml_node node : group.children("Alignment")) {
      LandxmlAlignment a;
      a.name = node.attribute("name").value();
      const std::string what = "Alignment \"" + a.name + "\"";
      a.sta_start = attribute(node, "staStart", what).value_or(0.0) * to_ft;
      double running = a.sta_start;
      int position = 0;
      // Without a CoordGeom, pugixml returns a null node with no children and the alignment simply
      // has no elements.
      for (const pugi::xml_node element : node.child("CoordGeom").children()) {
        // Comments and stray text are skipped without advancing `position`, so messages count
        // elements only.
        if (element.type() != pugi::node_element) continue;
        a.elements.push_back(read_element(element, ++position, to_ft, running));
        // An explicit staStart therefore also moves the elements after it.
        running = a.elements.back().sta_end();
      }
      for (const pugi::xml_node eq : node.children("StaEquation")) {
        const std::string eq_what = what + " StaEquation";
        StationEquation s;
        // NaN marks an absent station, since 0 is a valid one, and it survives the scaling.
        s.internal = attribute(eq, "staInternal", eq_what).value_or(NAN) * to_ft;
        // The fallback is already in feet, so it is divided by the factor that the end of the line
        // applies again.
        s.back = attribute(eq, "staBack", eq_what).value_or(s.internal / to_ft) * to_ft;
        s.ahead = attribute(eq, "staAhead", eq_what).value_or(NAN) * to_ft;
        // Must follow the line for `back`, so that either station can stand in for the other. If
        // both are absent, both stay NaN, as does a missing `ahead`.
        if (std::isnan(s.internal)) s.internal = s.back;
        a.equations.push_back(s);
      }
      for (const pugi::xml_node profile : node.children("Profile")) {
        for (const pugi::xml_node grade : profile.children("ProfAlign")) {
          ProfAlignData p;
          p.name = grade.attribute("name").value();
          for (const pugi::xml_node child : grade.children()) {
            if (child.type() != pugi::node_element) continue;
            p.points.push_back(read_profile_point(child, to_ft, p.name));
          }
          a.profiles.push_back(std::move(p));
        }
      }
      file.alignments.push_back(std::move(a));
    }
  }
  return file;
}

}  // namespace deckgeom
