// The date and time shown in every page header of a run, read once at its start.
#pragma once

#include <ctime>
#include <string>

namespace deckgeom {

struct RunStamp {
  std::string date;  // 9 characters, e.g. 14-DEC-26
  std::string time;  // 8 characters, e.g. 13:05:09
};

RunStamp make_run_stamp(const std::tm& local);

}  // namespace deckgeom
