/*
 * Tests the path from values to report bytes stage by stage: the text of one field, the lines of a
 * layout, and the carriage-control bytes ReportWriter sends to a sink. Field editing is compared
 * with hand-worked cases and, over seeded random values, with plain string rules. Writing behind
 * must give the same bytes as writing in line, and a sink that fails on purpose shows how an error
 * on the writing thread reaches the caller.
 */
#include "text/report_writer.hpp"

#include <gtest/gtest.h>

#include "cards/fatal_error.hpp"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace deckgeom {
namespace {

// For layouts that give exactly one line. EXPECT_EQ carries on after a failure, so the empty case
// is handled before lines[0] is read.
std::string line_of(const char* layout, std::initializer_list<ReportValue> values) {
  auto lines = build_lines(EditLayout(layout), std::span<const ReportValue>(values.begin(), values.size()));
  EXPECT_EQ(lines.size(), 1u);
  return lines.empty() ? "" : lines[0].text;
}

TEST(EditReal, Rounding) {
  struct Case {
    double value;
    int w, d;
    const char* text;
  } cases[] = {
      {0.5, 6, 4, "0.5000"},
      {10.0, 6, 4, "******"},
      {-0.5, 6, 4, "-.5000"},
      {-0.5, 7, 4, "-0.5000"},
      {0.5, 5, 4, ".5000"},
      {12.34567, 10, 4, "   12.3457"},
      {-1234.5, 12, 4, "  -1234.5000"},
      {0.0, 6, 4, "0.0000"},
      {-0.00001, 7, 4, " 0.0000"},
      {1.25, 5, 2, " 1.25"},
      {99.99996, 8, 4, "100.0000"},
      {1.5, 4, 0, "  2."},
      {std::numeric_limits<double>::quiet_NaN(), 5, 1, "*****"},
      {std::numeric_limits<double>::infinity(), 5, 1, "*****"},
  };
  // -0.5 needs seven characters as -0.5000, so in a width of 6 the zero before the point is
  // dropped; 10.0000 has no such zero and becomes asterisks. -0.00001 rounds to zero and loses its
  // minus sign.
  for (const Case& c : cases) EXPECT_EQ(edit_real(c.value, c.w, c.d), c.text) << c.value;
}

// The Fw.d field as plain rules over std::to_chars' exact digits: the
// reference the in-place editing must match character for character.
std::string reference_fw_d(double value, int w, int d) {
  const std::size_t width = static_cast<std::size_t>(w);
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, d);
  if (ec != std::errc()) return std::string(width, '*');
  std::string digits(buf, end);
  // std::to_chars writes no point when d is 0, but the field shows one: "2" becomes "2.".
  if (d == 0) digits += '.';
  // The sign depends on the rounded digits, not on the value alone: -0.00001 with four decimals
  // gives 0.0000, where no digit but zero is found.
  const bool negative = value < 0.0 && digits.find_first_not_of("0.") != std::string::npos;
  std::string text = (negative ? "-" : "") + digits;
  // The zero before the point goes only when the text is too long with it: 0.5000 in a width of 5
  // becomes .5000.
  if (text.size() > width && digits.rfind("0.", 0) == 0) text = (negative ? "-" : "") + digits.substr(1);
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

TEST(EditReal, SameAsTheRulesOverExactDigits) {
  std::mt19937_64 random(1214);
  std::uniform_int_distribution<int> width_of(1, 16), decimals_of(0, 10);
  for (double scale : {1e-6, 0.5, 1.0, 99.0, 1e4, 1e8, 1e13, 1e18, 1e25}) {
    std::uniform_real_distribution<double> value_of(-scale, scale);
    for (int k = 0; k < 20000; ++k) {
      const double v = value_of(random);
      const int w = width_of(random), d = decimals_of(random);
      ASSERT_EQ(edit_real(v, w, d), reference_fw_d(v, w, d)) << v << " F" << w << "." << d;
    }
  }
}

TEST(EditInteger, WidthAndAsterisks) {
  EXPECT_EQ(edit_integer(0, 3), "  0");
  EXPECT_EQ(edit_integer(-12, 3), "-12");
  EXPECT_EQ(edit_integer(-123, 3), "***");
  EXPECT_EQ(edit_integer(1234567, 7), "1234567");
  EXPECT_EQ(line_of("I5", {1.9}), "    1");
  EXPECT_EQ(line_of("I5", {-1.9}), "   -1");
  EXPECT_EQ(line_of("I3", {1e300}), "***");
  EXPECT_EQ(line_of("I3", {Unprintable{}}), "***");
}

TEST(EditInteger, TheDigitsRightAlignedOrAsterisks) {
  std::mt19937_64 random(1215);
  std::vector<std::int64_t> values = {0,
                                      9,
                                      10,
                                      99,
                                      100,
                                      -1,
                                      -9,
                                      -10,
                                      std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()};
  // The right shift keeps the sign and drops up to 63 bits, so the values run from full length
  // down to 0 or -1.
  for (int k = 0; k < 20000; ++k) values.push_back(static_cast<std::int64_t>(random()) >> (k % 64));
  for (const std::int64_t v : values) {
    const std::string digits = std::to_string(v);
    // The longest text, that of the smallest 64-bit integer, has 20 characters, so a width of 21
    // still pads it by one.
    for (int w = 0; w <= 21; ++w) {
      const std::size_t width = static_cast<std::size_t>(w);
      const std::string expected =
          digits.size() > width ? std::string(width, '*') : std::string(width - digits.size(), ' ') + digits;
      ASSERT_EQ(edit_integer(v, w), expected) << v << " I" << w;
    }
  }
}

TEST(BuildLines, CharacterFields) {
  EXPECT_EQ(line_of("A5", {Word("0012")}), " 0012");
  EXPECT_EQ(line_of("A4", {Word("AB")}), "AB  ");
  EXPECT_EQ(line_of("A2", {Word("ABCD")}), "AB");
  EXPECT_EQ(line_of("A4 \"|\"", {Word("    ")}), "    |");
}

TEST(BuildLines, PositioningAndLength) {
  // Tn moves left and overwrites; the line ends at its rightmost written column.
  EXPECT_EQ(line_of(R"(I5 I3 F6.2 T6 "-" T9 "-")", {45.0, 30.0, 15.0}), "   45-30-15.00");
  // Moving over columns writes nothing: 4X or T10 at the end adds no blanks, while columns skipped
  // before a later literal are filled with them.
  EXPECT_EQ(line_of(R"("X" 4X)", {}), "X");
  EXPECT_EQ(line_of(R"(3X "A")", {}), "   A");
  EXPECT_EQ(line_of(R"("ABCDEF" T3 "z")", {}), "ABzDEF");
  EXPECT_EQ(line_of(R"("A" T10)", {}), "A");
}

TEST(BuildLines, StopsAtFirstFieldWithoutValue) {
  // The literal before a field without a value is still written; the one after it is not.
  EXPECT_EQ(line_of(R"("0ERROR" I3 " PROB. NO. " A4)", {}), "0ERROR");
  EXPECT_EQ(line_of(R"("A" I3 "B" I3 "C")", {std::int64_t{1}}), "A  1B");
}

TEST(BuildLines, SlashStartsNewLinesAndRepeatsExpand) {
  // Each slash ends a line, so the second yields the empty one, and the repeated group takes one
  // value per copy.
  auto lines = build_lines(EditLayout(R"("0" / / 26X "T" 2(I2 "," ))"),
                           std::vector<ReportValue>{std::int64_t{1}, std::int64_t{2}});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "0");
  EXPECT_EQ(lines[1].text, "");
  EXPECT_EQ(lines[2].text, std::string(26, ' ') + "T 1, 2,");
  auto prompt = build_lines(EditLayout(R"(" ENTER:" $)"), {});
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_TRUE(prompt[0].open);
}

