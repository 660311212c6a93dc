/*
 * Hand-made rows go through LandXmlOutput into a string sink, and the finished bytes are parsed
 * back with pugixml, so the checks read the document as an importing program would. finish() has
 * to come before the parse, since the closing tags are written only there. Escaping and repeated
 * tags are checked on the raw bytes, because a parsed tree no longer shows how a character was
 * escaped.
 */
#include "outputs/landxml_output.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

#include <pugixml.hpp>

#include "outputs/output_test_support.hpp"
#include "outputs/result_record_test_support.hpp"

namespace deckgeom {
namespace {

constexpr const char* kLandXmlNamespace = "http://www.landxml.org/schema/LandXML-1.2";

// EXPECT rather than ASSERT, as a gtest ASSERT can't be used in a function that returns a value:
// after a parse error the test goes on with what was read.
pugi::xml_document parsed(const std::string& bytes) {
  pugi::xml_document doc;
  const pugi::xml_parse_result result =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  EXPECT_TRUE(result) << result.description() << " at " << result.offset << "\n" << bytes;
  return doc;
}

TEST(LandXmlOutput, CgPointsNamedAndDescribedAsInThePointFile) {
  StringSink sink;
  LandXmlOutput xml(sink, XmlDateTime{"2026-12-15", "01:02:03"});
  testing::feed_row(xml, testing::bent_record());
  testing::feed_row(xml, testing::tline_record());  // no X to print: left out, its number stays taken
  ResultRecord point = testing::coordinate_record();
  point.elevation_ft = 1.0e12;  // asterisks: a point in plan only
  testing::feed_row(xml, point);
  xml.finish();

  const pugi::xml_document doc = parsed(sink.bytes());
  // A missing element gives a null node whose attributes read as "", so the comparisons below fail
  // without a crash.
  const pugi::xml_node root = doc.child("LandXML");
  EXPECT_STREQ(root.attribute("xmlns").value(), kLandXmlNamespace);
  EXPECT_STREQ(root.attribute("version").value(), "1.2");
  EXPECT_STREQ(root.child("Units").child("Imperial").attribute("linearUnit").value(), "USSurveyFoot");

  struct Expected {
    const char* name;
    const char* desc;
    const char* text;
  } expected[] = {
      {"1", "BENT 0012 S01 L3 B2", "9986.5000 40.0000 815.7633"},
      {"3", "COOR 0012 P3 P3", "9990.0000 35.5000"},
  };
  std::size_t i = 0;
  // The default parse drops text that is only white space, so indentation adds no children here.
  for (const pugi::xml_node p : root.child("CgPoints").children()) {
    // Stops the test before a surplus point would index past the array; the count after the loop
    // catches missing ones.
    ASSERT_LT(i, std::size(expected));
    EXPECT_STREQ(p.name(), "CgPoint");
    EXPECT_STREQ(p.attribute("name").value(), expected[i].name);
    EXPECT_STREQ(p.attribute("desc").value(), expected[i].desc);
    EXPECT_STREQ(p.child_value(), expected[i].text);
    ++i;
  }
  EXPECT_EQ(i, std::size(expected));
  EXPECT_STREQ(root.attribute("date").value(), "2026-12-15");
  EXPECT_STREQ(root.attribute("time").value(), "01:02:03");
  EXPECT_STREQ(root.child("Application").attribute("name").value(), "deckgeom");
  EXPECT_STREQ(root.child("Application").attribute("version").value(), DECKGEOM_VERSION);
}

TEST(LandXmlOutput, AnyBytesInRemarksStillGiveAWellFormedDocument) {
  StringSink sink;
  LandXmlOutput xml(sink);
  ResultRecord point = testing::coordinate_record();
  // A control character, a byte that begins no UTF-8 character, a cut
  // two-byte character, markup characters, and a valid degree sign.
  point.type = "A\x01\xff<";
  point.problem_no = "&\"\xC2";
  testing::feed_row(xml, point);
  point.type = "\xC2\xB0";
  testing::feed_row(xml, point);
  xml.finish();
  const pugi::xml_document doc = parsed(sink.bytes());
  const pugi::xml_node first = doc.child("LandXML").child("CgPoints").first_child();
  // Byte by byte: \x01 became a space, \xff and the lone \xC2 a question mark each, and the markup
  // characters came back whole.
  EXPECT_STREQ(first.attribute("desc").value(), "COOR &\"? P3 A ?<");
  // As pugixml writes an attribute: &, < and " escaped, > and ' as they are.
  EXPECT_NE(sink.bytes().find("\n    <CgPoint name=\"1\" desc=\"COOR &amp;&quot;? P3 A ?&lt;\">"), std::string::npos)
      << sink.bytes();
  // The complete pair \xC2\xB0 passes unchanged, while the cut \xC2 still in problem_no is
  // replaced again.
  EXPECT_STREQ(first.next_sibling().attribute("desc").value(), "COOR &\"? P3 \xC2\xB0");
}

TEST(LandXmlOutput, CompleteWithoutPointsAndAfterAStoppedRun) {
  StringSink sink;
  LandXmlOutput xml(sink);
  xml.finish();
  xml.finish();  // once more after a failure: the closing tags are not repeated
  const pugi::xml_document doc = parsed(sink.bytes());
  EXPECT_TRUE(doc.child("LandXML").child("Units"));
  EXPECT_FALSE(doc.child("LandXML").child("CgPoints"));
  // First and last find agree only if the tag occurs once; the parse above rules out that it is
  // absent.
  EXPECT_EQ(sink.bytes().find("</LandXML>"), sink.bytes().rfind("</LandXML>"));
}

TEST(LandXmlOutput, DateAndTimeAsXmlWritesThem) {
  // 1700000000 s after 1970-01-01 00:00:00 UTC is Tuesday 2023-11-14 22:13:20 UTC;
  // 0 s is the epoch itself.
  for (const auto& [seconds, date, time] :
       {std::tuple<std::time_t, const char*, const char*>{1700000000, "2023-11-14", "22:13:20"},
        {0, "1970-01-01", "00:00:00"}}) {
    // std::tm counts years from 1900 and months from 0, so the first case holds 123 and 10 for
    // 2023-11; the epoch case checks the padding with zeros.
    std::tm t{};
    ASSERT_NE(gmtime_r(&seconds, &t), nullptr);
    const XmlDateTime written = xml_date_time(t);
    EXPECT_EQ(written.date, date);
    EXPECT_EQ(written.time, time);
  }
}

}  // namespace
}  // namespace deckgeom
