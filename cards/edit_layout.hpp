// The edit notation in which every card layout and report layout is written,
// e.g. `A1 3F10.4 F3.0 F2.0 F4.2 F10.4` for a card or `"0ERROR" I3 " PROB. NO. " A4`
// for a report line. A layout is parsed once into a flat list of edit items
// (repeat counts and parenthesised groups expanded) and then applied by the
// card reader or the report writer.
#pragma once

#include <cstddef>
#include <stdexcept>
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
  int w = 0;         // field width, skip count for nX, column for Tn
  int d = 0;         // decimals of Fw.d
  std::string text;  // literal text
  // Where a field or literal stands in its line, worked out once from the
  // items before it: the 0-based column it is written from, and the line's
  // length once it is written (its rightmost column written so far).
  std::size_t at = 0;
  std::size_t line_length = 0;

  bool is_field() const { return kind == EditKind::a || kind == EditKind::i || kind == EditKind::f; }
};

// A field of a layout as its notation gives it: Aw, Iw or Fw.d.
struct EditField {
  EditKind kind = EditKind::a;
  int w = 0;
  int d = 0;
};

// Field `index` of a layout (counted from 0, repeat counts spelled out), read
// from its notation, at compile time where it is needed there: so that a
// value printed elsewhere as the report prints it takes the report column's
// width from the column itself. Reads layouts without groups; a group, an
// unknown item or too few fields is a programming error (std::logic_error,
// a compile error at compile time).
constexpr EditField layout_field(std::string_view notation, int index) {
  std::size_t pos = 0;
  const auto at_digit = [&] { return pos < notation.size() && notation[pos] >= '0' && notation[pos] <= '9'; };
  const auto number = [&] {
    int n = 0;
    while (at_digit()) n = n * 10 + (notation[pos++] - '0');
    return n;
  };
  while (pos < notation.size()) {
    const char first = notation[pos];
    if (first == ' ' || first == ',') {
      ++pos;
      continue;
    }
    if (first == '"') {  // a literal; "" inside it is one quote
      for (++pos; pos < notation.size(); ++pos) {
        if (notation[pos] != '"') continue;
        if (pos + 1 < notation.size() && notation[pos + 1] == '"') {
          ++pos;
          continue;
        }
        break;
      }
      ++pos;
      continue;
    }
    const int count = at_digit() ? number() : 1;
    if (pos >= notation.size()) throw std::logic_error("layout_field: edit item expected");
    const char c = notation[pos++];
    EditField field;
    if (c == 'A' || c == 'a') {
      field = EditField{EditKind::a, number(), 0};
    } else if (c == 'I' || c == 'i') {
      field = EditField{EditKind::i, number(), 0};
    } else if (c == 'F' || c == 'f') {
      const int w = number();
      if (pos >= notation.size() || notation[pos] != '.') throw std::logic_error("layout_field: . expected");
      ++pos;
      field = EditField{EditKind::f, w, number()};
    } else if (c == 'T' || c == 't') {
      number();
      continue;
    } else if (c == 'X' || c == 'x' || c == '/' || c == '$') {
      continue;
    } else {
      throw std::logic_error("layout_field: groups and unknown items are not read");
    }
    if (index < count) return field;
    index -= count;
  }
  throw std::logic_error("layout_field: the layout has fewer fields");
}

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
