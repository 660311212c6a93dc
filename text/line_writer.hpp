// What a writer does with the lines it is given, on whichever thread writes
// them: builds a layout's lines from values and writes them, or writes one
// line already built, carriage-control character included.
#pragma once

#include <span>
#include <string_view>

#include "cards/edit_layout.hpp"
#include "text/report_value.hpp"

namespace deckgeom {

class LineWriter {
 public:
  virtual void build_and_put(const EditLayout& layout, std::span<const ReportValue> values) = 0;
  virtual void put_line(std::string_view line) = 0;

 protected:
  ~LineWriter() = default;
};

}  // namespace deckgeom
