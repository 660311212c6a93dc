// Numbered entries of the fixed-size problem tables. The tables of a problem
// are numbered from 1 (segment 1 is the back segment, lane 1 the first inside
// lane); an entry number outside its table is an internal consistency failure
// of the problem (error 16), never a stray memory access.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "problem/problem_error.hpp"

namespace deckgeom {

// The error of an entry number outside a table of `size` entries.
inline ProblemError entry_out_of_table(int number, std::size_t size) {
  return ProblemError(ErrorNo::internal_check, "internal check failed: entry " + std::to_string(number) +
                                                   " asked of a table of " + std::to_string(size) + " entries");
}

// Entry `number` (counted from 1) of a table; error 16 when out of range.
template <typename T, std::size_t N>
T& entry(std::array<T, N>& table, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > N) throw entry_out_of_table(number, N);
  return table[static_cast<std::size_t>(number) - 1];
}

template <typename T, std::size_t N>
const T& entry(const std::array<T, N>& table, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > N) throw entry_out_of_table(number, N);
  return table[static_cast<std::size_t>(number) - 1];
}

}  // namespace deckgeom
