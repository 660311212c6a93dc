// A road designer's LandXML 1.2 file as the alignment cards need it: each
// Alignment's horizontal elements (CoordGeom: Line, Curve, Spiral and any
// other element by its name) in order with their stations, its station
// equations, and its profiles (ProfAlign: PVI, ParaCurve, UnsymParaCurve,
// CircCurve). Lengths, coordinates, stations and elevations are converted
// to feet from the file's Units; plan points are held X east, Y north (the
// file writes them northing first). Nothing is checked here beyond what
// reading needs: the fitting to the cards judges the elements.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plan/plan_point.hpp"

namespace deckgeom {

enum class GeomKind { line, curve, spiral, other };

// One element of an alignment's CoordGeom.
struct GeomElement {
  GeomKind kind = GeomKind::other;
  std::string tag;         // the element's name in the file
  double sta_start = 0.0;  // ft
  double length = 0.0;     // ft, along the element
  PlanPoint start;         // line, curve: first point
  PlanPoint end;           // line, curve: last point
  PlanPoint center;        // curve
  double radius = 0.0;     // curve: the radius attribute, or 0 when none is given
  bool has_rot = false;    // curve: a rot attribute was given
  bool clockwise = true;   // curve: rot="cw"
  double sta_end() const { return sta_start + length; }
};

enum class ProfKind { pvi, para_curve, unsym_para_curve, circ_curve, other };

// One point of a ProfAlign, in the file's order: a PVI and its vertical
// curve, if any.
struct ProfilePoint {
  ProfKind kind = ProfKind::other;
  std::string tag;
  double sta = 0.0;         // ft
  double elev = 0.0;        // ft
  double length = 0.0;      // ParaCurve, CircCurve: curve length, ft
  double length_in = 0.0;   // UnsymParaCurve, ft
  double length_out = 0.0;  // UnsymParaCurve, ft
};

struct ProfAlignData {
  std::string name;
  std::vector<ProfilePoint> points;
};

// A StaEquation: at the running (internal) station, the station back
// changes to the station ahead.
struct StationEquation {
  double internal = 0.0;  // ft
  double back = 0.0;      // ft
  double ahead = 0.0;     // ft
};

struct LandxmlAlignment {
  std::string name;
  double sta_start = 0.0;  // ft
  std::vector<GeomElement> elements;
  std::vector<StationEquation> equations;
  std::vector<ProfAlignData> profiles;
};

// The file's linear unit and the factor to feet. Feet and US survey feet
// are taken as they stand (factor 1, not converted); metric lengths are
// converted at 0.3048 m to the foot.
struct LinearUnit {
  std::string name;  // as the file names it
  double to_ft = 1.0;
  bool converted = false;
};

struct LandxmlFile {
  LinearUnit unit;
  std::vector<LandxmlAlignment> alignments;
};

// Reads the file's text. Throws LandxmlRefusal when it is not XML, has no
// LandXML root or Units, names a unit of length it does not know, or holds
// a number that cannot be read where one is needed.
LandxmlFile read_landxml(std::string_view xml);

}  // namespace deckgeom