TEST(ReportWriter, CarriageControlBytes) {
  StringSink sink;
  ReportWriter report(sink);
  report.write(EditLayout(R"("0A")"));
  report.write(EditLayout(R"("0B")"));
  report.write(EditLayout(R"(" C")"));
  report.write(EditLayout(R"("1D")"));
  report.write(EditLayout(R"("+E")"));
  report.write(EditLayout("/"));  // two empty lines
  report.close();
  // The second call returns at once, so the closing LF appears only once.
  report.close();
  // The first "0" gives one LF because no line came before it, the second gives two. The "/" makes
  // two empty lines, each LF CR, and close() adds the last LF.
  EXPECT_EQ(sink.bytes(), "\nA\r\n\nB\r\nC\r\fD\rE\r\n\r\n\r\n");
}

TEST(ReportWriter, FirstLineRules) {
  for (auto [layout, bytes] : {std::pair{R"(" A")", "A\r\n"}, std::pair{R"("0A")", "\nA\r\n"},
                               std::pair{R"("1A")", "\fA\r\n"}, std::pair{R"("+A")", "A\r\n"}}) {
    StringSink sink;
    ReportWriter report(sink);
    report.write(EditLayout(layout));
    report.close();
    EXPECT_EQ(sink.bytes(), bytes) << layout;
  }
  StringSink sink;
  ReportWriter report(sink);
  report.close();
  EXPECT_EQ(sink.bytes(), "");  // no line, no closing LF
}

