// The edit notation in which every card layout and report layout is written,
// e.g. `A1 3F10.4 F3.0 F2.0 F4.2 F10.4` for a card or `"0ERROR" I3 " PROB. NO. " A4`
// for a report line. A layout is parsed once into a flat list of edit items
// (repeat counts and parenthesised groups expanded) and then applied by the
// card reader or the report writer.
#pragma once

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

  bool is_field() const { return kind == EditKind::a || kind == EditKind::i || kind == EditKind::f; }
};

class EditLayout {
 public:
  // Parses a layout; a malformed layout is a programming error (std::logic_error).
  explicit EditLayout(std::string_view notation);

  const std::vector<EditItem>& items() const { return items_; }
  int field_count() const { return field_count_; }

 private:
  std::vector<EditItem> items_;
  int field_count_ = 0;
};

}  // namespace deckgeom
