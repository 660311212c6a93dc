// Every span table at once, for the outputs and the driver that read the
// span state whole. The span phase includes the one concept it uses.
#pragma once

#include "tables/bent_crossing.hpp"
#include "tables/long_line.hpp"
#include "tables/prev_point.hpp"
#include "tables/span_header.hpp"
#include "tables/span_state.hpp"
#include "tables/transverse_line.hpp"
