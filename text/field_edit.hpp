// The text of one integer (Iw) or real (Fw.d) field as the report prints it:
// right-aligned digits, or asterisks when the value does not fit the width.
#pragma once

#include <cstdint>
#include <string>

namespace deckgeom {

// The text of one field, exactly `width` characters.
std::string edit_integer(std::int64_t value, int width);
std::string edit_real(double value, int width, int decimals);
// The same, written to `out`, which has room for `width` characters.
void edit_integer_into(char* out, std::int64_t value, int width);
void edit_real_into(char* out, double value, int width, int decimals);

}  // namespace deckgeom
