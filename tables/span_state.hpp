// The span tables of a problem: the longitudinal lines, the transverse lines
// (the span's two bents and its T-lines), the span header and the bents'
// crossings with the survey line, with the points last measured on each
// transverse line. Entries are numbered from 1 as on the cards; entry()
// guards every computed number.
#pragma once

#include <array>

#include "alignment/table_entry.hpp"
#include "problem/bent.hpp"
#include "tables/bent_crossing.hpp"
#include "tables/long_line.hpp"
#include "tables/prev_point.hpp"
#include "tables/span_header.hpp"
#include "tables/transverse_line.hpp"

namespace deckgeom {

// Everything the span phase keeps for one problem.
struct SpanState {
  std::array<LongLine, kMaxLines> lines{};
  int num_lines = 0;
  int side_segs = 0;              // 1: the alignment is its main segment alone; 2: it has a back or ahead segment
  int span_ordinal = 1;           // 1 during the problem's first span or coordinate request, then 2
  bool ahead_bent_built = false;  // entry 22 holds an ahead bent of this problem (a SAME bent takes it over)
  SpanHeader header;
  std::array<TLine, kAheadBentEntry> tlines{};
  std::array<BentCrossing, 2> bents{};  // back, ahead
  // Per transverse line (1..22), the point last measured on it by the span
  // output report. Never cleared: it carries over lines, spans and problems,
  // so a line whose predecessor was left out is measured to an earlier point.
  std::array<PrevPoint, kAheadBentEntry> prev_points{};

  LongLine& line(int n) { return entry(lines, n); }
  const LongLine& line(int n) const { return entry(lines, n); }
  TLine& tline(int t) { return entry(tlines, t); }
  const TLine& tline(int t) const { return entry(tlines, t); }
  BentCrossing& bent(Bent b) { return bents[b == Bent::back ? 0 : 1]; }
  const BentCrossing& bent(Bent b) const { return bents[b == Bent::back ? 0 : 1]; }
  PrevPoint& prev_point(int t) { return entry(prev_points, t); }
};

}  // namespace deckgeom
