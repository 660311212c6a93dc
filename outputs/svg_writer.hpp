// The text of a plan drawing in SVG: elements with attributes appended to a
// string, text made safe for XML (a card may hold any byte), pixel positions
// to a thousandth and plan coordinates in feet written exactly, so that a
// reader gets back the very numbers the report printed from.
#pragma once

#include <string>
#include <string_view>

namespace deckgeom {

// Text for XML character data or a quoted attribute value: &, <, >, " and '
// are escaped; bytes that are neither printable ASCII nor part of a valid
// UTF-8 character (control characters, a stray high byte) become '?'.
// (append_xml_text with XmlText::escaped.)
std::string xml_text(std::string_view text);

// A pixel position or length to a thousandth of a pixel ("12.345").
std::string px_text(double value_px);
// The same, appended to `out`.
void append_px_text(std::string& out, double value_px);

// A number written with the fewest digits that read back as the same double
// (plan coordinates in feet, the drawing's scale).
std::string exact_text(double value);

// One element being written: `SvgElement(out, "line").attr("x1", 3.0).close()`
// appends `<line x1="3.000"/>`. Numbers given as double are pixels.
class SvgElement {
 public:
  SvgElement(std::string& out, std::string_view name);
  // Starts an attribute whose value the caller appends, already safe for
  // XML, and ends with end_attr().
  std::string& begin_attr(std::string_view name);
  SvgElement& end_attr();
  SvgElement& attr(std::string_view name, std::string_view value);
  SvgElement& attr(std::string_view name, const char* value) { return attr(name, std::string_view(value)); }
  SvgElement& attr(std::string_view name, double value_px);
  // Ends the element without content.
  void close();
  // Ends the element with text content (escaped).
  void text(std::string_view content);
  // Ends the start tag; the caller writes the content and end_tag().
  void open();
  void end_tag();

 private:
  std::string& out_;
  std::string_view name_;  // element names are literals
};

}  // namespace deckgeom
