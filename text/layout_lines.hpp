// The lines a report layout in the edit notation builds from values, each
// with its carriage-control character in column 1.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cards/edit_layout.hpp"
#include "text/report_value.hpp"

namespace deckgeom {

// One line built by a layout, carriage-control character included.
struct LayoutLine {
  std::string text;   // columns 1..length; empty for an empty line
  bool open = false;  // ended by `$`: no line end follows (console prompts)
};

// Applies a layout to values. A field item with no value left stops the layout.
std::vector<LayoutLine> build_lines(const EditLayout& layout, std::span<const ReportValue> values);

}  // namespace deckgeom
