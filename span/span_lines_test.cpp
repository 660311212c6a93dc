/*
 * Checks the lookup of longitudinal lines by number on small span tables: which numbers a T-line
 * card may name, and when a line carries a reference line.
 */
#include "span/span_lines.hpp"

#include <gtest/gtest.h>

#include <string>

namespace deckgeom {
namespace {

int error_of_card_line(const SpanState& span, int n) {
  try {
    card_line(span, n);
  } catch (const ProblemError& e) {
    return e.error_no();
  }
  // Zero stands for no error thrown; the line found is dropped.
  return 0;
}

TEST(SpanLines, CardLineIsALineOfTheSet) {
  // A set of three lines: a T-line card may name lines 1 to 3 only.
  struct Case {
    std::string name;
    int n;
    int error_no;
  };
  const Case cases[] = {
      {"LineZero", 0, 11}, {"FirstLine", 1, 0}, {"LastLine", 3, 0}, {"LineBeyondTheSet", 4, 11}, {"Negative", -2, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanState span;
    span.num_lines = 3;
    EXPECT_EQ(error_of_card_line(span, c.n), c.error_no);
  }
}

TEST(SpanLines, LineAlongCarriesItsNumberAndReferenceLine) {
  struct Case {
    std::string name;
    int line_ref;
    bool has_ref;
  };
  const Case cases[] = {
      {"OwnLine", 0, false},
      {"ReferenceLine", 2, true},
      {"NoEntryOfTheTable", kMaxLines + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanState span;
    span.num_lines = 3;
    span.line(3).line_ref = c.line_ref;
    const LineAlong along = line_along(span, 3);
    EXPECT_EQ(along.line.number, 3);
    // Addresses are compared because the result must refer to the table's own entry, not to a
    // copy.
    EXPECT_EQ(&along.line.line, &span.line(3));
    EXPECT_EQ(along.ref, c.has_ref ? &span.line(2) : nullptr);
  }
}

}  // namespace
}  // namespace deckgeom
