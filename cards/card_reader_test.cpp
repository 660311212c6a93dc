#include "cards/card_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "cards/fatal_error.hpp"

namespace deckgeom {
namespace {

// Reads one card from `text` with `layout`.
CardValues read_one(const std::string& text, const char* layout) {
  StringLineSource source(text);
  CardReader reader(source, "/decks/test.cards");
  return *reader.read(EditLayout(layout), EndOfCards::not_allowed);
}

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
      {"     12345", 4, 1.2345},  {"12345     ", 4, 1.2345},  {"1 2 3     ", 4, 0.0123},
      {"   -12.5  ", 4, -12.5},   {"          ", 4, 0.0},     {"    1.5E2 ", 4, 150.0},
      {"  1.5     ", 4, 1.5},     {"1.5d2", 4, 150.0},        {"1.5e-1", 4, 0.15},
      {"1.5D+1", 0, 15.0},        {"1.5+2", 4, 150.0},        {"15-1", 0, 1.5},
      {"12345+1", 4, 12.345},     {"-", 4, 0.0},              {"+", 4, 0.0},
      {"45", 0, 45.0},            {"5", 2, 0.05},             {"-5", 2, -0.05},
      {"1.", 4, 1.0},             {".5", 4, 0.5},             {"+1.5", 4, 1.5},
      {"1e-999", 4, 0.0},  // below the smallest double: zero
  };
  for (const Case& c : cases) {
    auto v = convert_real_field(c.field, c.decimals);
    ASSERT_TRUE(v.has_value()) << c.field;
    EXPECT_EQ(*v, c.value) << "field '" << c.field << "'";
  }
  // A negative value too small for a double is a zero of its sign.
  EXPECT_TRUE(std::signbit(convert_real_field("-1e-999", 4).value()));
}

TEST(RealField, ConversionErrors) {
  for (const char* field : {"1.5A", "1.5E", "1.5E+", "1.2.3", "1\t5", "E5", "1.5-", "--1", "1,5", "1e999", "x"}) {
    EXPECT_FALSE(convert_real_field(field, 4).has_value()) << "field '" << field << "'";
  }
}

TEST(IntegerField, ConversionRules) {
  struct Case {
    const char* field;
    std::int32_t value;
  } cases[] = {{"   ", 0}, {" 1 ", 1}, {"1 2", 12}, {"- 5", -5}, {"  -", 0}, {"+7", 7},
               {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
  for (const Case& c : cases) {
    auto v = convert_integer_field(c.field);
    ASSERT_TRUE(v.has_value()) << c.field;
    EXPECT_EQ(*v, c.value) << "field '" << c.field << "'";
  }
  for (const char* field : {" 1.", "1-", "a", "\t1", "2147483648", "-2147483649", "99999999999999999999"}) {
    EXPECT_FALSE(convert_integer_field(field).has_value()) << "field '" << field << "'";
  }
}

TEST(CardReader, CommaEndsNumericFieldAndShiftsLaterFields) {
  CardValues card = read_one("2.5,    3.25  ", "2F10.4");
  EXPECT_EQ(card.real(0), 2.5);
  EXPECT_EQ(card.real(1), 3.25);
  // A comma right at the start reads zero; in a character field it is a character.
  card = read_one(",7 A,B", "I3 I2 A3");
  EXPECT_EQ(card.integer(0), 0);
  EXPECT_EQ(card.integer(1), 7);
  EXPECT_EQ(card.word(2), Word("A,B"));
  // With implied decimals the digits before the comma still take them.
  card = read_one("125,1", "F6.2 F3.0");
  EXPECT_EQ(card.real(0), 1.25);
  EXPECT_EQ(card.real(1), 1.0);
}

TEST(CardReader, ShortCardReadsAsBlanks) {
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
  EXPECT_EQ(fatal_status("", "F10.4", &message), ExitStatus::end_of_file);
  EXPECT_EQ(message, "end-of-file during read, unit 5, file /decks/test.cards");
  EXPECT_EQ(fatal_status(std::string("1\0002", 3), "I3"), ExitStatus::conversion);
}

}  // namespace
}  // namespace deckgeom
