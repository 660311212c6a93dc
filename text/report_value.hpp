// A value the report prints in one field of a layout: an integer (Iw), a real
// (Fw.d), a card word (Aw), or a value no field can show, which prints as
// asterisks.
#pragma once

#include <cstdint>
#include <variant>

#include "cards/word.hpp"

namespace deckgeom {

// A value that cannot be shown in an integer or real field (out of range, not
// a number): the field prints asterisks.
struct Unprintable {
  bool operator==(const Unprintable&) const = default;
};

using ReportValue = std::variant<std::int64_t, double, Word, Unprintable>;

// Integer part of a real, truncated toward zero, as the value of an `Iw`
// field; Unprintable when it does not fit 64 bits or is not a number.
ReportValue truncated_integer(double value);

}  // namespace deckgeom
