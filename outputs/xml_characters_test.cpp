#include "outputs/xml_characters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace deckgeom {
namespace {

// Card text into XML both ways: straight into the file (escaped), or handed
// to a library that escapes markup itself (for_escaper).
TEST(XmlCharacters, CardTextBothWays) {
  struct Case {
    std::string name;
    std::string text;
    std::string escaped;
    std::string for_escaper;
  };
  const Case cases[] = {
      {"Plain", "ABUT 1 BRG", "ABUT 1 BRG", "ABUT 1 BRG"},
      {"Markup", "<A&B> \"x\" 'y'", "&lt;A&amp;B&gt; &quot;x&quot; &apos;y&apos;", "<A&B> \"x\" 'y'"},
      {"ControlBytes", std::string("A\0B\tC\nD", 7), "A?B?C?D", "A B C D"},
      {"Delete",
       "A\x7f"
       "B",
       "A?B",
       "A\x7f"
       "B"},
      {"Utf8Kept", "BR\u00DCCKE \u2014 \U0001F309", "BR\u00DCCKE \u2014 \U0001F309", "BR\u00DCCKE \u2014 \U0001F309"},
      {"Latin1Byte", "\xC9T\xC9", "?T?", "?T?"},
      {"CutSequence", "A\xE2\x80", "A??", "A??"},
      {"Surrogate", "\xED\xA0\x80", "???", "???"},
      {"NonCharacter", "\xEF\xBF\xBE", "???", "???"},
      {"Empty", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string escaped = "<";  // appended after what is there
    append_xml_text(escaped, c.text, XmlText::escaped);
    EXPECT_EQ(escaped, "<" + c.escaped);
    std::string for_escaper;
    append_xml_text(for_escaper, c.text, XmlText::for_escaper);
    EXPECT_EQ(for_escaper, c.for_escaper);
    EXPECT_EQ(xml_safe_text(c.text), c.for_escaper);
  }
}

}  // namespace
}  // namespace deckgeom
