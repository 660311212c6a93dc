/*
 * Appends HTML to a single string, first the survey line and then the profile, each as a paragraph
 * followed by a table; the model is only read. Numbers go through one formatter, on which the
 * station and grade texts build, so dashes and signs come out alike. The survey table is dropped
 * when there are no pieces, and the whole profile when its piece count is outside 1 to 5.
 */
#include "outputs/html_alignment.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "alignment/table_entry.hpp"
#include "plan/angle_constants.hpp"
#include "outputs/plan_path.hpp"
#include "outputs/svg_writer.hpp"

namespace deckgeom {
namespace {

// A number to `decimals` places; a value that is no number as a dash, and
// no minus sign on a value that rounds to zero.
std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "&#8212;";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  // The sign goes only when no digit but 0 follows it: at 4 places -0.00001 prints as "-0.0000"
  // and becomes "0.0000".
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string station(double station_ft) { return fixed(station_ft, 4); }

// A grade, ft/ft, in percent with its sign: "+1.800000 %".
std::string grade(double slope) {
  const std::string text = fixed(slope * 100.0, 6);
  // The dash for a value that is no number starts with "&" and gets no plus; a level grade reads
  // "+0.000000".
  return (text[0] == '-' || text[0] == '&' ? text : "+" + text) + "&#160;%";
}

const char* turning(const SurveyPiece& piece) { return piece.counterclockwise ? "left" : "right"; }

// Takes finished HTML and does not escape it, so entities such as the degree sign pass through.
void cell(std::string& out, const std::string& html, bool number = true) {
  out += number ? "<td class=\"n\">" : "<td>";
  out += html;
  out += "</td>";
}

void survey_line(std::string& out, const AlignmentModel& model) {
  const double back = model.location.back_sta;
  const double ahead = model.location.ahead_sta;
  std::vector<SurveyPiece> pieces;
  // With equal, reversed or NaN stations the list stays empty, and only the paragraph is written.
  if (back < ahead) pieces = survey_pieces(model, {back, ahead});
  out += "<p>The survey line runs from station " + station(back) + " to " + station(ahead) + ".";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const SurveyPiece& p = pieces[i];
    out += i == 0 ? " It starts on " : " Then ";
    if (p.circular) {
      out += "a circular curve turning " + std::string(turning(p)) + ", radius " + fixed(p.radius_ft, 4) + " ft,";
    } else {
      out += "a tangent";
    }
    out += " from " + station(p.from_sta_ft) + " to " + station(p.to_sta_ft) + ".";
  }
  if (model.segment(kBackSeg).present) out += " P.C. at " + station(model.horizontal.pc_sta) + ".";
  if (model.segment(kAheadSeg).present) out += " P.T. at " + station(model.horizontal.pt_sta) + ".";
  out += " The reference point is station " + station(model.location.ref_sta) + ".</p>\n";
  if (pieces.empty()) return;

  out +=
      "<table class=\"al\"><caption>Survey line</caption><thead><tr><th>Piece</th><th>From station</th>"
      "<th>To station</th><th>Length, ft</th><th>Radius, ft</th><th>Degree of curve</th><th>Turning</th>"
      "</tr></thead><tbody>\n";
  for (const SurveyPiece& p : pieces) {
    out += "<tr>";
    cell(out, p.circular ? "curve" : "tangent", false);
    cell(out, station(p.from_sta_ft));
    cell(out, station(p.to_sta_ft));
    cell(out, fixed(p.to_sta_ft - p.from_sta_ft, 4));
    // Tangents leave this cell and the two after it empty. A 1000 ft radius gives 0.1 radian, so
    // 5.729578 degrees.
    cell(out, p.circular ? fixed(p.radius_ft, 4) : "");
    // The degree of a 100 ft arc: 100/R radians.
    cell(out, p.circular && p.radius_ft > 0.0 ? fixed(100.0 / p.radius_ft / DEG2RAD, 6) + "&#176;" : "");
    cell(out, p.circular ? turning(p) : "", false);
    out += "</tr>\n";
  }
  out += "</tbody></table>\n";
}

void profile(std::string& out, const AlignmentModel& model) {
  const Profile& p = model.profile;
  if (p.profile_pieces < 1 || p.profile_pieces > 5) return;
  out += "<p>The profile grade line starts at elevation " + fixed(entry(p.profile_elev, 1), 4) + " at station " +
         station(entry(p.profile_sta, 1)) + " on a grade of " + grade(entry(p.profile_grade, 1)) + ".";
  // Even pieces are the vertical curves, told here only when another piece follows: 5 pieces give
  // curves 1 and 2 at pieces 2 and 4, 1 piece gives none.
  for (int curve = 1; 2 * curve < p.profile_pieces; ++curve) {
    const int piece = 2 * curve;
    const double length = entry(p.vc_length, curve);
    const double half = 0.5 * length;
    // Curvature here is the coefficient of x squared, so slope changes by twice it per foot: 0.02
    // with -0.00005 over 400 ft ends at -0.02.
    const double grade_out = entry(p.profile_grade, piece) + 2.0 * entry(p.profile_curv, piece) * length;
    // A parabola's end tangents meet halfway along it, so the PVI elevation follows the incoming
    // grade for half the length and lies off the curve.
    out += std::string(" A ") + (entry(p.profile_curv, piece) < 0.0 ? "crest" : "sag") + " vertical curve " +
           fixed(length, 3) + " ft long at PVI " + station(entry(p.profile_sta, piece) + half) + " (elevation " +
           fixed(entry(p.profile_elev, piece) + entry(p.profile_grade, piece) * half, 4) + ") turns it to " +
           grade(grade_out) + ".";
  }
  out += "</p>\n";
  out +=
      "<table class=\"al\"><caption>Profile grade line</caption><thead><tr><th>Piece</th><th>From station</th>"
      "<th>To station</th><th>Elevation at start</th><th>Grade in</th><th>Grade out</th></tr></thead><tbody>\n";
  for (int i = 1; i <= p.profile_pieces; ++i) {
    const double from = entry(p.profile_sta, i);
    // A piece ends where the next starts, so the stations need one entry more than there are
    // pieces.
    const double to = entry(p.profile_sta, i + 1);
    const double grade_out = entry(p.profile_grade, i) + 2.0 * entry(p.profile_curv, i) * (to - from);
    out += "<tr>";
    cell(out, i % 2 == 0 ? "vertical curve" : "grade", false);
    cell(out, station(from));
    cell(out, station(to));
    cell(out, fixed(entry(p.profile_elev, i), 4));
    cell(out, grade(entry(p.profile_grade, i)));
    cell(out, grade(grade_out));
    out += "</tr>\n";
  }
  out += "</tbody></table>\n";
}

}  // namespace

std::string alignment_html(const AlignmentModel& model) {
  std::string out;
  survey_line(out, model);
  profile(out, model);
  return out;
}

}  // namespace deckgeom
