#include "outputs/dxf_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include "outputs/shortest_text.hpp"

namespace deckgeom {
namespace {

constexpr DL_Codes::version kVersion = DL_Codes::AC1009;  // AutoCAD R12
// Put the buffered text in the spool beyond this many bytes.
constexpr std::size_t kFlushBytes = 64 * 1024;
// The default view of an empty drawing (a sheet's centre and height), the
// proportions of the screen it is shown on (width over height), the margin
// around the extents and the view of a drawing that is one point.
constexpr double kSheetCenterX = 286.3055555555555;
constexpr double kSheetCenterY = 148.5;
constexpr double kSheetHeight = 297.0;
constexpr double kViewAspect = 1.92798353909465;
constexpr double kViewMargin = 1.05;
constexpr double kPointViewHeight = 10.0;
constexpr const char* kTextStyle = "STANDARD";
constexpr int kByLayer = 256;
// Vertex flag of a 3D polyline's vertex, and polyline flag of a 3D polyline.
constexpr int k3dVertex = 32;
constexpr int k3dPolyline = 8;

DL_Attributes on_layer(const std::string& layer) { return DL_Attributes(layer, kByLayer, 0, -1, "BYLAYER"); }

std::string printable_ascii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out;
}

}  // namespace

// dxflib's ASCII writer with its group values sent to our buffer instead of
// a file of its own.
class DxfWriter::SinkWriter : public DL_WriterA {
 public:
  // The base opens no file: its name is empty.
  explicit SinkWriter(std::string& out) : DL_WriterA("", kVersion), out_(out) {}

  void dxfReal(int gc, double value) const override {
    // The fewest digits that read back as the same double; a value that is
    // no number has no place in a drawing and is written as 0. The group
    // is built whole and appended in one piece.
    char buf[96];
    char* p = put_group(buf, gc);
    char* const digits = p;
    const double v = std::isfinite(value) ? value : 0.0;
    p = shortest_text(p, v);
    // DXF readers expect a real to look like one.
    bool looks_real = false;
    for (const char* q = digits; q != p; ++q) looks_real = looks_real || *q == '.' || *q == 'e';
    if (!looks_real) {
      *p++ = '.';
      *p++ = '0';
    }
    *p++ = '\n';
    out_.append(buf, static_cast<std::size_t>(p - buf));
  }
  void dxfInt(int gc, int value) const override {
    char buf[32];
    char* p = put_group(buf, gc);
    p = std::to_chars(p, buf + sizeof buf - 1, value).ptr;
    *p++ = '\n';
    out_.append(buf, static_cast<std::size_t>(p - buf));
  }
  void dxfHex(int gc, int value) const override {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(value));
    group(gc);
    out_ += buf;
    out_ += '\n';
  }
  void dxfString(int gc, const char* value) const override { put_string(gc, value); }
  void dxfString(int gc, const std::string& value) const override { put_string(gc, value); }

 private:
  // Group codes right-justified in three columns, as AutoCAD writes them,
  // and their line end, written at p (room for 16 characters); returns
  // their end.
  static char* put_group(char* p, int gc) {
    char code[12];
    const std::size_t n = static_cast<std::size_t>(std::to_chars(code, code + sizeof code, gc).ptr - code);
    for (std::size_t k = n; k < 3; ++k) *p++ = ' ';
    std::memcpy(p, code, n);
    p += n;
    *p++ = '\n';
    return p;
  }
  void group(int gc) const {
    char buf[16];
    out_.append(buf, static_cast<std::size_t>(put_group(buf, gc) - buf));
  }
  void put_string(int gc, std::string_view value) const {
    group(gc);
    out_.append(value);
    out_ += '\n';
  }
  std::string& out_;
};

void DxfExtents::add(XYZ p) {
  // A value that is no number is written as 0, and so drawn there.
  const auto written = [](double v) { return std::isfinite(v) ? v : 0.0; };
  p = XYZ{{written(p.at.x), written(p.at.y)}, written(p.z)};
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = XYZ{{std::min(min.at.x, p.at.x), std::min(min.at.y, p.at.y)}, std::min(min.z, p.z)};
  max = XYZ{{std::max(max.at.x, p.at.x), std::max(max.at.y, p.at.y)}, std::max(max.z, p.z)};
}

DxfWriter::DxfWriter(ByteSink& sink, const std::vector<DxfLayer>& layers, std::unique_ptr<Spool> spool)
    : sink_(sink),
      layers_(layers),
      spool_(spool ? std::move(spool) : std::make_unique<MemorySpool>()),
      dxf_(std::make_unique<DL_Dxf>()) {
  // Sets the library's version for the entities it writes; with an empty
  // name it opens no file and hands back no writer of its own.
  delete dxf_->out("", kVersion);
  writer_ = std::make_unique<SinkWriter>(buffer_);
  writer_->sectionBlocks();
}

