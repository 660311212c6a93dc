// Test helpers for the longitudinal line cards: a line card punched field by
// field, a runner that feeds a set of cards to the span phase entry and the
// line reader, and the alignments the line tests are laid out on.
#pragma once

#include <string>
#include <vector>

#include "alignment/alignment_test_support.hpp"
#include "alignment/plan_alignment_test_support.hpp"
#include "geometry/span_point.hpp"
#include "span/long_lines.hpp"

namespace deckgeom::testing {

// Card "7": NO. (columns 2-3), TYPE (4-6), REF. (7-8), DR / X1 (9-18),
// STA./ Y1 (19-28), TR / R / X2 (29-38), Y2 (39-48).
inline Card line_card(int no, const std::string& type, const std::string& ref = "", const std::string& dr = "",
                      const std::string& sta = "", const std::string& tr = "", const std::string& y2 = "") {
  std::string number = std::to_string(no);
  if (number.size() < 2) number = " " + number;
  return Card("7").at(2, number).at(4, type).at(7, ref).at(9, dr).at(19, sta).at(29, tr).at(39, y2);
}

struct LinesRun {
  StepResult step;
  SpanState span;
};

// Enters the span phase on `model` and reads one set of lines from `cards`.
inline LinesRun run_lines(AlignmentModel model, const std::vector<Card>& cards) {
  LinesRun run;
  run.step = run_step(deck(cards), model, [&](ProblemContext& p, AlignmentModel& m) {
    SpanContext ctx{m, run.span};
    start_span_phase(ctx);
    read_lines(p, ctx);
  });
  return run;
}

// The text of the last report line (after its line feed, before its CR).
inline std::string last_line(const std::string& bytes) {
  std::string text = bytes;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const std::size_t lf = text.find_last_of("\n\f");
  return lf == std::string::npos ? text : text.substr(lf + 1);
}

// Stations 1000 to 2000, reference point at 1500 with its radial at
// ref_angle_deg. One tangent alone: travel toward ref_angle_deg − 90.
inline AlignmentModel tangent_alone(double ref_angle_deg) { return test_alignments::single_tangent(ref_angle_deg); }

// One curve of one degree alone (radius 100 / DEG2RAD, centre at the
// origin), radial 90 degrees at the reference point, so 89 degrees at 1600.
inline AlignmentModel curve_alone() {
  return test_alignments::plan_alignment({.back_sta = 1000.0,
                                          .pc_sta = 1000.0,
                                          .ref_sta = 1500.0,
                                          .pt_sta = 2000.0,
                                          .ahead_sta = 2000.0,
                                          .main_deg = 1.0,
                                          .ref_angle_deg = 90.0});
}

// The same curve with a back segment from 500 to its P.C. at 1000 (a
// tangent, or a curve of back_deg degrees).
inline AlignmentModel curve_with_back(double back_deg) {
  return test_alignments::plan_alignment({.back_sta = 500.0,
                                          .pc_sta = 1000.0,
                                          .ref_sta = 1500.0,
                                          .pt_sta = 2000.0,
                                          .ahead_sta = 2000.0,
                                          .back_deg = back_deg,
                                          .main_deg = 1.0,
                                          .ref_angle_deg = 90.0});
}

}  // namespace deckgeom::testing
