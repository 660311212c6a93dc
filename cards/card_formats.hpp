// The card formats of a deck: for every kind of card, its fixed-column layout
// in the edit notation and the name and meaning of each field. The card
// reader reads with these layouts, so the format reference, the annotated
// listing and the column given in a diagnostic are written from the very
// tables the program reads with and cannot drift from them.
#pragma once

#include <functional>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/edit_layout.hpp"

namespace deckgeom {

enum class CardKind {
  first_title,         // "*" first title card of a problem
  continuation_title,  // "*" continuation title card
  location,            // "1" location data
  horizontal_curves,   // "2" horizontal curves
  profile_stations,    // "3" vertical curve stations
  profile_grades,      // "4" profile elevation, grades and vertical curve lengths
  crown_lanes,         // "5" crown and lane definitions
  superelevation,      // "6" superelevation row
  long_line,           // "7" longitudinal line
  line_set_end,        // "7" END card after 30 lines (only its type is read)
  span_header,         // "8" span header or coordinate request
  bent,                // "B" / "A" bent
  tline,               // "T" T-line
  ptpt_continuation,   // PTPT continuation: the second point of a T-line by coordinates
  coordinate_point,    // "C" coordinate point
};

// One field group of a card: `count` consecutive fields of the layout (a
// repeated item such as the 30 skip flags is one group).
struct CardFieldGroup {
  std::string_view heading;  // the heading the report echo prints over it, or a short name
  std::string_view meaning;  // what the field holds, in a designer's words
  int count = 1;
};

struct CardFormat {
  CardFormat(CardKind kind_, std::string_view name_, std::string_view code_, std::string_view notation_,
             std::vector<CardFieldGroup> groups_)
      : kind(kind_), name(name_), code(code_), notation(notation_), groups(std::move(groups_)), layout(notation_) {}

  CardKind kind;
  std::string_view name;      // "longitudinal line card"
  std::string_view code;      // what column 1 holds, as punched: "7"
  std::string_view notation;  // the layout in the edit notation
  std::vector<CardFieldGroup> groups;
  EditLayout layout;

  // Where field i of the layout (counting A, I and F items from 0) lies on a
  // card without commas: first and last column, from 1.
  struct Columns {
    int first = 0;
    int last = 0;
  };
  Columns columns(std::size_t field) const;
  // The field's group and its place in the group (from 1; 0 when alone).
  const CardFieldGroup& group_of(std::size_t field, int* element = nullptr) const;
  // The field as a diagnostic names it: "DR / X1 of a longitudinal line
  // card", "skip flag 5 (LONGITUDINAL LINE SKIPS) of a bent card".
  std::string field_name(std::size_t field) const;
  // The name with its article: "a grade card", "an END card after 30 lines".
  std::string a_name() const;
};

const CardFormat& card_format(CardKind kind);
// The card kind that column 1 holding `code` begins ("4": the grade card, "A"
// an ahead bent's card, "*" a first title card); null for a code no card
// kind begins with.
const CardFormat* card_format_of_code(char code);
// Every card kind in deck order.
std::span<const CardFormat> card_formats();

// How the deck in named fields (TOML) names a card kind and the field group
// that begins at field `field` of it; given to the reference by the layer
// that knows the named form.
struct NamedFormNames {
  std::function<std::string(CardKind)> kind;
  std::function<std::string(CardKind, std::size_t field)> field;
};

// The format reference: every card kind with its columns, edits, fields and
// meanings, as Markdown; with `names`, each card's and each field's name in
// the deck in named fields too.
std::string card_formats_reference(const NamedFormNames* names = nullptr);

}  // namespace deckgeom
