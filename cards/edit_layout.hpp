// The edit notation in which every card layout and report layout is written,
// e.g. `A1 3F10.4 F3.0 F2.0 F4.2 F10.4` for a card or `"0ERROR" I3 " PROB. NO. " A4`
// for a report line. A layout is parsed once into a flat list of edit items
// (repeat counts and parenthesised groups expanded) and then applied by the
// card reader or the report writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace deckgeom {

enum class EditKind {
  literal,  // "text": the characters as they stand (reports only)
  a,        // Aw: a word
  i,        // Iw: an integer
  f,        // Fw.d: a real, d decimals
  x,        // nX: skip n columns
  t,        // Tn: move to column n
  slash,    // /: end the current line
  dollar,   // $: end the layout without ending the line (console prompts)
};

struct EditItem {
  EditKind kind;
  int w = 0;  // field width, skip count for nX, column for Tn
  int d = 0;  // decimals of Fw.d
  std::string text;  // literal text
  // Where a field or literal stands in its line, worked out once from the
  // items before it: the 0-based column it is written from, and the line's
  // length once it is written (its rightmost column written so far).
  std::size_t at = 0;
  std::size_t line_length = 0;

  bool is_field() const { return kind == EditKind::a || kind == EditKind::i || kind == EditKind::f; }
};

class EditLayout {
 public:
  // Parses a layout; a malformed layout is a programming error (std::logic_error).
  explicit EditLayout(std::string_view notation);

  const std::vector<EditItem>& items() const { return items_; }
  int field_count() const { return field_count_; }
  // The length of the longest line the layout writes.
  std::size_t widest_line() const { return widest_line_; }

 private:
  std::vector<EditItem> items_;
  int field_count_ = 0;
  std::size_t widest_line_ = 0;
};

}  // namespace deckgeom