TEST(ReportWriter, SectionTitleExample) {
  // After some line, "0" / / 26X "LOCATION DATA" writes LF LF CR, LF CR, LF, 25 blanks, the title, CR.
  StringSink sink;
  ReportWriter report(sink);
  report.write(EditLayout(R"(" X")"));
  report.write(EditLayout(R"("0" / / 26X "LOCATION DATA")"));
  // The report is still open here, so no closing LF follows the title. The first of the 26 blanks
  // is taken as the carriage control, which leaves 25.
  EXPECT_EQ(sink.bytes(), "X\r\n\n\r\n\r\n" + std::string(25, ' ') + "LOCATION DATA\r");
}

// Rows of every kind of field, and lines of every carriage control, many
// batches' worth: written behind the caller they must come out byte for
// byte as written in line, in the same order.
void write_rows(ReportWriter& report, int rows) {
  // Static because a writer behind needs its layouts until it is gone, and that is after this
  // function has returned.
  static const EditLayout row("\"0\" I6 F12.4 1X A4 2F9.2");
  static const EditLayout page("\"1PAGE\" I4 / \"+\" T3 \"-\"");
  for (int k = 0; k < rows; ++k) {
    if (k % 500 == 0) report.write(page, {std::int64_t{k / 500}});
    report.write(row, {std::int64_t{k}, k * 0.3125, Word("ROW"), -k / 7.0, std::nan("")});
    if (k % 97 == 0) report.write_line(" A BUILT LINE " + std::to_string(k));
  }
}

TEST(ReportWriter, WritingBehindKeepsEveryByteInOrder) {
  StringSink in_line_sink, behind_sink;
  ReportWriter in_line(in_line_sink);
  ReportWriter behind(behind_sink, WriteMode::behind);
  write_rows(in_line, 5000);
  write_rows(behind, 5000);
  in_line.close();
  // Closing drains the lines still waiting, so the sinks can be compared only after it.
  behind.close();
  // Two reports cut short alike would also be equal; the size shows that the rows are there.
  EXPECT_GT(behind_sink.bytes().size(), 200000u);
  EXPECT_TRUE(behind_sink.bytes() == in_line_sink.bytes());
}

// A sink that takes `room` bytes, then fails once and stays failed,
// writing nothing more, as the report file does when its disk is full.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t room) : room_(room) {}
  void write(std::string_view bytes) override {
    // Later writes are dropped without another throw, which keeps `failures` at 1.
    if (failed_) return;
    if (bytes.size() > room_) {
      failed_ = true;
      ++failures;
      throw FileError("cannot write report file r.rpt: No space left on device");
    }
    room_ -= bytes.size();
    written += bytes.size();
  }
  std::size_t written = 0;
  std::atomic<int> failures{0};  // read by the caller while the writing thread writes

 private:
  std::size_t room_;
  bool failed_ = false;
};

TEST(ReportWriter, AWriteErrorBehindStopsTheCallerSoonAndOnce) {
  FullSink sink(10000);
  ReportWriter report(sink, WriteMode::behind);
  // Declared after `report`, a plain local would be destroyed before it, but the layout must
  // outlive the writer; static storage does.
  static const EditLayout row("\"0\" I6 F12.4");
  // Stays -1 until the caller sees that the sink has failed, then counts the rows whose write
  // returned without a throw, that one included.
  int rows_after_failure = -1;
  try {
    for (int k = 0; k < 100000; ++k) {
      report.write(row, {std::int64_t{k}, k * 0.5});
      if (sink.failures > 0 && rows_after_failure < 0) rows_after_failure = 0;
      if (rows_after_failure >= 0) ++rows_after_failure;
    }
    FAIL() << "the write error never reached the caller";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "cannot write report file r.rpt: No space left on device");
  }
  // The caller hears of it within a few batches of lines, not at the end.
  EXPECT_LT(rows_after_failure, 1000);
  EXPECT_NO_THROW(report.close());  // told once only
  EXPECT_EQ(sink.failures, 1);
}

TEST(EditLayout, ParsesCountsGroupsAndLiterals) {
  EditLayout card("A1 3F10.4 F3.0 F2.0 F4.2 F10.4");
  EXPECT_EQ(card.field_count(), 8);
  EditLayout group("2(F13.4 I4 I3 F6.2)");
  EXPECT_EQ(group.field_count(), 8);
  // Index 5 is the I4 of the second copy: a group is stored expanded, not as a count.
  EXPECT_EQ(group.items()[5].kind, EditKind::i);
  EditLayout quoted(R"("say ""hi""" 18A4)");
  EXPECT_EQ(quoted.items()[0].text, "say \"hi\"");
  EXPECT_EQ(quoted.field_count(), 18);
  EXPECT_THROW(EditLayout("F10"), std::logic_error);
  EXPECT_THROW(EditLayout("X"), std::logic_error);
  EXPECT_THROW(EditLayout("(A4"), std::logic_error);
}

}  // namespace
}  // namespace deckgeom
