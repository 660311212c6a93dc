// Applying a report layout in the edit notation to values, one line at a
// time, into a line buffer that is reused: the work both the lines of a
// layout (build_lines) and the report writer do for every line they build.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cards/edit_layout.hpp"
#include "cards/word.hpp"
#include "text/field_edit.hpp"
#include "text/report_value.hpp"

namespace deckgeom {

// Writes the field `item` (Aw, Iw or Fw.d) of `v` to out.
inline void put_field(char* out, const EditItem& item, const ReportValue& v) {
  const std::size_t w = static_cast<std::size_t>(item.w);
  switch (item.kind) {
    case EditKind::a: {
      // A word fills the field from the left when the field is narrower,
      // and stands at its right end when it is wider.
      Word word;
      if (const Word* p = std::get_if<Word>(&v)) word = *p;
      if (w <= 4) {
        std::memcpy(out, word.chars.data(), w);
      } else {
        std::memset(out, ' ', w - 4);
        std::memcpy(out + (w - 4), word.chars.data(), 4);
      }
      return;
    }
    case EditKind::i:
      if (const auto* n = std::get_if<std::int64_t>(&v))
        edit_integer_into(out, *n, item.w);
      else if (const auto* r = std::get_if<double>(&v)) {
        const ReportValue t = truncated_integer(*r);
        if (const auto* tn = std::get_if<std::int64_t>(&t))
          edit_integer_into(out, *tn, item.w);
        else
          std::memset(out, '*', w);
      } else
        std::memset(out, '*', w);
      return;
    case EditKind::f:
      if (const auto* r = std::get_if<double>(&v))
        edit_real_into(out, *r, item.w, item.d);
      else if (const auto* n = std::get_if<std::int64_t>(&v))
        edit_real_into(out, static_cast<double>(*n), item.w, item.d);
      else
        std::memset(out, '*', w);
      return;
    default:
      return;
  }
}

// Applies a layout to values, one line at a time: emit(text, open) receives
// each line, carriage-control character included, in a buffer reused for the
// next line.
template <class Emit>
void apply_layout(const EditLayout& layout, std::span<const ReportValue> values, std::string& line, Emit emit) {
  // `line` is kept all blanks between lines, so skipped columns need no work;
  // it has room for the layout's widest line, and every item knows its
  // column and the line's length after it.
  constexpr std::size_t usual_width = 256;
  const std::size_t room = std::max(usual_width, layout.widest_line());
  if (line.size() < room) line.resize(room, ' ');
  std::size_t length = 0;  // rightmost written column
  std::size_t next_value = 0;

  auto end_line = [&](bool open) {
    // Blanked again even when emit throws (a failed report write), so that
    // no stale column can reach a later line.
    struct Reblank {
      std::string& line;
      std::size_t& length;
      ~Reblank() {
        std::memset(line.data(), ' ', length);
        length = 0;
      }
    } reblank{line, length};
    emit(std::string_view(line.data(), length), open);
  };

  for (const EditItem& item : layout.items()) {
    char* const out = line.data() + item.at;
    if (item.is_field()) {
      if (next_value >= values.size()) break;  // no value left: the layout stops here
      put_field(out, item, values[next_value++]);
      length = item.line_length;
      continue;
    }
    switch (item.kind) {
      case EditKind::literal:
        std::memcpy(out, item.text.data(), item.text.size());
        length = item.line_length;
        break;
      case EditKind::slash:
        end_line(false);
        break;
      case EditKind::dollar:
        end_line(true);
        return;
      default:
        break;  // T and X: their columns are in the items after them
    }
  }
  end_line(false);
}

}  // namespace deckgeom
