// --landxml: the computed points as a LandXML 1.2 document for CAD and survey
// software: the units (US survey feet), then one CgPoint per point with the
// text "northing easting elevation", named by its number in the point file
// (from 1 over the whole run, a point two spans share once) and described as
// there ("TLINE 0012 S01 L3 T5").
//
// The document is streamed: its head is written with the first point, each
// point as it is computed, and the closing tags by finish(), so memory stays
// the same for decks of any size. The date and time the schema requires are
// fixed values, not the time of the run, so that the same deck always gives
// the same file.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "cards/report_writer.hpp"
#include "outputs/point_numbering.hpp"
#include "problem/run_observer.hpp"

namespace deckgeom {

class LandXmlOutput : public RunObserver {
 public:
  explicit LandXmlOutput(ByteSink& sink);
  void row(const ResultRecord& rec) override;
  // Writes the closing tags (the head too when no point came) and flushes
  // the sink: also after a run that stopped, the document is complete.
  void finish();

 private:
  void write_head_once();
  void write_point(const SettledPoint& settled);

  ByteSink& sink_;
  std::string head_;  // declaration, root start tag, units, CgPoints start tag
  std::string tail_;  // closing tags of CgPoints and of the root
  bool head_written_ = false;
  bool finished_ = false;
  PointNumbering numbering_;           // numbers as in the point file, a shared bent point once
  std::vector<SettledPoint> settled_;  // points ready to be written, reused
  pugi::xml_document point_;  // the point being written, reused
  std::string text_;          // its XML text, reused
};

// Text for an XML attribute: a control character becomes a blank and a byte
// that is no part of a valid UTF-8 character becomes "?", so that remarks
// punched with any bytes still give a well-formed document.
std::string xml_safe_text(std::string_view text);

}  // namespace deckgeom
