// The names under which a deck's fields stand in the named (TOML) form of a
// deck. They are derived from the card-format table the card reader reads
// with, so a field's name and its columns come from one place: the heading
// in snake case ("BACK STA." is back_sta), with the unit of the field's
// meaning added when the table gives one for every use of the field
// (back_sta_ft, gr_z_1_pct). Words of one heading that follow each other on
// the card (the 18 title words, the remarks) are one string; a numeric field
// repeated in a group (the six cross slopes, the thirty skip flags) is one
// array. The few fields the table gives no heading are named here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_formats.hpp"
#include "cards/edit_layout.hpp"

namespace deckgeom {

// One named field of a card: `count` consecutive fields of the layout,
// starting at field `first` (the card code is field 0).
struct NamedField {
  std::string name;
  std::size_t first = 0;
  std::size_t count = 1;
  EditKind edit = EditKind::a;  // A: one string of all its fields; I or F: a number, or an array when count > 1
  bool array = false;           // a numeric group: one TOML array
  int width = 0;                // the width of each of its fields
  int decimals = 0;             // Fw.d: d
};

// The field names of a card format, in card order. The card code is a named
// field ("card_code") only where the program does not check it.
const std::vector<NamedField>& named_fields(CardKind kind);

// The names of the named form for the card format reference: each kind's
// (a bent card is "back_bent" or "ahead_bent") and each field group's.
const NamedFormNames& named_form_names();

// A card format's name in the named form: its name in snake case without
// "card" ("longitudinal line card" is longitudinal_line).
std::string named_kind(CardKind kind);

// Whether the program reads the card code of this kind as fixed (checked):
// then the named form leaves it out.
bool code_is_named(CardKind kind);

// The snake-case name of a heading and the unit of a meaning; exposed for
// the tests.
std::string snake_case_heading(std::string_view heading);
std::string unit_of_meaning(std::string_view meaning);

}  // namespace deckgeom
