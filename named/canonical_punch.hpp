// Punching a value canonically into a card field: a number right-justified
// in its columns, with its decimal point where the field has room for it,
// as many of the field's decimals as leave a blank column before it (so the
// fields of a card stand apart), and always reading back exactly the value;
// a whole number in a field without decimals needs no point. The
// punch is checked by reading it back with the card reader's own field
// conversion, so a value is never punched into text that reads otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace deckgeom {

enum class PunchForm {
  point,     // with its decimal point: "  1045.200"
  implied,   // without a point, its last d digits the decimals: "10452051" in F8.4
  exponent,  // only an exponent form fits: "1.5E-9"
};

struct RealPunch {
  std::string text;  // exactly the field's width
  PunchForm form = PunchForm::point;
};

// The canonical text of `value` in an Fw.d field; nullopt when no text of w
// columns reads back as exactly this value (the sign of a zero included).
std::optional<RealPunch> punch_real(double value, int width, int decimals);

// The text of `value` in an Iw field; nullopt when it does not fit.
std::optional<std::string> punch_integer(std::int64_t value, int width);

// The shortest decimal text that reads back as `value` (a TOML float:
// always with a point or an exponent).
std::string shortest_real_text(double value);

}  // namespace deckgeom
