/*
 * Checks the conversion of single numeric fields and the reading of whole cards from text held in
 * memory. The field tests call the two conversion functions directly, while the card tests put a
 * string source under a reader and look at the values or at the fatal error. Small helpers build
 * the source and reader anew for each text, so no reader state passes between those calls. The
 * last tests cover what a reader keeps between reads: the expected card, its line number and the
 * card at which it stopped.
 */
#include "cards/card_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "cards/fatal_error.hpp"

namespace deckgeom {
namespace {

// Reads one card from `text` with `layout`.
CardValues read_one(const std::string& text, const char* layout) {
  // The reader keeps a reference to the source, so the source is declared first and outlives it.
  StringLineSource source(text);
  CardReader reader(source, "/decks/test.cards");
  // With not_allowed the end of the deck throws instead of giving nullopt, so the result can be
  // dereferenced unchecked.
  return *reader.read(EditLayout(layout), EndOfCards::not_allowed);
}

// Gives the status of the fatal error, or normal when the read succeeds, so a failure that does
// not happen shows up as a mismatched status. The message is written only on a throw; after a
// successful read it still holds its earlier text.
ExitStatus fatal_status(const std::string& text, const char* layout, std::string* message = nullptr) {
  StringLineSource source(text);
  CardReader reader(source, "/decks/test.cards");
  try {
    reader.read(EditLayout(layout), EndOfCards::not_allowed);
  } catch (const FatalCardError& e) {
    if (message) *message = e.what();
    return e.status();
  }
  return ExitStatus::normal;
}

TEST(RealField, ConversionRules) {
  struct Case {
    const char* field;
    int decimals;
    double value;
  } cases[] = {
      {"     12345", 4, 1.2345},
      {"12345     ", 4, 1.2345},
      {"1 2 3     ", 4, 0.0123},
      {"   -12.5  ", 4, -12.5},
      {"          ", 4, 0.0},
      {"    1.5E2 ", 4, 150.0},
      {"  1.5     ", 4, 1.5},
      {"1.5d2", 4, 150.0},
      {"1.5e-1", 4, 0.15},
      {"1.5D+1", 0, 15.0},
      {"1.5+2", 4, 150.0},
      {"15-1", 0, 1.5},
      {"12345+1", 4, 12.345},
      {"-", 4, 0.0},
      {"+", 4, 0.0},
      {"45", 0, 45.0},
      {"5", 2, 0.05},
      {"-5", 2, -0.05},
      {"1.", 4, 1.0},
      {".5", 4, 0.5},
      {"+1.5", 4, 1.5},
      {"1e-999", 4, 0.0},  // below the smallest double: zero
  };
  for (const Case& c : cases) {
    auto v = convert_real_field(c.field, c.decimals);
    ASSERT_TRUE(v.has_value()) << c.field;
    // The comparison is exact, so a conversion that is off by one unit in the last place fails
    // here.
    EXPECT_EQ(*v, c.value) << "field '" << c.field << "'";
  }
  // A negative value too small for a double is a zero of its sign.
  EXPECT_TRUE(std::signbit(convert_real_field("-1e-999", 4).value()));
}

TEST(RealField, ConversionErrors) {
  // An exponent needs digits both before and after it, so E5 and 1.5E+ fail. A value too large is
  // an error, although one too small is zero. The comma fails because the reader has to cut it off
  // before converting.
  for (const char* field : {"1.5A", "1.5E", "1.5E+", "1.2.3", "1\t5", "E5", "1.5-", "--1", "1,5", "1e999", "x"}) {
    EXPECT_FALSE(convert_real_field(field, 4).has_value()) << "field '" << field << "'";
  }
}

// A lone sign or an all-blank field is zero, and blanks may stand between sign and digits. Both
// ends of the 32-bit range convert.
TEST(IntegerField, ConversionRules) {
  struct Case {
    const char* field;
    std::int32_t value;
  } cases[] = {{"   ", 0},
               {" 1 ", 1},
               {"1 2", 12},
               {"- 5", -5},
               {"  -", 0},
               {"+7", 7},
               {"2147483647", 2147483647},
               {"-2147483648", INT32_MIN}};
  for (const Case& c : cases) {
    auto v = convert_integer_field(c.field);
    ASSERT_TRUE(v.has_value()) << c.field;
    EXPECT_EQ(*v, c.value) << "field '" << c.field << "'";
  }
  // One step past either end of the range fails, and so does a number too long even for 64 bits. A
  // sign after the digits is no exponent here, unlike in a real field.
  for (const char* field : {" 1.", "1-", "a", "\t1", "2147483648", "-2147483649", "99999999999999999999"}) {
    EXPECT_FALSE(convert_integer_field(field).has_value()) << "field '" << field << "'";
  }
}

TEST(CardReader, CommaEndsNumericFieldAndShiftsLaterFields) {
  // The comma in column 4 ends the first field, so the second takes columns 5-14 instead of 11-20.
  CardValues card = read_one("2.5,    3.25  ", "2F10.4");
  EXPECT_EQ(card.real(0), 2.5);
  EXPECT_EQ(card.real(1), 3.25);
  // A comma right at the start reads zero; in a character field it is a character.
  card = read_one(",7 A,B", "I3 I2 A3");
  // The comma in column 1 leaves I3 empty; I2 then takes columns 2-3 and A3 columns 4-6, where the
  // comma is kept as text.
  EXPECT_EQ(card.integer(0), 0);
  EXPECT_EQ(card.integer(1), 7);
  EXPECT_EQ(card.word(2), Word("A,B"));
  // With implied decimals the digits before the comma still take them.
  card = read_one("125,1", "F6.2 F3.0");
  // 125 with two implied decimals is 1.25; the field after the comma has one digit and then runs
  // past the end of the card.
  EXPECT_EQ(card.real(0), 1.25);
  EXPECT_EQ(card.real(1), 1.0);
}

TEST(CardReader, ShortCardReadsAsBlanks) {
  // The card ends at column 4, so the last three fields lie wholly beyond it. The A2 field equals
  // four blanks because a word is padded to four characters.
  CardValues card = read_one("1  5", "A1 I3 F10.4 A4 A2");
  EXPECT_EQ(card.word(0), Word("1"));
  EXPECT_EQ(card.integer(1), 5);
  EXPECT_EQ(card.real(2), 0.0);
  EXPECT_EQ(card.word(3), Word("    "));
  EXPECT_EQ(card.word(4), Word("    "));
}

TEST(CardReader, CharacterFieldsKeepCaseAndPad) {
  CardValues card = read_one("*b02 0012 Title", "A1 A3 A4 1X A4");
  EXPECT_EQ(card.word(0), Word("*"));
  EXPECT_EQ(card.word(1), Word("b02 "));
  EXPECT_EQ(card.word(2), Word(" 001"));
  EXPECT_EQ(card.word(3), Word(" Tit"));  // column 9 skipped
}

TEST(CardReader, LineEndsCrLfAndLastLineWithoutLf) {
  StringLineSource source("1\r\n2\n3");
  CardReader reader(source, "x");
  // A2 is wider than the single character on each line, so a carriage return left on the first
  // line would land in the word and break the comparison.
  EditLayout layout("A2");
  EXPECT_EQ(reader.read(layout, EndOfCards::allowed)->word(0), Word("1"));
  EXPECT_EQ(reader.read(layout, EndOfCards::allowed)->word(0), Word("2"));
  EXPECT_EQ(reader.read(layout, EndOfCards::allowed)->word(0), Word("3"));
  EXPECT_EQ(reader.line_number(), 3);
  EXPECT_FALSE(reader.read(layout, EndOfCards::allowed).has_value());
}

TEST(CardReader, FatalErrorsCarryStatusAndMessage) {
  std::string message;
  EXPECT_EQ(fatal_status("1.5A      ", "F10.4", &message), ExitStatus::conversion);
  EXPECT_EQ(message, "input conversion error, unit 5, file /decks/test.cards");
  // An empty text holds no card at all, which is the end of the file and not a blank card that
  // would read as zero.
  EXPECT_EQ(fatal_status("", "F10.4", &message), ExitStatus::end_of_file);
  EXPECT_EQ(message, "end-of-file during read, unit 5, file /decks/test.cards");
  // The explicit length keeps the NUL in the middle. Without it the string would stop after the 1,
  // which converts.
  EXPECT_EQ(fatal_status(std::string("1\0002", 3), "I3"), ExitStatus::conversion);
}

// The fatal error of reading the last line of `text` with `kind`, the
// lines before it read with `kind` too; what the reader expects of the last
// card is `expected`.
FatalCardError fatal_of(const std::string& text, CardKind kind, const std::string& expected,
                        CardReader::MisplacedCause misplaced = {}) {
  StringLineSource source(text);
  CardReader reader(source, "/decks/test.cards");
  try {
    // Only a throw leaves this loop. If every card converts, the end of the deck throws in its
    // turn, so the loop cannot run forever.
    for (;;) {
      // Every read clears the expectation, so it is set again before each one.
      reader.expect(expected, misplaced);
      reader.read(card_format(kind), EndOfCards::not_allowed);
    }
  } catch (const FatalCardError& e) {
    return e;
  }
}

TEST(CardReader, AFieldThatDoesNotConvertIsToldByTheCauseTheCardShows) {
  struct Case {
    std::string name;
    std::string text;
    CardKind kind;
    std::string expected;  // what the reader is told to expect
    std::string message;   // place_message
    int column;            // the place's first column
  };
  // The first two rows read the same card and differ only in what is expected, which moves the
  // blame from columns 2-3 to column 1. In 13.O and 1O.0 the O is the letter, and it is what makes
  // the field fail.
  const Case cases[] = {
      {"AnotherCardKind", "8SPAN 01  3\n", CardKind::long_line, "the longitudinal line card 5",
       "line 1 holds a span header card (8) where the longitudinal line card 5 is expected", 1},
      // Where nothing is expected the field is told as it is.
      {"AnotherCardKindUnexpected", "8SPAN 01  3\n", CardKind::long_line, "",
       "columns 2-3 (NO. of a longitudinal line card) hold \"SP\", which is not a number", 2},
      // An unknown code in column 1 is no card kind.
      {"UnknownCode", "X 1CRD       -13.O\n", CardKind::long_line, "the longitudinal line card 1",
       "columns 9-18 (DR / X1 of a longitudinal line card) hold \"     -13.O\", which is not a number", 9},
      {"TabInTheField", "7 1CRD   \t  -13.5\n", CardKind::long_line, "the longitudinal line card 1",
       "column 10 holds a tab, where a card has blanks; columns 9-18 (DR / X1 of a longitudinal line card) do not "
       "hold a number",
       10},
      // A comma that ends DR / X1 moves STA./ Y1 to columns 15-24.
      {"CommaMovesTheNextField", "7 1CRD  -13.5,   1O.0\n", CardKind::long_line, "",
       "column 14 holds a comma, which ends DR / X1 of a longitudinal line card there and moves every later field; "
       "columns 15-24 (STA./ Y1 of a longitudinal line card) then hold \"   1O.0\", which is not a number",
       14},
      // Commas punched to end every field: the field at fault ends at its
      // own comma and is told as it is.
      {"CommaEndsTheFieldAtFault", "7 1CRD  -13.5,1O.0,\n", CardKind::long_line, "",
       "columns 15-19 (STA./ Y1 of a longitudinal line card) hold \"1O.0\", which is not a number", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FatalCardError e = fatal_of(c.text, c.kind, c.expected);
    EXPECT_EQ(e.status(), ExitStatus::conversion);
    EXPECT_EQ(place_message(e), c.message);
    EXPECT_EQ(e.place().first_column, c.column);
  }
}

TEST(CardReader, TheCauseOfAMisplacedCardIsToldByWhoExpectsIt) {
  const FatalCardError e = fatal_of("T 1PARLNORMB      20.0\n8SPAN 02  1\n", CardKind::tline, "a T-line card",
                                    [](long line, const CardFormat& found, char code) {
                                      return found.a_name() + " at line " + std::to_string(line) + " with " + code;
                                    });
  EXPECT_EQ(place_message(e), "a span header card at line 2 with 8");
}

TEST(CardReader, ACardThatStoppedTheReadCanBeReadAgainAsWhatItIs) {
  StringLineSource source("T 1PARLNORMB      20.0\n*B020002SECOND\n");
  CardReader reader(source, "/decks/test.cards");
  EXPECT_FALSE(reader.read_again_if('T'));  // nothing has failed yet
  reader.read(card_format(CardKind::tline), EndOfCards::not_allowed);
  EXPECT_FALSE(reader.read_again_if('T'));
  EXPECT_THROW(reader.read(card_format(CardKind::tline), EndOfCards::not_allowed), FatalCardError);
  // Asking with the wrong code changes nothing, so the request with the right code still succeeds
  // below.
  EXPECT_FALSE(reader.read_again_if('8'));
  EXPECT_TRUE(reader.stopped_at('*'));
  ASSERT_TRUE(reader.read_again_if('*'));
  const CardValues title = *reader.read(card_format(CardKind::first_title), EndOfCards::not_allowed);
  EXPECT_EQ(title.word(2), Word("0002"));
  // Taking the card again does not advance the line number.
  EXPECT_EQ(reader.line_number(), 2);
  // The repeat holds for one read only; this one moves on and finds the end.
  EXPECT_FALSE(reader.read(card_format(CardKind::first_title), EndOfCards::allowed).has_value());
}

}  // namespace
}  // namespace deckgeom
