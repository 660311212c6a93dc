#include "outputs/landxml_output.hpp"

#include <cstdio>
#include <tuple>
#include <utility>

#include "outputs/landxml_alignment.hpp"
#include "outputs/pnezd_output.hpp"
#include "outputs/printed_values.hpp"
#include "outputs/xml_characters.hpp"

namespace deckgeom {
namespace {

constexpr const char* kNamespace = "http://www.landxml.org/schema/LandXML-1.2";
constexpr const char* kIndent = "  ";
// Depth of a CgPoint under LandXML and CgPoints, and of an Alignments
// element under LandXML, for their indentation.
constexpr unsigned kPointDepth = 2;
constexpr unsigned kAlignmentsDepth = 1;
// Stands in the skeleton document where the problems go; the text is cut there.
constexpr const char* kProblemsMarker = "problems";

// Collects the text pugixml writes.
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

// The text of an element printed around a marker comment, cut into the part
// before the marker's line and the part after it.
std::pair<std::string, std::string> cut_at_marker(const std::string& text) {
  const std::string marker = std::string("<!--") + kProblemsMarker + "-->";
  const std::size_t at = text.find(marker);
  const std::size_t line_begin = text.rfind('\n', at) + 1;
  const std::size_t line_end = text.find('\n', at) + 1;
  return {text.substr(0, line_begin), text.substr(line_end)};
}

// The end tag of a CgPoints element under the root.
constexpr const char* kPointsEndTag = "  </CgPoints>\n";

}  // namespace

XmlDateTime xml_date_time(const std::tm& t) {
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return {date, time};
}

LandXmlOutput::LandXmlOutput(ByteSink& sink, const XmlDateTime& written) : sink_(sink) {
  // The whole document without its problems, written by pugixml and cut
  // where they go into the part before them and the part after them.
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("LandXML");
  root.append_attribute("xmlns") = kNamespace;
  root.append_attribute("version") = "1.2";
  root.append_attribute("date") = written.date.c_str();
  root.append_attribute("time") = written.time.c_str();
  pugi::xml_node imperial = root.append_child("Units").append_child("Imperial");
  imperial.append_attribute("linearUnit") = "USSurveyFoot";
  imperial.append_attribute("areaUnit") = "squareFoot";
  imperial.append_attribute("volumeUnit") = "cubicFeet";
  imperial.append_attribute("temperatureUnit") = "fahrenheit";
  imperial.append_attribute("pressureUnit") = "inHG";
  imperial.append_attribute("angularUnit") = "decimal degrees";
  imperial.append_attribute("directionUnit") = "decimal degrees";
  pugi::xml_node application = root.append_child("Application");
  application.append_attribute("name") = "deckgeom";
  application.append_attribute("desc") = "plan geometry and finished elevations of bridge decks";
  application.append_attribute("version") = DECKGEOM_VERSION;
  root.append_child(pugi::node_comment).set_value(kProblemsMarker);

  std::string text;
  StringWriter writer(text);
  doc.save(writer, kIndent, pugi::format_indent, pugi::encoding_utf8);
  std::tie(head_, tail_) = cut_at_marker(text);
}

void LandXmlOutput::write_head_once() {
  if (head_written_) return;
  head_written_ = true;
  sink_.write(head_);
}

void LandXmlOutput::close_points() {
  if (!points_open_) return;
  points_open_ = false;
  sink_.write(kPointsEndTag);
}

void LandXmlOutput::alignment_read(const AlignmentRead& event) {
  const TitleState& title = event.title;
  write_head_once();
  close_points();
  problem_ = xml_safe_text(trim(title.problem_no.str()));
  problem_name_ = problem_;
  for (int k = 2; names_taken_.count(problem_name_) != 0; ++k) problem_name_ = problem_ + "-" + std::to_string(k);
  names_taken_.insert(problem_name_);
  points_name_ = problem_name_;
  part_.reset();
  append_alignment(part_, event.model, title, problem_name_);
  text_.clear();
  StringWriter writer(text_);
  part_.first_child().print(writer, kIndent, pugi::format_indent, pugi::encoding_utf8, kAlignmentsDepth);
  sink_.write(text_);
}

void LandXmlOutput::row(const RowEvent& event) {
  write_head_once();
  numbering_.row(event.record(), event.printed(), &settled_);
  for (const SettledPoint& settled : settled_) write_point(settled);
  settled_.clear();
}

void LandXmlOutput::problem_done(const ProblemDone&) {
  // No later problem shares a bent with this one: its points all go into
  // its own CgPoints element.
  write_waiting_points();
}

void LandXmlOutput::write_waiting_points() {
  numbering_.finish(settled_);
  for (const SettledPoint& settled : settled_) write_point(settled);
  settled_.clear();
}

void LandXmlOutput::write_point(const SettledPoint& settled) {
  // A point with no plan position to print has no place in the document;
  // its number stays taken, so that names keep matching the point file.
  if (settled.y_ft.empty() || settled.x_ft.empty()) return;
  std::string position = settled.y_ft + " " + settled.x_ft;
  if (!settled.elevation_ft.empty()) position += " " + settled.elevation_ft;

  std::string problem = xml_safe_text(trim(settled.rec.problem_no.str()));
  if (problem == problem_) problem = problem_name_;
  if (!points_open_ || problem != points_name_) {
    close_points();
    points_open_ = true;
    points_name_ = problem;
    part_.reset();
    pugi::xml_node points = part_.append_child("CgPoints");
    points.append_attribute("name") = problem.c_str();
    points.append_child(pugi::node_comment).set_value(kProblemsMarker);
    text_.clear();
    StringWriter writer(text_);
    points.print(writer, kIndent, pugi::format_indent, pugi::encoding_utf8, kAlignmentsDepth);
    sink_.write(cut_at_marker(text_).first);
  }

  // A point is one line, written as pugixml writes it (a run writes
  // hundreds of thousands): the description with &, < and " escaped, the
  // position, which holds only digits, signs, points and blanks, as it is.
  text_.clear();
  for (unsigned depth = 0; depth < kPointDepth; ++depth) text_ += kIndent;
  text_ += "<CgPoint name=\"";
  text_ += std::to_string(settled.number);
  text_ += "\" desc=\"";
  const std::string desc = xml_safe_text(pnezd_description(settled));
  std::size_t from = 0;
  for (std::size_t k = 0; k < desc.size(); ++k) {
    const char c = desc[k];
    if (c != '&' && c != '<' && c != '"') continue;
    text_.append(desc, from, k - from);
    text_ += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&quot;";
    from = k + 1;
  }
  text_.append(desc, from, std::string::npos);
  text_ += "\">";
  text_ += position;
  text_ += "</CgPoint>\n";
  sink_.write(text_);
}

void LandXmlOutput::finish() {
  if (finished_) return;
  finished_ = true;
  write_head_once();
  write_waiting_points();
  close_points();
  sink_.write(tail_);
  sink_.finish();
}

}  // namespace deckgeom
