/*
 * Checks the named form of a card deck from the bottom up: the names given to layout fields, the
 * punching of one number into a fixed width, the walk that finds each card's kind from the cards
 * before it, and then the two conversions built on these. Most tests are tables of literal input
 * and output compared exactly, so a changed name, message or column number fails a row. The
 * round-trip test feeds the result of one direction into the other. The TOML error rows count
 * their lines from a shared prefix, so a line added to that prefix shifts their expected places.
 */
#include "named/named_deck.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named/canonical_punch.hpp"
#include "named/deck_walk.hpp"
#include "named/field_names.hpp"

namespace deckgeom {
namespace {

// ------------------------------------------------------------ field names

TEST(NamedFields, NamesComeFromTheHeadingsWithTheirUnits) {
  // Fields are counted from 0 over the whole card, the card code included, as the last row shows.
  // A name that covers several fields is listed only under the first of them.
  struct Case {
    CardKind kind;
    std::size_t first;  // the field of the layout the name starts at
    const char* name;
  } cases[] = {
      {CardKind::location, 1, "back_sta_ft"},         // "BACK STA.", "..., ft"
      {CardKind::location, 4, "ref_angle_degrees"},   // the unit is already in the heading
      {CardKind::location, 7, "ref_dist_ft"},         // "ft (blank: 10000)"
      {CardKind::horizontal_curves, 4, "pc_sta_ft"},  // "P.C." is one abbreviation
      {CardKind::profile_grades, 1, "el_pvi_z_ft"},
      {CardKind::profile_grades, 2, "gr_z_1_pct"},    // "%" is the unit
      {CardKind::crown_lanes, 2, "sr_ins_ft"},        // "S.R.INS."
      {CardKind::crown_lanes, 6, "sr_3"},             // ft for lanes, in for a parabola: no unit
      {CardKind::superelevation, 4, "se_in_per_ft"},  // six fields, one array
      {CardKind::long_line, 4, "dr_x1"},              // ft or a coordinate: no unit
      {CardKind::long_line, 9, "remarks"},            // A3 and 7A4 under one heading: one string
      {CardKind::span_header, 1, "request"},          // no heading in the table
      {CardKind::span_header, 19, "new_lines"},
      {CardKind::tline, 4, "b_1"},  // a heading twice on the card is numbered
      {CardKind::tline, 8, "b_2"},
      {CardKind::ptpt_continuation, 0, "card_code"},  // a code the program does not check
  };
  // The entry is searched for by its first field, not taken by position, because a name can cover
  // several fields: the six cross slopes share one entry that starts at field 4, so entries and
  // fields do not run in step.
  for (const Case& c : cases) {
    bool found = false;
    for (const NamedField& f : named_fields(c.kind)) {
      if (f.first == c.first) {
        EXPECT_EQ(f.name, c.name) << named_kind(c.kind) << " field " << c.first;
        found = true;
      }
    }
    // Without this check a row whose field starts no name would pass unnoticed, since the
    // comparison in the loop would never run.
    EXPECT_TRUE(found) << named_kind(c.kind) << " field " << c.first;
  }
  // The kind words are spelled apart from the enumerators: crown_lanes is written crown_and_lane.
  // A deck's kind lines hold these words, so changing one makes decks already written unreadable.
  EXPECT_EQ(named_kind(CardKind::crown_lanes), "crown_and_lane");
  EXPECT_EQ(named_kind(CardKind::tline), "t_line");
}

// ------------------------------------------------------- canonical punch

TEST(CanonicalPunch, NumbersRightJustifiedWithTheirPoint) {
  // The rows trade digits and blanks for room. 1045.2 with four decimals needs 9 characters; three
  // decimals fill all 8 columns, so two are used and a blank stays in front. 884.4253 also fills 8
  // columns, but dropping a digit would change it, so there the blank is given up. 1234.5678 needs
  // 9 characters with its point; the point goes, and the four implied decimals turn 12345678 back
  // into the same value.
  struct Case {
    const char* name;
    double value;
    int width, decimals;
    const char* text;  // nullptr: does not fit
  } cases[] = {
      {"the field's decimals and a blank before", 2000.0, 10, 4, " 2000.0000"},
      {"fewer decimals to keep the blank", 1045.2, 8, 4, " 1045.20"},
      {"a short fraction padded", 0.24, 6, 4, " 0.240"},
      {"all columns when the blank cannot be kept", 884.4253, 8, 4, "884.4253"},
      {"a whole number without decimals", 90.0, 3, 0, " 90"},
      {"zero in two columns", 0.0, 2, 0, " 0"},
      {"without the lone leading zero", 0.5, 2, 0, ".5"},
      {"implied decimals when no point fits", 1234.5678, 8, 4, "12345678"},
      {"a minus zero keeps its sign", -0.0, 6, 4, " -0.00"},
      {"an exponent as the last resort", 1e-12, 6, 4, "1.E-12"},
      {"too large for the field", 123456.0, 4, 2, nullptr},
  };
  for (const Case& c : cases) {
    const auto p = punch_real(c.value, c.width, c.decimals);
    if (c.text == nullptr) {
      EXPECT_FALSE(p) << c.name;
    } else {
      // This must stop the test, not just record a failure, because the next line dereferences p.
      ASSERT_TRUE(p) << c.name;
      EXPECT_EQ(p->text, c.text) << c.name;
    }
  }
  // 12 fills its two columns exactly, 0 is padded on the left, and -5 needs a column for its sign,
  // so one column gives no result.
  EXPECT_EQ(punch_integer(12, 2), "12");
  EXPECT_EQ(punch_integer(0, 3), "  0");
  EXPECT_FALSE(punch_integer(-5, 1));
  // A whole value keeps its ".0": in TOML 1500 is an integer and 1500.0 a float.
  EXPECT_EQ(shortest_real_text(1500.0), "1500.0");
  EXPECT_EQ(shortest_real_text(-2.5), "-2.5");
}

// ------------------------------------------------------------ the walk

// The kinds of a walked deck, one word a card.
std::string kinds(const std::string& deck) {
  std::string out;
  for (const WalkedCard& c : walk_deck(deck)) {
    if (!out.empty()) out += " ";
    // The format is looked at only for a card that was accepted; the other three kinds get a fixed
    // word. "end" and "unread" are words of this test, not kinds a TOML card can name.
    switch (c.kind) {
      case WalkKind::card:
        // Both bent cards of a span share one CardKind, so the flag set by the walk has to tell
        // them apart.
        out +=
            c.format->kind == CardKind::bent ? (c.ahead_bent ? "ahead_bent" : "back_bent") : named_kind(c.format->kind);
        break;
      case WalkKind::as_punched:
        out += "as_punched";
        break;
      case WalkKind::end_card:
        out += "end";
        break;
      case WalkKind::after_end:
        out += "unread";
        break;
    }
  }
  return out;
}

// A first title and the four alignment cards with nothing punched but their codes, enough to bring
// the walk to the point where a crown card is due.
const std::string kAlignment = "*B02\n1\n2\n3\n4\n";

// Each deck is walked whole, so one wrong decision shows in every word after it. In the PTPT COOR
// row the span header asks for 2 T-lines and three T cards follow: the second is the continuation
// and is not counted, which leaves "T 2CONS" as the second T-line. The runs of blanks place a
// keyword by column: 72 blanks after "*B02" put CONT in columns 77-80, and 62 after the COOR
// header put YES in 74-76.
TEST(DeckWalk, TheCardsBeforeDecideTheNext) {
  struct Case {
    const char* name;
    std::string deck;
    const char* kinds;
  } cases[] = {
      {"a level crown has no superelevation",
       kAlignment + "5LVL\n7 1ARC\n7 2END\n8SPAN 01  0 LAST\nB 1 SKEW\nA 2 SKEW\n9\nx\n",
       "first_title location horizontal_curve vertical_curve grade crown_and_lane longitudinal_line longitudinal_line "
       "span_header back_bent ahead_bent end unread"},
      {"lanes call for a superelevation table", kAlignment + "5LAN\n6STAR\n6\n6FINI\n7 1END\n",
       "first_title location horizontal_curve vertical_curve grade crown_and_lane superelevation superelevation "
       "superelevation as_punched"},
      {"a title ending in CONT", "*B02" + std::string(72, ' ') + "CONT\n*   MORE\n1\n",
       "first_title continuation_title location"},
      {"a PTPT COOR T-line takes the next card",
       kAlignment + "5PAR\n7 1ARC\n7 2END\n8SPAN 01  2 LAST\nB 1 SKEW\nA 2 SKEW\n"
                    "T 1PTPTCOOR\nT 1\nT 2CONS\n*B02\n",
       "first_title location horizontal_curve vertical_curve grade crown_and_lane longitudinal_line longitudinal_line "
       "span_header back_bent ahead_bent t_line ptpt_continuation t_line first_title"},
      {"points, then new lines after YES",
       kAlignment + "5LVL\n7 1ARC\n7 2END\n8COOR 01  1" + std::string(62, ' ') + "YES\nC 1\n7 1ARC\n7 2END\n",
       "first_title location horizontal_curve vertical_curve grade crown_and_lane longitudinal_line longitudinal_line "
       "span_header coordinate_point longitudinal_line longitudinal_line"},
      {"a refused card passes the problem over", "*B02\n2\n3\n*B02\n9\n",
       "first_title as_punched as_punched first_title as_punched"},
      {"a field that is not a number", "*B02\n1  ABC\n", "first_title as_punched"},
  };
  // A "9" card ends the deck only where a problem may end. After the LAST span of the first row it
  // is "end"; straight after a title, in the refused-card row, it is kept as punched, because a
  // location card is due there.
  for (const Case& c : cases) EXPECT_EQ(kinds(c.deck), c.kinds) << c.name;
}

// -------------------------------------------------------- cards to TOML

TEST(CardsToToml, ExactAndCanonical) {
  // Remarks with a tab and a byte above 127, a CR LF line end, a minus zero.
  const std::string deck =
      "*B020001TEST\r\n1   2000.00   2600.00   2300.00 90 0 0.0\n2\n3\n4   -0.0\n5LVL\n"
      "7 1ARC         0.0                               A\tB\xE9\n7 2END\n";
  const TomlFromCards t = cards_to_toml(deck, "deck.cards");
  EXPECT_TRUE(t.warnings.empty());
  // The byte E9 is written as the character with the same number, U+00E9, so it can become a
  // single byte again on the way back.
  EXPECT_NE(t.toml.find("remarks = \"A\\tB\\u00E9\"\n"), std::string::npos) << t.toml;
  // Minus zero equals zero in a comparison, so only the text shows whether the sign was lost.
  EXPECT_NE(t.toml.find("el_pvi_z_ft = -0.0\n"), std::string::npos) << t.toml;
  const CardsFromToml c = toml_to_cards(t.toml, "deck.toml");
  // The streamed errors[0] is evaluated only when the check fails, so an empty list is not
  // indexed.
  ASSERT_TRUE(c.errors.empty()) << c.errors[0];
  // The CR is gone and the numbers have moved to their canonical places, 2000.00 becoming
  // 2000.0000, while the remark still starts in its old column.
  EXPECT_EQ(c.cards,
            "*B020001TEST\n1 2000.0000 2600.0000 2300.0000 90 0 0.0\n2\n3\n4 -0.0000\n5LVL\n"
            "7 1ARC      0.0000                               A\tB\xE9\n7 2END\n");
  // The canonical cards differ from the first deck in their punching but must give the same TOML,
  // byte for byte. This shows that no value changed on the way.
  EXPECT_EQ(cards_to_toml(c.cards, "deck.cards").toml, t.toml);
  // One place for each of the eight cards, from the title to the END line.
  ASSERT_EQ(c.card_places.size(), 8u);
}

TEST(CardsToToml, WarnsWhereTheTextWouldNotComeBack) {
  // The place in a warning is where the field starts, not where the odd character stands: the
  // comma is in column 10, but the warning says column 2.
  struct Case {
    const char* name;
    std::string deck;
    const char* warning;
  } cases[] = {
      {"a comma", "*B02\n1   2000.,2600.\n",
       "deck.cards:2:2: warning: columns 2-11 (BACK STA. of a location card): a comma ends the field early; the "
       "canonical card punches every field in its own columns"},
      {"an exponent form", "*B02\n1     2.0E3\n",
       "deck.cards:2:2: warning: columns 2-11 (BACK STA. of a location card) hold \"2.0E3\", an exponent form; the "
       "canonical card punches 2000.0"},
  };
  for (const Case& c : cases) {
    const TomlFromCards t = cards_to_toml(c.deck, "deck.cards");
    // Exactly one warning is asked for, both to catch extra ones and to make index 0 valid on the
    // next line.
    ASSERT_EQ(t.warnings.size(), 1u) << c.name;
    EXPECT_EQ(t.warnings[0], c.warning) << c.name;
  }
}

// -------------------------------------------------------- TOML to cards

// A problem up to its first longitudinal line card, whose table header is
// the last line (16); the cases go on from line 17.
const std::string kPrefix =
    "[[problem]]\n[[problem.card]]\nkind = \"first_title\"\nprogram = \"B02\"\n"
    "[[problem.card]]\nkind = \"location\"\n[[problem.card]]\nkind = \"horizontal_curve\"\n"
    "[[problem.card]]\nkind = \"vertical_curve\"\n[[problem.card]]\nkind = \"grade\"\n"
    "[[problem.card]]\nkind = \"crown_and_lane\"\ncode = \"LVL\"\n[[problem.card]]\n";

TEST(TomlToCards, EveryErrorAtItsValue) {
  struct Case {
    const char* name;
    std::string toml;
    const char* error;
  } cases[] = {
      {"unknown key of the deck", "title = \"x\"\n",
       "deck.toml:1:1: error: unknown key \"title\" (a deck holds [[problem]] and [end])"},
      {"unknown key of a card", kPrefix + "kind = \"longitudinal_line\"\nno = 1\ntype = \"ARC\"\noffset = 2.0\n",
       "deck.toml:20:1: error: unknown key \"offset\" in a longitudinal_line card"},
      {"a string for a number", kPrefix + "kind = \"longitudinal_line\"\nno = 1\ntype = \"ARC\"\ndr_x1 = \"2.0\"\n",
       "deck.toml:20:9: error: dr_x1 = \"2.0\" is a string, but the field is a number (F10.4)"},
      {"a float for an integer", kPrefix + "kind = \"longitudinal_line\"\nno = 1.0\n",
       "deck.toml:18:6: error: no = 1.0 is a float, but the field is an integer (I2)"},
      {"a card without its kind", "[[problem]]\n[[problem.card]]\nprogram = \"B02\"\n",
       "deck.toml:2:1: error: a card without its kind (kind = \"location\", ...)"},
      {"a kind the program does not know", "[[problem]]\n[[problem.card]]\nkind = \"bnt\"\n",
       "deck.toml:3:8: error: kind = \"bnt\" is not a card kind (first_title, continuation_title, location, "
       "horizontal_curve, vertical_curve, grade, crown_and_lane, superelevation, longitudinal_line, "
       "end_after_30_lines, span_header, back_bent, ahead_bent, t_line, ptpt_continuation, coordinate_point, "
       "as_punched)"},
      {"a keyword the program does not know", kPrefix + "kind = \"longitudinal_line\"\nno = 1\ntype = \"ARX\"\n",
       "deck.toml:19:8: error: the program refuses this longitudinal_line card: the line type \"ARX\" is none of "
       "CRD, ARC, RLG, PAR, PIA, PIB, COR, STP, CTP, COS, END"},
      {"a number that does not fit", "[[problem]]\n[[problem.card]]\nkind = \"grade\"\nel_pvi_z_ft = 10452.0001\n",
       "deck.toml:4:15: error: el_pvi_z_ft = 10452.0001 does not fit columns 2-9 of the grade card (F8.4)"},
      {"an integer that does not fit", kPrefix + "kind = \"longitudinal_line\"\nno = 123\n",
       "deck.toml:18:6: error: no = 123 does not fit columns 2-3 of the longitudinal_line card (I2)"},
      {"a word that does not fit", "[[problem]]\n[[problem.card]]\nkind = \"first_title\"\nprogram = \"B02X\"\n",
       "deck.toml:4:11: error: program = \"B02X\" does not fit columns 2-4 of the first_title card (3 characters)"},
      {"too many values",
       "[[problem]]\n[[problem.card]]\nkind = \"superelevation\"\nse_in_per_ft = [1, 2, 3, 4, 5, 6, 7]\n",
       "deck.toml:4:16: error: se_in_per_ft holds 7 values, but the superelevation card holds 6"},
      {"a character no card holds", "[[problem]]\n[[problem.card]]\nkind = \"first_title\"\ntitle = \"\xE2\x82\xAC\"\n",
       "deck.toml:4:9: error: title = \"\xE2\x82\xAC\" holds a character no card can hold"},
      {"a card out of place", "[[problem]]\n[[problem.card]]\nkind = \"location\"\n",
       "deck.toml:3:8: error: kind = \"location\", but the cards before it call for a first_title card of problem 1 "
       "here"},
      {"a card as punched without its text", "[[problem]]\n[[problem.card]]\nkind = \"as_punched\"\n",
       "deck.toml:2:1: error: a card kept as punched without its text"},
  };
  // Some rows open a problem with a grade or superelevation card, which is also out of place, yet
  // expect a single error. A fault in a card's own fields is thus reported without a second one
  // about the card order.
  for (const Case& c : cases) {
    const CardsFromToml r = toml_to_cards(c.toml, "deck.toml");
    ASSERT_EQ(r.errors.size(), 1u) << c.name << (r.errors.empty() ? "" : "\n" + r.errors[0]);
    EXPECT_EQ(r.errors[0], c.error) << c.name;
    // One error leaves no cards at all, even where the cards of the prefix before it were good.
    EXPECT_TRUE(r.cards.empty()) << c.name;
  }
}

TEST(TomlToCards, ASyntaxErrorIsLocated) {
  const CardsFromToml r = toml_to_cards("[[problem]]\n[[problem.card]]\nkind = \n", "deck.toml");
  ASSERT_EQ(r.errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // column and the wording are left open.
  EXPECT_EQ(r.errors[0].rfind("deck.toml:3:", 0), 0u) << r.errors[0];
  EXPECT_NE(r.errors[0].find(": error: "), std::string::npos) << r.errors[0];
}

}  // namespace
}  // namespace deckgeom
