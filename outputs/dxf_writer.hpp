// A DXF drawing (AutoCAD R12 ASCII) written through dxflib onto a byte sink,
// section by section as the drawing is produced: the header and the layer
// table first, then block definitions one at a time, then the entities. Each
// real number is written with the fewest digits that read back as the same
// double, so a value given as a report's printed digits reads back as them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plan_point.hpp"
#include "text/byte_sink.hpp"

class DL_Dxf;

namespace deckgeom {

struct DxfLayer {
  std::string name;  // capitals, digits, '-' and '_' only
  int color = 7;     // AutoCAD colour index
};

// A point of the drawing: its plan position in feet and its elevation (0 for
// the plan-only survey line and its marks).
struct XYZ {
  PlanPoint at;
  double z = 0.0;
};

class DxfWriter {
 public:
  // Writes the header and the tables, with `layers` besides layer "0".
  DxfWriter(ByteSink& sink, const std::vector<DxfLayer>& layers);
  ~DxfWriter();
  DxfWriter(const DxfWriter&) = delete;
  DxfWriter& operator=(const DxfWriter&) = delete;

  // A block definition with its base point at the origin; the entities
  // written until end_block() belong to it.
  void begin_block(const std::string& name);
  void end_block();
  // Ends the block definitions and begins the drawing's own entities.
  void begin_entities();
  // Ends the entities and the file, and flushes the sink.
  void end();

  void point(const std::string& layer, XYZ p);
  void line(const std::string& layer, XYZ a, XYZ b);
  // A circular arc in the XY plane, counterclockwise from start to end,
  // angles in degrees from +X.
  void arc(const std::string& layer, XYZ center, double radius, double start_deg, double end_deg);
  // One line of text, its left end of the baseline at p; bytes that are no
  // printable ASCII become '?'.
  void text(const std::string& layer, XYZ p, double height, std::string_view text);
  // A 3D polyline through the vertices in order.
  void polyline_3d(const std::string& layer, const std::vector<XYZ>& vertices);
  // The block `name` placed at the origin, unscaled and unturned.
  void insert(const std::string& layer, const std::string& name);

 private:
  class SinkWriter;
  void flush_if_full();
  // The groups an entity starts with: its kind, layer and linetype (by layer).
  void entity_start(const char* kind, const std::string& layer);

  ByteSink& sink_;
  std::string buffer_;
  std::unique_ptr<DL_Dxf> dxf_;
  std::unique_ptr<SinkWriter> writer_;
  std::string block_name_;
};

}  // namespace deckgeom
