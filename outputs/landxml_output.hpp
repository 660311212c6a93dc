// --landxml: the run as a LandXML 1.2 document for CAD, survey and civil
// design software: the units (US survey feet), then for each problem its
// alignment (the survey line and the profile grade line, as an Alignments
// element named by the problem number) and its computed points (a CgPoints
// element named the same; a problem number the deck has used before takes a
// suffix, "0001-2" for its second problem, so that no two names are the
// same): one CgPoint per point with the text "northing
// easting elevation", named by its number in the point file (from 1 over the
// whole run, a point two spans share once) and described as there
// ("TLINE 0012 S01 L3 T5").
//
// The document is streamed: its head is written first, each problem's
// alignment once its cards are read, each point as it is computed, and the
// closing tags by finish(), so memory stays the same for decks of any size.
// The root carries the date and time of the run, and an Application element
// names the program and its version.
#pragma once

#include <ctime>
#include <set>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "text/byte_sink.hpp"
#include "outputs/output.hpp"
#include "outputs/point_numbering.hpp"
#include "outputs/xml_characters.hpp"

namespace deckgeom {

// The date and time on the document's root, as XML writes them.
struct XmlDateTime {
  std::string date = "1970-01-01";  // YYYY-MM-DD
  std::string time = "00:00:00";    // HH:MM:SS
};
XmlDateTime xml_date_time(const std::tm& t);

class LandXmlOutput : public Output {
 public:
  explicit LandXmlOutput(ByteSink& sink, const XmlDateTime& written = {});
  void alignment_read(const AlignmentRead& event) override;
  void row(const RowEvent& event) override;
  void problem_done(const ProblemDone& event) override;
  // Writes the closing tags (the head too when no point came) and flushes
  // the sink: also after a run that stopped, the document is complete.
  void finish() override;

 private:
  void write_head_once();
  void close_points();
  void write_point(const SettledPoint& settled);
  void write_waiting_points();

  ByteSink& sink_;
  std::string head_;  // declaration, root start tag, units
  std::string tail_;  // closing tag of the root
  bool head_written_ = false;
  std::string points_name_;   // the name of the problem whose points come next
  std::string problem_;       // the problem whose alignment was read last, as punched (trimmed)
  std::string problem_name_;  // its name, unique in the document
  std::set<std::string> names_taken_;
  bool points_open_ = false;  // a CgPoints element is open
  bool finished_ = false;
  PointNumbering numbering_;           // numbers as in the point file, a shared bent point once
  std::vector<SettledPoint> settled_;  // points ready to be written, reused
  pugi::xml_document part_;            // the point or alignment being written, reused
  std::string text_;                   // its XML text, reused
};

}  // namespace deckgeom
