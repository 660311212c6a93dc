/*
 * Turns a layout notation such as "A1 I3 F10.4" into a flat list of edit items and works out where
 * each field or literal starts, counting columns from 0. The parser walks the text once with a
 * single position, calling itself for groups and copying repeated items out, so no group or repeat
 * count is left in the list. The constructor then passes over that list to set the columns, the
 * field count and the widest line. Malformed notation throws std::logic_error.
 */
#include "cards/edit_layout.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace deckgeom {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::vector<EditItem> parse_all() {
    std::vector<EditItem> out = parse_list();
    skip_separators();
    // A list also stops at a closing parenthesis, so an unmatched one at the top level is caught
    // here.
    if (pos_ != s_.size()) fail("unexpected character");
    return out;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;

  [[noreturn]] void fail(const char* what) const {
    throw std::logic_error(std::string("edit layout: ") + what + " at " + std::to_string(pos_) + " in `" +
                           std::string(s_) + "`");
  }

  void skip_separators() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == ',')) ++pos_;
  }

  bool at_digit() const { return pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])); }

  int number() {
    if (!at_digit()) fail("number expected");
    int n = 0;
    while (at_digit()) {
      n = n * 10 + (s_[pos_++] - '0');
      // Checking after each digit keeps n far below the int limit before the next multiplication.
      if (n > 100000) fail("number too large");
    }
    return n;
  }

  // Leaves the closing parenthesis unread, for the group that opened it to check and skip.
  std::vector<EditItem> parse_list() {
    std::vector<EditItem> out;
    for (;;) {
      skip_separators();
      if (pos_ >= s_.size() || s_[pos_] == ')') return out;
      parse_item(out);
    }
  }

  // Expects the position to be on a character that is neither a separator nor a closing
  // parenthesis, which the list loop ensures. A count must touch its item: "2 A4" fails on the
  // blank.
  void parse_item(std::vector<EditItem>& out) {
    if (s_[pos_] == '"') {
      out.push_back(EditItem{EditKind::literal, 0, 0, literal()});
      return;
    }
    int count = 1;
    bool counted = false;
    if (at_digit()) {
      count = number();
      counted = true;
    }
    if (pos_ >= s_.size()) fail("edit item expected");
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_++])));
    std::vector<EditItem> unit;
    switch (c) {
      case '(': {
        unit = parse_list();
        if (pos_ >= s_.size() || s_[pos_] != ')') fail("missing )");
        ++pos_;
        break;
      }
      case 'A':
        unit.push_back(EditItem{EditKind::a, number(), 0, {}});
        break;
      case 'I':
        unit.push_back(EditItem{EditKind::i, number(), 0, {}});
        break;
      case 'F': {
        int w = number();
        if (pos_ >= s_.size() || s_[pos_] != '.') fail(". expected");
        ++pos_;
        int d = number();
        unit.push_back(EditItem{EditKind::f, w, d, {}});
        break;
      }
      case 'X':
        if (!counted) fail("nX needs its count");
        // The count becomes the width of one item, so 3X is a single move of three columns, not
        // three items.
        out.push_back(EditItem{EditKind::x, count, 0, {}});
        return;
      case 'T':
        if (counted) fail("Tn takes no repeat count");
        out.push_back(EditItem{EditKind::t, number(), 0, {}});
        return;
      case '/':
        unit.push_back(EditItem{EditKind::slash, 0, 0, {}});
        break;
      case '$':
        unit.push_back(EditItem{EditKind::dollar, 0, 0, {}});
        break;
      default:
        fail("unknown edit item");
    }
    // A group is copied whole, so 2(A1 I3) gives A1 I3 A1 I3, and a count of 0 adds nothing.
    for (int k = 0; k < count; ++k) out.insert(out.end(), unit.begin(), unit.end());
  }

  std::string literal() {
    ++pos_;  // opening quote
    std::string text;
    for (;;) {
      if (pos_ >= s_.size()) fail("unterminated literal");
      char c = s_[pos_++];
      if (c == '"') {
        // A doubled quote stands for one quote inside the literal; a single one ends it.
        if (pos_ < s_.size() && s_[pos_] == '"') {
          text += '"';
          ++pos_;
          continue;
        }
        return text;
      }
      text += c;
    }
  }
};

}  // namespace

EditLayout::EditLayout(std::string_view notation) : items_(Parser(notation).parse_all()) {
  // The columns follow from the items alone: T and X move the writing
  // position, a field or literal writes at it and moves it on, / and $ end
  // the line.
  std::size_t pos = 0;
  // The farthest column written on the current line, which moving back does not reduce. With "A4
  // T2 A1" the last field starts at 1 and ends at 2, but the length stays 4.
  std::size_t length = 0;
  for (EditItem& item : items_) {
    if (item.is_field()) ++field_count_;
    const std::size_t w = static_cast<std::size_t>(item.w > 0 ? item.w : 0);
    switch (item.kind) {
      case EditKind::literal:
      case EditKind::a:
      case EditKind::i:
      case EditKind::f:
        item.at = pos;
        pos += item.kind == EditKind::literal ? item.text.size() : w;
        length = std::max(length, pos);
        item.line_length = length;
        widest_line_ = std::max(widest_line_, length);
        break;
      case EditKind::x:
        // Skipped columns count towards the length only once something is written after them.
        pos += w;
        break;
      case EditKind::t:
        pos = w > 0 ? w - 1 : 0;
        break;
      case EditKind::slash:
      case EditKind::dollar:
        pos = 0;
        length = 0;
        break;
    }
  }
}

}  // namespace deckgeom