DxfWriter::~DxfWriter() = default;

void DxfWriter::flush_if_full() {
  if (buffer_.size() < kFlushBytes) return;
  spool_->write(buffer_);
  buffer_.clear();
}

void DxfWriter::write_head(DL_WriterA& dw) const {
  DL_Dxf& dxf = *dxf_;
  dxf.writeHeader(dw);
  // The box of all drawn, which "zoom extents" shows.
  const XYZ lo = extents_.empty ? XYZ{} : extents_.min;
  const XYZ hi = extents_.empty ? XYZ{} : extents_.max;
  dw.dxfString(9, "$EXTMIN");
  dw.coord(10, lo.at.x, lo.at.y, lo.z);
  dw.dxfString(9, "$EXTMAX");
  dw.coord(10, hi.at.x, hi.at.y, hi.z);
  dw.sectionEnd();

  dw.sectionTables();
  write_active_viewport(dw);
  dw.tableLinetypes(1);
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  dw.tableLayers(static_cast<int>(layers_.size()) + 1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, -1, "CONTINUOUS"));
  for (const DxfLayer& layer : layers_) {
    dxf.writeLayer(dw, DL_LayerData(layer.name, 0), DL_Attributes("", layer.color, 0, -1, "CONTINUOUS"));
  }
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData(kTextStyle, 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dw.sectionEnd();
}

// The viewport a CAD program opens the drawing in: centred on the extents,
// high enough that they fit whole at the screen's proportions, with a
// margin. An empty drawing keeps the default view of a sheet.
void DxfWriter::write_active_viewport(DL_WriterA& dw) const {
  double center_x = kSheetCenterX;
  double center_y = kSheetCenterY;
  double height = kSheetHeight;
  if (!extents_.empty) {
    center_x = 0.5 * (extents_.min.at.x + extents_.max.at.x);
    center_y = 0.5 * (extents_.min.at.y + extents_.max.at.y);
    const double width = extents_.max.at.x - extents_.min.at.x;
    const double tall = extents_.max.at.y - extents_.min.at.y;
    height = kViewMargin * std::max(tall, width / kViewAspect);
    if (!(height > 0.0)) height = kPointViewHeight;
  }
  dw.table("VPORT", 1);
  dw.dxfString(0, "VPORT");
  dw.dxfString(2, "*ACTIVE");
  dw.dxfInt(70, 0);
  const auto plane_point = [&dw](int gc, double x, double y) {
    dw.dxfReal(gc, x);
    dw.dxfReal(gc + 10, y);
  };
  plane_point(10, 0.0, 0.0);  // lower left and upper right of the screen, as fractions
  plane_point(11, 1.0, 1.0);
  plane_point(12, center_x, center_y);  // the view's centre
  plane_point(13, 0.0, 0.0);            // snap base
  plane_point(14, 10.0, 10.0);          // snap spacing
  plane_point(15, 10.0, 10.0);          // grid spacing
  dw.dxfReal(16, 0.0);                  // view direction: from above
  dw.dxfReal(26, 0.0);
  dw.dxfReal(36, 1.0);
  dw.dxfReal(17, 0.0);  // view target
  dw.dxfReal(27, 0.0);
  dw.dxfReal(37, 0.0);
  dw.dxfReal(40, height);  // the view's height
  dw.dxfReal(41, kViewAspect);
  dw.dxfReal(42, 50.0);  // lens length
  dw.dxfReal(43, 0.0);   // front and back clipping planes
  dw.dxfReal(44, 0.0);
  dw.dxfReal(50, 0.0);  // snap rotation
  dw.dxfReal(51, 0.0);  // view twist
  dw.dxfInt(71, 0);     // view mode
  dw.dxfInt(72, 100);   // circle zoom percent
  dw.dxfInt(73, 1);     // fast zoom
  dw.dxfInt(74, 3);     // UCS icon
  dw.dxfInt(75, 1);     // snap on
  dw.dxfInt(76, 1);     // grid on
  dw.dxfInt(77, 0);     // snap style
  dw.dxfInt(78, 0);     // snap isopair
  dw.tableEnd();
}

