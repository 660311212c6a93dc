// Numbered entries of the fixed-size problem tables. The tables of a problem
// are numbered from 1 (segment 1 is the back segment, lane 1 the first inside
// lane); an entry number outside its table is an internal consistency failure
// of the problem (error 16), never a stray memory access.
#pragma once

#include <array>
#include <cstddef>

#include "driver/phases.hpp"

namespace deckgeom {

// Error number of the internal consistency guard.
inline constexpr int kInternalConsistencyError = 16;

// Entry `number` (counted from 1) of a table; error 16 when out of range.
template <typename T, std::size_t N>
T& entry(std::array<T, N>& table, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > N) throw ProblemError(kInternalConsistencyError);
  return table[static_cast<std::size_t>(number) - 1];
}

template <typename T, std::size_t N>
const T& entry(const std::array<T, N>& table, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > N) throw ProblemError(kInternalConsistencyError);
  return table[static_cast<std::size_t>(number) - 1];
}

}  // namespace deckgeom
