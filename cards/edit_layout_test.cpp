/*
 * Checks that reading one field straight from a layout's notation agrees with parsing the whole
 * layout. Each case gives a notation, a field index and the expected kind, width and decimals, and
 * both readers are held to that one expectation. A second test covers notations that must be
 * refused with std::logic_error.
 */
#include "cards/edit_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deckgeom {
namespace {

// The fields of a parsed layout, in order.
std::vector<EditItem> fields_of(const EditLayout& layout) {
  std::vector<EditItem> fields;
  for (const EditItem& item : layout.items()) {
    if (item.is_field()) fields.push_back(item);
  }
  return fields;
}

TEST(LayoutField, ReadsTheFieldOfTheNotation) {
  struct Case {
    std::string name;
    std::string notation;
    int index;
    EditField field;
  };
  // In A1 3F10.4 I5 the A1 is field 0, the repeated F10.4 fields 1 to 3 and I5 field 4, so indices
  // 3 and 4 test both sides of the repeat's end.
  const Case cases[] = {
      {"FirstField", R"(A2 I7)", 0, {EditKind::a, 2, 0}},
      {"AfterALiteral", R"("0 B " A2 I7)", 1, {EditKind::i, 7, 0}},
      {"RepeatCountSpelledOut", R"(A1 3F10.4 I5)", 3, {EditKind::f, 10, 4}},
      {"PastTheRepeat", R"(A1 3F10.4 I5)", 4, {EditKind::i, 5, 0}},
      {"SkipsAndTabsAreNoFields", R"(2X T27 F3.1 / I2)", 1, {EditKind::i, 2, 0}},
      {"QuoteInsideALiteral", R"("A ""B"" C" F6.4)", 0, {EditKind::f, 6, 4}},
      {"LiteralLooksLikeFields", R"("I7 F6.4" A4)", 0, {EditKind::a, 4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EditField f = layout_field(c.notation, c.index);
    EXPECT_EQ(f.kind, c.field.kind);
    EXPECT_EQ(f.w, c.field.w);
    EXPECT_EQ(f.d, c.field.d);
    // The same field as the parsed layout has it.
    const std::vector<EditItem> parsed = fields_of(EditLayout(c.notation));
    // Fatal on failure, because the checks below index parsed and would read past its end.
    ASSERT_LT(static_cast<std::size_t>(c.index), parsed.size());
    EXPECT_EQ(parsed[static_cast<std::size_t>(c.index)].kind, c.field.kind);
    EXPECT_EQ(parsed[static_cast<std::size_t>(c.index)].w, c.field.w);
    EXPECT_EQ(parsed[static_cast<std::size_t>(c.index)].d, c.field.d);
  }
}

TEST(LayoutField, NotationsItCannotReadAreErrors) {
  EXPECT_THROW(layout_field("A2 I7", 2), std::logic_error);     // too few fields
  EXPECT_THROW(layout_field("2(A2 I7)", 0), std::logic_error);  // a group
  EXPECT_THROW(layout_field("F6 I7", 0), std::logic_error);     // Fw without .d
}

}  // namespace
}  // namespace deckgeom
