// Computed points far beyond the deck's own lines. A girder or edge line is
// given at some offset from the survey line; a point of it printed a
// thousand feet farther out than any line of its set is placed is not on the
// bridge: most often the far crossing of a circle, across its centre.
#pragma once

#include <map>
#include <vector>

#include "cards/card_trace.hpp"
#include "check/finding.hpp"
#include "problem/result_record.hpp"

namespace deckgeom {

class FarPoints {
 public:
  // Every card, in deck order, before the rows it leads to.
  void card_read(const CardTrace& card);
  // Every computed row.
  void row(const ResultRecord& rec);

  std::vector<Finding> findings;

 private:
  struct Line {
    bool by_coordinates = false;  // a COR line, or one placed from one
    double reach_ft = 0.0;        // how far from the survey line its card places it
  };
  std::map<int, Line> lines_;        // the current set, by line number
  std::map<int, long> tline_cards_;  // the current span's T-line cards, by number
  long bent_cards_[2] = {0, 0};      // the current span's back and ahead bent cards
  double reach_ft_ = 0.0;            // the farthest any line of the set is placed
  bool new_set_ = true;
};

}  // namespace deckgeom
