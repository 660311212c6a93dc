/*
 * Gathers the lines that apply_layout hands to its callback, copying each text so that it outlives
 * the working string `line`.
 */
#include "text/layout_lines.hpp"

#include "text/apply_layout.hpp"

namespace deckgeom {

std::vector<LayoutLine> build_lines(const EditLayout& layout, std::span<const ReportValue> values) {
  std::vector<LayoutLine> lines;
  std::string line;
  apply_layout(layout, values, line, [&](std::string_view text, bool open) {
    lines.push_back(LayoutLine{std::string(text), open});
  });
  return lines;
}
}  // namespace deckgeom