void DxfWriter::begin_block(const std::string& name) {
  block_name_ = name;
  dxf_->writeBlock(*writer_, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
}

void DxfWriter::end_block() {
  dxf_->writeEndBlock(*writer_, block_name_);
  flush_if_full();
}

void DxfWriter::begin_entities() {
  writer_->sectionEnd();
  writer_->sectionEntities();
}

void DxfWriter::end() {
  writer_->sectionEnd();
  writer_->dxfEOF();
  std::string head;
  {
    SinkWriter head_writer(head);
    write_head(head_writer);
  }
  spool_->write(buffer_);
  buffer_.clear();
  sink_.write(head);
  spool_->replay(sink_);
  sink_.finish();
}

// Points, lines and texts come by the hundred thousand: they are written
// here group by group, the same groups in the same order as the library's
// calls write them, without the strings those calls build for each entity.
void DxfWriter::entity_start(const char* kind, const std::string& layer) {
  static const std::string by_layer = "BYLAYER";
  DL_WriterA& dw = *writer_;
  dw.entity(kind);
  dw.dxfString(8, layer);
  dw.dxfString(6, by_layer);
}

void DxfWriter::point(const std::string& layer, XYZ p) {
  entity_start("POINT", layer);
  writer_->coord(10, p.at.x, p.at.y, p.z);
  extents_.add(p);
  flush_if_full();
}

void DxfWriter::line(const std::string& layer, XYZ a, XYZ b) {
  entity_start("LINE", layer);
  writer_->coord(10, a.at.x, a.at.y, a.z);
  writer_->coord(11, b.at.x, b.at.y, b.z);
  extents_.add(a);
  extents_.add(b);
  flush_if_full();
}

void DxfWriter::arc(const std::string& layer, XYZ center, double radius, double start_deg, double end_deg) {
  dxf_->writeArc(*writer_, DL_ArcData(center.at.x, center.at.y, center.z, radius, start_deg, end_deg), on_layer(layer));
  // The arc's ends, and each quarter point (east, north, west, south) its
  // sweep passes.
  const auto turn = [](double deg) { return deg - 360.0 * std::floor(deg / 360.0); };
  const double start = turn(start_deg);
  double sweep = turn(end_deg - start_deg);
  if (sweep == 0.0) sweep = 360.0;
  const auto on_arc = [&](double deg) {
    const double rad = deg * (std::numbers::pi / 180.0);
    extents_.add(XYZ{{center.at.x + radius * std::cos(rad), center.at.y + radius * std::sin(rad)}, center.z});
  };
  on_arc(start_deg);
  on_arc(start_deg + sweep);
  for (int quarter = 0; quarter < 4; ++quarter) {
    if (turn(90.0 * quarter - start) <= sweep) on_arc(90.0 * quarter);
  }
  flush_if_full();
}

void DxfWriter::text(const std::string& layer, XYZ p, double height, std::string_view text) {
  // Left-aligned on its baseline at p, unturned, unscaled, in the standard style.
  static const std::string style = kTextStyle;
  DL_WriterA& dw = *writer_;
  entity_start("TEXT", layer);
  dw.coord(10, p.at.x, p.at.y, p.z);
  dw.dxfReal(40, height);
  dw.dxfString(1, printable_ascii(text));
  dw.dxfReal(50, 0.0);  // rotation, degrees
  dw.dxfReal(41, 1.0);  // width factor
  dw.dxfString(7, style);
  dw.dxfInt(71, 0);  // generation flags
  dw.dxfInt(72, 0);  // horizontal justification: left
  dw.coord(11, p.at.x, p.at.y, p.z);
  dw.dxfInt(73, 0);  // vertical justification: baseline
  // The text's box, taking each character as wide as the text is high.
  extents_.add(p);
  extents_.add(XYZ{{p.at.x + height * static_cast<double>(text.size()), p.at.y + height}, p.z});
  flush_if_full();
}

void DxfWriter::polyline_3d(const std::string& layer, const std::vector<XYZ>& vertices) {
  DL_WriterA& dw = *writer_;
  dxf_->writePolyline(dw, DL_PolylineData(static_cast<int>(vertices.size()), 0, 0, k3dPolyline), on_layer(layer));
  for (const XYZ& v : vertices) {
    // Written here rather than by the library, which leaves out the flag
    // that marks a vertex of a 3D polyline.
    dw.entity("VERTEX");
    dw.dxfString(8, layer);
    dw.coord(10, v.at.x, v.at.y, v.z);
    dw.dxfInt(70, k3dVertex);
    extents_.add(v);
  }
  // The end of the vertices, on the polyline's layer as readers expect it.
  dw.entity("SEQEND");
  dw.dxfString(8, layer);
  flush_if_full();
}

void DxfWriter::insert(const std::string& layer, const std::string& name) {
  dxf_->writeInsert(*writer_, DL_InsertData(name, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0, 1, 1, 0.0, 0.0), on_layer(layer));
  flush_if_full();
}

}  // namespace deckgeom
