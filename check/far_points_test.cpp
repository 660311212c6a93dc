#include "check/far_points.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cards/card_reader.hpp"
#include "cards/line_source.hpp"

namespace deckgeom {
namespace {

// Reads the cards, each by its format, into the far-point check.
class Feed : public CardWatcher {
 public:
  explicit Feed(FarPoints& far) : far_(far) {}
  void card_read(const CardTrace& card) override { far_.card_read(card); }

 private:
  FarPoints& far_;
};

void read_cards(FarPoints& far, const std::string& text, std::initializer_list<CardKind> kinds) {
  StringLineSource source(text);
  CardReader reader(source, "deck.cards");
  Feed feed(far);
  reader.set_watcher(&feed);
  for (const CardKind kind : kinds) reader.read(card_format(kind), EndOfCards::not_allowed);
}

ResultRecord tline_row(int line_no, int tline_no, double offset_ft) {
  ResultRecord rec;
  rec.kind = RowKind::tline;
  rec.line_no = line_no;
  rec.tline_no = tline_no;
  rec.offset_ft = offset_ft;
  return rec;
}

TEST(FarPoints, APointAThousandFeetBeyondTheFarthestLineIsFlaggedAtItsTLineCard) {
  // Lines 13.5 ft right and 4.5 ft left, and an RLG line 6 ft beyond the
  // first: the set reaches 19.5 ft out. A COR line may lie anywhere.
  FarPoints far;
  read_cards(far,
             "*B020001\n"
             "7 1CRD       -13.5\n"
             "7 2CRD         4.5\n"
             "7 3RLG 1       6.0\n"
             "7 4COR   5000.0    5000.0    5001.0    5001.0\n"
             "8SPAN 01  2\n"
             "T 1SKEW        1270.00         0\n"
             "T 2SKEW        1280.00         0\n",
             {CardKind::first_title, CardKind::long_line, CardKind::long_line, CardKind::long_line, CardKind::long_line,
              CardKind::span_header, CardKind::tline, CardKind::tline});
  far.row(tline_row(1, 1, -13.5));
  far.row(tline_row(3, 2, -1019.0));  // within 1000 ft beyond 19.5
  far.row(tline_row(4, 2, 7071.0));   // a line by coordinates
  far.row(tline_row(2, 2, 4840.62));  // the far crossing
  ASSERT_EQ(far.findings.size(), 1u);
  EXPECT_EQ(far.findings[0].line, 8);
  EXPECT_EQ(far.findings[0].message,
            "the point of line 2 on T-line 2 lies 4840.62 ft from the survey line, though no line of its set is placed "
            "farther out than 19.50 ft: is it the crossing on the far side of a circle?");
}

}  // namespace
}  // namespace deckgeom
