// One computed row of a run, as every output sees it: a longitudinal line's
// point on a bent or on a T-line of a span, or a plan point of a coordinate
// request. The span phase computes them one at a time; the span output and
// coordinate output reports print their rows from these records, and the
// point files, the XML and the drawings read the very same records, so no
// output can disagree with the report.
#pragma once

#include <string>

#include "text/print_forms.hpp"
#include "cards/word.hpp"
#include "problem/bent.hpp"

namespace deckgeom {

enum class RowKind { bent, tline, coordinate_point };

struct ResultRecord {
  Word problem_no;  // columns 5-8 of the title card
  Word span_id;     // the span header's identifier ("01")
  RowKind kind = RowKind::tline;
  // The transverse line: for a bent the bent's number word (printed after
  // "B") and which of the span's bents it is; for a T-line its number; for a
  // coordinate point the point number.
  Word bent_no;
  Bent bent_side = Bent::back;  // bent rows: which of the span's two bents
  int tline_no = 0;
  int point_no = 0;
  int line_no = 0;  // the longitudinal line; 0 for a coordinate point
  Word line_type;   // CRD, ARC, ...; blank for a coordinate point
  double station_ft = 0.0;
  double elevation_ft = 0.0;
  char elev_flag = ' ';       // not blank: the point lies outside the lane data
  double offset_ft = 0.0;     // DT TO ML
  double dist_back_ft = 0.0;  // DT TO BT; 0 for a coordinate point
  double dist_prev_ft = 0.0;  // DT TO PP; 0 for a coordinate point
  AngleForm angle;            // the printed form of the crossing angle; zero for a coordinate point
  // Whether DT TO PP and ANGLE were measured for this row. The report prints
  // a value that was not measured as zero: DT TO PP of line 1, of a line
  // whose line before is left out on this transverse line, and of every row
  // of a CONS T-line (whose points are walked along each line, not found on
  // one line across the deck), and ANGLE of every CONS T-line row.
  bool dist_prev_measured = true;
  bool angle_measured = true;
  double x_ft = 0.0;
  double y_ft = 0.0;
  std::string remarks;  // the transverse line's (or point card's) remarks, as printed
  std::string type;     // bent type or T-line code as printed; the point's label
};

// The crossing angle as printed (degrees, minutes, seconds to a tenth), in
// signed decimal degrees; NaN when the printed form holds asterisks.
double printed_angle_degrees(const AngleForm& angle);

}  // namespace deckgeom
