// A DXF drawing (AutoCAD R12 ASCII) written through dxflib onto a byte sink:
// the header and the tables, then block definitions one at a time, then the
// entities. Each real number is written with the fewest digits that read back
// as the same double, so a value given as a report's printed digits reads
// back as them.
//
// A CAD program opens a drawing on the view its header and viewport table
// name, so those tell the drawing's extents, and they are known only once
// the last entity is drawn: the blocks and entities wait in a spool until
// end(), which writes the header and tables and then them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/spool.hpp"
#include "plan/plan_point.hpp"
#include "text/byte_sink.hpp"

class DL_Dxf;
class DL_WriterA;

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

// The box that holds everything drawn: least and greatest X, Y and Z.
struct DxfExtents {
  XYZ min;
  XYZ max;
  bool empty = true;
  void add(XYZ p);
};

class DxfWriter {
 public:
  // The tables will hold `layers` besides layer "0"; the blocks and
  // entities wait in `spool` until end() (in memory when none is given).
  DxfWriter(ByteSink& sink, const std::vector<DxfLayer>& layers, std::unique_ptr<Spool> spool = nullptr);
  ~DxfWriter();
  DxfWriter(const DxfWriter&) = delete;
  DxfWriter& operator=(const DxfWriter&) = delete;

  // A block definition with its base point at the origin; the entities
  // written until end_block() belong to it.
  void begin_block(const std::string& name);
  void end_block();
  // Ends the block definitions and begins the drawing's own entities.
  void begin_entities();
  // Ends the entities and the file: writes the header with the extents of
  // all drawn, the tables with the view on them, the blocks and entities,
  // and flushes the sink.
  void end();
  const DxfExtents& extents() const { return extents_; }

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
  void write_head(DL_WriterA& dw) const;
  void write_active_viewport(DL_WriterA& dw) const;

  ByteSink& sink_;
  std::vector<DxfLayer> layers_;
  DxfExtents extents_;
  std::unique_ptr<Spool> spool_;
  std::string buffer_;  // the blocks and entities not yet in the spool
  std::unique_ptr<DL_Dxf> dxf_;
  std::unique_ptr<SinkWriter> writer_;
  std::string block_name_;
};

}  // namespace deckgeom
