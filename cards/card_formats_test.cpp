/*
 * Checks the card table against itself, then against columns and names written out by hand, and
 * last the Markdown made from it. The first test goes over every format, so a new card kind is
 * covered as soon as it is in the table; the other two check chosen examples.
 */
#include "cards/card_formats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deckgeom {
namespace {

TEST(CardFormats, EveryFieldOfEveryLayoutHasAName) {
  for (const CardFormat& format : card_formats()) {
    SCOPED_TRACE(std::string(format.name));
    int named = 0;
    for (const CardFieldGroup& g : format.groups) named += g.count;
    // A failed EXPECT does not stop the test, so the loops below still run when the counts differ.
    EXPECT_EQ(named, format.layout.field_count());
    // A group repeats one edit.
    std::vector<const EditItem*> fields;
    for (const EditItem& item : format.layout.items()) {
      if (item.is_field()) fields.push_back(&item);
    }
    // Field number at which the current group begins, as in card_formats_reference, which prints
    // the edit of that field for the whole group.
    std::size_t first = 0;
    for (const CardFieldGroup& g : format.groups) {
      // The second bound keeps the index inside `fields` when the groups count more fields than
      // the layout has.
      for (std::size_t k = first; k < first + static_cast<std::size_t>(g.count) && k < fields.size(); ++k) {
        EXPECT_EQ(fields[k]->kind, fields[first]->kind) << g.heading;
        EXPECT_EQ(fields[k]->w, fields[first]->w) << g.heading;
        EXPECT_EQ(fields[k]->d, fields[first]->d) << g.heading;
      }
      first += static_cast<std::size_t>(g.count);
    }
    // Comparing addresses shows that the row sits at the index of its own kind; a row out of
    // enumerator order fails here.
    EXPECT_EQ(&card_format(format.kind), &format);
  }
}

// `field` counts from 0 with the code column as field 0, while `first` and `last` are card columns
// counted from 1.
struct ColumnsCase {
  CardKind kind;
  std::size_t field;
  int first, last;
  std::string name;
};

TEST(CardFormats, FieldColumnsAndNamesAsTheCardTablesGiveThem) {
  // The columns are literal numbers, so a changed width in a layout fails here. On the bent card
  // the skips begin at field 11, column 51, so field 15 is the fifth, in column 55.
  const ColumnsCase cases[] = {
      {CardKind::location, 3, 22, 31, "REF. STA. of a location card"},
      {CardKind::location, 6, 37, 40, "REF. ANGLE seconds of a location card"},
      {CardKind::horizontal_curves, 8, 28, 37, "P.T. STA. of a horizontal curve card"},
      {CardKind::profile_grades, 2, 10, 18, "% GR. Z-1 of a grade card"},
      {CardKind::crown_lanes, 7, 45, 51, "S.R.OUTS. of a crown and lane card"},
      {CardKind::superelevation, 5, 23, 28, "S.E. 2 of a superelevation card"},
      {CardKind::long_line, 4, 9, 18, "DR / X1 of a longitudinal line card"},
      {CardKind::long_line, 8, 49, 49, "SK. of a longitudinal line card"},
      {CardKind::span_header, 3, 9, 11, "T-LINES of a span header card"},  // after the blank column 6
      {CardKind::span_header, 19, 74, 76,
       "\"YES\": a new set of longitudinal lines follows this span of a span "
       "header card"},
      {CardKind::bent, 5, 19, 26, "SKEW ANGLE of a bent card"},
      {CardKind::bent, 15, 55, 55, "LONGITUDINAL LINE SKIPS 5 of a bent card"},
      {CardKind::tline, 7, 25, 32, "A/S/D/P/Y of a T-line card"},
      {CardKind::line_set_end, 2, 4, 6, "TYPE of an END card after 30 lines"},
      {CardKind::coordinate_point, 4, 9, 18, "X of a coordinate point card"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CardFormat& format = card_format(c.kind);
    EXPECT_EQ(format.columns(c.field).first, c.first);
    EXPECT_EQ(format.columns(c.field).last, c.last);
    EXPECT_EQ(format.field_name(c.field), c.name);
  }
}

TEST(CardFormats, ReferenceListsEachCardWithItsColumns) {
  // Without names the tables have four columns, which is why the rows below end after the meaning.
  const std::string reference = card_formats_reference();
  // The line break right after the layout also shows that no named form was added.
  EXPECT_NE(reference.find("## Longitudinal line card (`7`)\n\nLayout `A1 I2 A3 I2 4F10.4 I1 A3 7A4`\n"),
            std::string::npos);
  EXPECT_NE(reference.find("| 9-18 | F10.4 | DR / X1 | offset DR from the survey line, ft, or X of the first point "
                           "(COR) |\n"),
            std::string::npos);
  // The bent card and the T-line card both have this row; the search stops at the first.
  EXPECT_NE(reference.find("| 51-80 | 30I1 | LONGITUDINAL LINE SKIPS | skip flag of lines 1 to 30 |\n"),
            std::string::npos);
  EXPECT_NE(reference.find("| 53-80 | 7A4 | REMARKS | remarks, words 2 to 8 |\n"), std::string::npos);
}

}  // namespace
}  // namespace deckgeom
