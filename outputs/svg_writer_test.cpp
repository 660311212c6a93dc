// Text and numbers of a drawing: card text (any byte) made into valid XML
// text, pixels to a thousandth, coordinates that read back exactly.
#include "outputs/svg_writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace deckgeom {
namespace {

struct TextCase {
  const char* name;
  std::string text;
  std::string xml;
};

TEST(SvgWriter, XmlText) {
  const TextCase cases[] = {
      {"plain", "ABUT 1 BRG", "ABUT 1 BRG"},
      {"markup", "<A&B> \"x\" 'y'", "&lt;A&amp;B&gt; &quot;x&quot; &apos;y&apos;"},
      {"control bytes", std::string("A\0B\tC\x7f", 6), "A?B?C?"},
      {"UTF-8 kept", "BR\u00DCCKE \u2014 \U0001F309", "BR\u00DCCKE \u2014 \U0001F309"},
      {"Latin-1 byte", "\xC9T\xC9", "?T?"},
      {"sequence cut short", "A\xE2\x80", "A??"},
      {"overlong form", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(xml_text(c.text), c.xml) << c.name;
}

TEST(SvgWriter, Numbers) {
  EXPECT_EQ(px_text(12.3456), "12.346");
  EXPECT_EQ(px_text(-0.0004), "0.000");
  EXPECT_EQ(px_text(1000.0), "1000.000");
  // Rounded from the exact binary value: 0.0625 is a tie, kept even.
  EXPECT_EQ(px_text(0.0625), "0.062");
  EXPECT_EQ(px_text(-0.0625), "-0.062");
  EXPECT_EQ(px_text(0.0005), "0.001");  // the double lies just above 0.0005
  EXPECT_EQ(px_text(1e20), "100000000000000000000.000");
  for (double v : {0.1, -13.5, 9986.5, 1.0 / 3.0, 1.0e-300, -2345678.123456789}) {
    EXPECT_EQ(std::strtod(exact_text(v).c_str(), nullptr), v) << exact_text(v);
  }
}

}  // namespace
}  // namespace deckgeom
