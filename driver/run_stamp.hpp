// The date and time shown in every page header of a run, read once at its start.
#pragma once

#include <ctime>
#include <string>

#include "driver/platform.hpp"

namespace deckgeom {

struct RunStamp {
  std::string date;  // 9 characters, e.g. 14-DEC-26
  std::string time;  // 8 characters, e.g. 13:05:09
};

RunStamp make_run_stamp(const std::tm& local);

// The moment a run is stamped with, everywhere it shows (the report's page
// headers, the page, the XML): the local time now, or the fixed moment a
// reproducible build asks for (SOURCE_DATE_EPOCH, in UTC), so that two runs
// of one deck then give the same files byte for byte.
std::tm run_moment(Clock& clock);

}  // namespace deckgeom
