#include "outputs/landxml_alignment.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "alignment/table_entry.hpp"
#include "plan/angle_constants.hpp"
#include "alignment/deck_elevation.hpp"
#include "outputs/landxml_output.hpp"
#include "outputs/plan_path.hpp"
#include "outputs/printed_values.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {
namespace {

// Decimals of the alignment's numbers: a ten-thousandth of a foot is kept
// with room to spare when a reader recomputes one element from another.
constexpr int kDecimals = 6;
// A curve turning through this much or more has no PI a reader could use
// (its tangents meet far away or not at all), so none is written.
constexpr double kMaxPiDelta_rad = PI * 179.0 / 180.0;

std::string number(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", kDecimals, value);
  std::string text = buf;
  if (text == "-0.000000") text = "0.000000";
  return text;
}

// A plan point as LandXML writes it: northing, then easting.
std::string north_east(PlanPoint p) { return number(p.y) + " " + number(p.x); }

void add_point(pugi::xml_node element, const char* name, PlanPoint p) {
  element.append_child(name).text().set(north_east(p).c_str());
}

void add_line(pugi::xml_node coord_geom, const SurveyPiece& piece) {
  pugi::xml_node line = coord_geom.append_child("Line");
  line.append_attribute("staStart") = number(piece.from_sta_ft).c_str();
  line.append_attribute("length") = number(piece.to_sta_ft - piece.from_sta_ft).c_str();
  add_point(line, "Start", piece.from);
  add_point(line, "End", piece.to);
}

void add_curve(pugi::xml_node coord_geom, const SurveyPiece& piece) {
  const double length = piece.to_sta_ft - piece.from_sta_ft;
  const double delta = length / piece.radius_ft;  // rad
  pugi::xml_node curve = coord_geom.append_child("Curve");
  curve.append_attribute("rot") = piece.counterclockwise ? "ccw" : "cw";
  curve.append_attribute("crvType") = "arc";
  curve.append_attribute("staStart") = number(piece.from_sta_ft).c_str();
  curve.append_attribute("length") = number(length).c_str();
  curve.append_attribute("radius") = number(piece.radius_ft).c_str();
  curve.append_attribute("delta") = number(delta * 180.0 / PI).c_str();
  add_point(curve, "Start", piece.from);
  add_point(curve, "Center", piece.center);
  add_point(curve, "End", piece.to);
  if (delta < kMaxPiDelta_rad) {
    // The tangents at the two ends meet at the PI, a tangent length
    // R·tan(Δ/2) from each end, ahead of the start along its direction.
    const double tangent = piece.radius_ft * std::tan(0.5 * delta);
    const double rx = (piece.from.x - piece.center.x) / piece.radius_ft;
    const double ry = (piece.from.y - piece.center.y) / piece.radius_ft;
    // Direction of travel at the start: the radial turned a quarter turn
    // the way the curve runs.
    const double tx = piece.counterclockwise ? -ry : ry;
    const double ty = piece.counterclockwise ? rx : -rx;
    add_point(curve, "PI", {piece.from.x + tangent * tx, piece.from.y + tangent * ty});
  }
}

void add_station_elevation(pugi::xml_node node, double station_ft, double elevation_ft) {
  node.text().set((number(station_ft) + " " + number(elevation_ft)).c_str());
}

void add_profile(pugi::xml_node alignment, const AlignmentModel& model, const std::string& name) {
  const Profile& p = model.profile;
  pugi::xml_node profile = alignment.append_child("Profile");
  profile.append_attribute("name") = name.c_str();
  pugi::xml_node grade = profile.append_child("ProfAlign");
  grade.append_attribute("name") = (name + " profile grade").c_str();
  add_station_elevation(grade.append_child("PVI"), entry(p.profile_sta, 1), entry(p.profile_elev, 1));
  // Pieces 2 and 4 are the vertical curves, each centred on its PVI; the
  // PVI lies on the incoming grade half the curve's length on.
  for (int curve = 1; 2 * curve < p.profile_pieces; ++curve) {
    const int piece = 2 * curve;
    const double half = 0.5 * entry(p.vc_length, curve);
    pugi::xml_node para = grade.append_child("ParaCurve");
    para.append_attribute("length") = number(entry(p.vc_length, curve)).c_str();
    add_station_elevation(para, entry(p.profile_sta, piece) + half,
                          entry(p.profile_elev, piece) + entry(p.profile_grade, piece) * half);
  }
  const double end_sta = model.location.ahead_sta;
  // A profile that begins beyond the alignment's end has no elevation there:
  // it ends with its last element, every element kept.
  if (const std::optional<double> end_elev = try_profile_grade_elevation(p, end_sta)) {
    add_station_elevation(grade.append_child("PVI"), end_sta, *end_elev);
  }
}

}  // namespace

void append_alignment(pugi::xml_node parent, const AlignmentModel& model, const TitleState& title,
                      const std::string& name) {
  const std::string title_text = title.title_text();
  const std::string full_name = title_text.empty() ? name : name + " " + xml_safe_text(title_text);

  pugi::xml_node alignments = parent.append_child("Alignments");
  alignments.append_attribute("name") = name.c_str();
  pugi::xml_node alignment = alignments.append_child("Alignment");
  const double back = model.location.back_sta;
  const double ahead = model.location.ahead_sta;
  alignment.append_attribute("name") = full_name.c_str();
  alignment.append_attribute("staStart") = number(back).c_str();
  alignment.append_attribute("length") = number(ahead - back).c_str();
  pugi::xml_node coord_geom = alignment.append_child("CoordGeom");
  for (const SurveyPiece& piece : survey_pieces(model, {back, ahead})) {
    if (piece.circular) {
      add_curve(coord_geom, piece);
    } else {
      add_line(coord_geom, piece);
    }
  }
  add_profile(alignment, model, name);
}

}  // namespace deckgeom
