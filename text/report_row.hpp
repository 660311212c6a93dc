// The values of one report row, held in place: a row of the span output is
// written a million times in a large run, and a row has a few dozen fields at
// most, so no row needs the heap.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <utility>

#include "text/report_value.hpp"

namespace deckgeom {

class ReportRow {
 public:
  static constexpr std::size_t capacity = 32;

  template <class... Args>
  void emplace_back(Args&&... args) {
    // More fields than any layout has is a programming error.
    if (size_ == capacity) throw std::logic_error("report row longer than its capacity");
    values_[size_++] = ReportValue(std::forward<Args>(args)...);
  }
  void push_back(const ReportValue& value) { emplace_back(value); }

  std::span<const ReportValue> values() const { return {values_.data(), size_}; }

 private:
  std::array<ReportValue, capacity> values_{};
  std::size_t size_ = 0;
};

}  // namespace deckgeom
