// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/dxf_renderer.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "draw/font_metrics.h"

namespace {

// The text style of every text: DejaVu Sans by its font file's name, which
// CAD programs look up among their TrueType fonts, so that the texts keep
// the widths the drawing was laid out with.
constexpr const char* kTextStyle = "DejaVu Sans";

// dxflib's writer, with every group appended to a string instead of its
// file, so that the document reaches the disk in one piece through the
// caller's safe writer. Its own stream is never opened (empty name).
// Reals are written in the shortest form that reads back to the same
// double, whatever the locale.
class DxfText final : public DL_WriterA {
 public:
  DxfText() : DL_WriterA("", DL_VERSION_2000) {}

  void dxfReal(int gc, double value) const override {
    char digits[64];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    Group(gc, std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  void dxfInt(int gc, int value) const override { Group(gc, std::to_string(value)); }
  void dxfHex(int gc, int value) const override {
    char digits[16];
    const auto end =
        std::to_chars(std::begin(digits), std::end(digits), static_cast<std::uint32_t>(value), 16)
            .ptr;
    std::string hex(digits, end);
    for (char& c : hex) c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    Group(gc, hex);
  }
  void dxfString(int gc, const char* value) const override { Group(gc, value); }
  void dxfString(int gc, const std::string& value) const override { Group(gc, value); }

  const std::string& Bytes() const { return bytes_; }


 private:
  void Group(int gc, std::string_view value) const {
    const std::string code = std::to_string(gc);
    bytes_.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
    bytes_ += code;
    bytes_ += '\n';
    bytes_ += value;
    bytes_ += '\n';
  }

  mutable std::string bytes_;
};

struct Layer {
  const char* name;
  int colour;  // AutoCAD colour index
};

Layer LayerOf(Ink ink) {
  switch (ink) {
    case Ink::kCut:
      return {"CUT", 1};  // red
    case Ink::kMark:
    case Ink::kGuide:
      return {"MARK", 8};  // grey
    case Ink::kText:
      return {"TEXT", 7};  // black on white, white on black
    case Ink::kOutline:
      return {"PROFILE", 5};  // blue
    case Ink::kDimension:
      return {"DIMENSION", 8};
    case Ink::kWarning:
      return {"WARNING", 6};  // magenta: red is the cut colour to many cutters
    case Ink::kSeries1:
    case Ink::kSeries2:
    case Ink::kSeries3:
    case Ink::kSeries4:
    case Ink::kSeries5:
    case Ink::kSeries6:
    case Ink::kSeries7:
      return {"CHART", 3};  // green
  }
  return {"0", 7};
}

// A text for a DXF group: every character beyond ASCII as \U+XXXX, which
// CAD programs read whatever the drawing's code page.
std::string DxfString(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    std::uint32_t code = byte & (0x3Fu >> extra);
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
      code =
          (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    char hex[16];
    const auto end = std::to_chars(std::begin(hex), std::end(hex), code, 16).ptr;
    std::string digits(hex, end);
    for (char& c : digits) c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    out += "\\U+" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
  }
  return out;
}

// Degrees in [0, 360).
double Normalised(double degrees) {
  const double turned = std::fmod(degrees, 360.0);
  return turned < 0.0 ? turned + 360.0 : turned;
}

// The dashed linetype kGuide's shapes are drawn in: 6 mm dashes, 3 mm gaps.
constexpr char kDashed[] = "DASHED";

class EntityWriter {
 public:
  EntityWriter(DL_Dxf& dxf, DxfText& out, double height, DxfEntities entities)
      : dxf_(dxf), out_(out), height_(height), entities_(entities) {}

  void Write(const Shape& shape) {
    // Colour BYLAYER (256).
    attributes_ = DL_Attributes(LayerOf(shape.ink).name, 256, -1,
                                shape.ink == Ink::kGuide ? kDashed : "BYLAYER", 1.0);
    std::visit([this](const auto& geometry) { Write(geometry); }, shape.geometry);
  }

 private:
  double X(Point p) const { return p.x; }
  double Y(Point p) const { return height_ - p.y; }

  void Write(const Line& line) {
    dxf_.writeLine(out_, DL_LineData(X(line.from), Y(line.from), 0.0, X(line.to), Y(line.to), 0.0),
                   attributes_);
  }
  void Write(const Arc& arc) {
    if (arc.endDegrees - arc.startDegrees >= 360.0) {
      dxf_.writeCircle(out_, DL_CircleData(X(arc.centre), Y(arc.centre), 0.0, arc.radius),
                       attributes_);
      return;
    }
    dxf_.writeArc(out_,
                  DL_ArcData(X(arc.centre), Y(arc.centre), 0.0, arc.radius,
                             Normalised(arc.startDegrees), Normalised(arc.endDegrees)),
                  attributes_);
  }
  void Write(const Path& path) {
    if (entities_ == DxfEntities::kPolylines && !path.segments.empty()) {
      WritePolyline(path);
      return;
    }
    for (const auto& segment : path.segments) {
      std::visit([this](const auto& s) { Write(s); }, segment);
    }
    if (!path.closed || path.segments.empty()) return;
    const Point first = std::visit([](const auto& s) { return Start(s); }, path.segments.front());
    const Point last = std::visit([](const auto& s) { return End(s); }, path.segments.back());
    if (std::hypot(first.x - last.x, first.y - last.y) > 1e-9) Write(Line{last, first});
  }
  void Write(const Text& text) {
    const int justification = text.align == Align::kLeft ? 0 : text.align == Align::kCentre ? 1 : 2;
    dxf_.writeText(
        out_,
        DL_TextData(X(text.at), Y(text.at), 0.0, X(text.at), Y(text.at), 0.0,
                    text.size * CapHeightPerEm(), 1.0, 0, justification, 0, DxfString(text.text),
                    kTextStyle, text.rotationDegrees * std::numbers::pi / 180.0),
        attributes_);
  }

  // One vertex per segment, at its start, with the bulge of the segment
  // that follows it: tan(a / 4) for an arc of a degrees, negative where the
  // arc runs clockwise; an arc of more than a half turn is split in two so
  // that no bulge grows past 1. An open path ends with a vertex of its own.
  void WritePolyline(const Path& path) {
    std::vector<DL_VertexData> vertices;
    const auto add = [&vertices, this](Point p, double bulge) {
      vertices.emplace_back(X(p), Y(p), 0.0, bulge);
    };
    for (const auto& segment : path.segments) {
      if (const Line* line = std::get_if<Line>(&segment)) {
        add(line->from, 0.0);
        continue;
      }
      const Arc& arc = std::get<Arc>(segment);
      const double sweep = arc.endDegrees - arc.startDegrees;
      const int pieces = sweep > 180.0 ? 2 : 1;
      const double step = sweep / pieces;
      const double bulge = std::tan(step * std::numbers::pi / 720.0) * (arc.reversed ? -1.0 : 1.0);
      for (int k = 0; k < pieces; ++k) {
        const double from = arc.reversed ? arc.endDegrees - k * step : arc.startDegrees + k * step;
        add(PointAt(arc.centre, arc.radius, from), bulge);
      }
    }
    const Point first = std::visit([](const auto& s) { return Start(s); }, path.segments.front());
    const Point last = std::visit([](const auto& s) { return End(s); }, path.segments.back());
    const bool joined = std::hypot(first.x - last.x, first.y - last.y) <= 1e-9;
    // An open path ends at its last point; a closed one whose last segment
    // does not come back has its closing line from there implied.
    if (!path.closed || !joined) add(last, 0.0);
    dxf_.writePolyline(out_,
                       DL_PolylineData(static_cast<int>(vertices.size()), 0, 0,
                                       path.closed ? 1 : 0),
                       attributes_);
    for (const DL_VertexData& vertex : vertices) dxf_.writeVertex(out_, vertex);
    dxf_.writePolylineEnd(out_);
  }

  static Point Start(const Line& line) { return line.from; }
  static Point End(const Line& line) { return line.to; }
  static Point Start(const Arc& arc) { return StartOf(arc); }
  static Point End(const Arc& arc) { return EndOf(arc); }

  DL_Dxf& dxf_;
  DxfText& out_;
  double height_;
  DxfEntities entities_;
  DL_Attributes attributes_;
};

std::vector<Layer> LayersUsed(const Drawing& drawing) {
  std::vector<Layer> layers{{"0", 7}};
  for (Ink ink : {Ink::kCut, Ink::kMark, Ink::kGuide, Ink::kText, Ink::kOutline, Ink::kDimension,
                  Ink::kWarning, Ink::kSeries1}) {
    const Layer layer = LayerOf(ink);
    bool used = false, listed = false;
    for (const Shape& shape : drawing.Shapes()) {
      used = used || std::string_view(LayerOf(shape.ink).name) == layer.name;
    }
    for (const Layer& known : layers) listed = listed || std::string_view(known.name) == layer.name;
    if (used && !listed) layers.push_back(layer);
  }
  return layers;
}

// The text style record written here rather than by dxflib, which puts the
// font's name only in the extended data: the font file goes in group 3,
// where CAD programs look for it, the family in the ACAD extended data.
void WriteTextStyle(DxfText& out) {
  const std::string_view path = DrawingFontFile();
  const std::string file(path.substr(path.rfind('/') + 1));
  out.dxfString(0, "STYLE");
  out.handle();
  out.dxfString(100, "AcDbSymbolTableRecord");
  out.dxfString(100, "AcDbTextStyleTableRecord");
  out.dxfString(2, kTextStyle);
  out.dxfInt(70, 0);
  out.dxfReal(40, 0.0);  // no fixed height: each text has its own
  out.dxfReal(41, 1.0);
  out.dxfReal(50, 0.0);
  out.dxfInt(71, 0);
  out.dxfReal(42, 2.5);
  out.dxfString(3, file);
  out.dxfString(4, "");
  out.dxfString(1001, "ACAD");
  out.dxfString(1000, std::string(DrawingFontFamily()));
  out.dxfInt(1071, 0);
}

void WriteTables(DL_Dxf& dxf, DxfText& out, const std::vector<Layer>& layers) {
  out.sectionTables();
  dxf.writeVPort(out);
  out.tableLinetypes(4);
  dxf.writeLinetype(out, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(out, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  double dashes[] = {6.0, -3.0};
  dxf.writeLinetype(out, DL_LinetypeData(kDashed, "Dashed __ __ __", 0, 2, 9.0, dashes));
  out.tableEnd();
  out.tableLayers(static_cast<int>(layers.size()));
  for (const Layer& layer : layers) {
    dxf.writeLayer(out, DL_LayerData(layer.name, 0),
                   DL_Attributes("", layer.colour, 100, "CONTINUOUS", 1.0));
  }
  out.tableEnd();
  out.tableStyle(2);
  dxf.writeStyle(out, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  WriteTextStyle(out);
  out.tableEnd();
  dxf.writeView(out);
  dxf.writeUcs(out);
  out.tableAppid(1);
  dxf.writeAppid(out, "ACAD");
  out.tableEnd();
  dxf.writeDimStyle(out, 2.5, 1.25, 0.625, 0.625, 2.5);
  dxf.writeBlockRecord(out);
  out.tableEnd();
  out.sectionEnd();
}

void WriteBlocks(DL_Dxf& dxf, DxfText& out) {
  out.sectionBlocks();
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(out, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(out, name);
  }
  out.sectionEnd();
}

bool Finite(const Drawing& drawing) {
  bool finite = std::isfinite(drawing.width) && std::isfinite(drawing.height);
  auto check = [&](Point p) { finite = finite && std::isfinite(p.x) && std::isfinite(p.y); };
  for (const Shape& shape : drawing.Shapes()) {
    if (const Line* line = std::get_if<Line>(&shape.geometry)) check(line->from), check(line->to);
    if (const Arc* arc = std::get_if<Arc>(&shape.geometry))
      check(StartOf(*arc)), check(EndOf(*arc));
    if (const Text* text = std::get_if<Text>(&shape.geometry)) check(text->at);
    if (const Path* path = std::get_if<Path>(&shape.geometry)) {
      for (const auto& segment : path->segments) {
        if (const Line* line = std::get_if<Line>(&segment)) check(line->from), check(line->to);
        if (const Arc* arc = std::get_if<Arc>(&segment)) check(StartOf(*arc)), check(EndOf(*arc));
      }
    }
  }
  return finite;
}

}  // namespace

std::optional<std::string> RenderDxf(const Drawing& drawing, DxfEntities entities) {
  if (!Finite(drawing)) return std::nullopt;
  DL_Dxf dxf;
  DxfText out;
  dxf.writeHeader(out);
  out.dxfString(9, "$INSUNITS");
  out.dxfInt(70, 4);  // millimetres
  out.dxfString(9, "$MEASUREMENT");
  out.dxfInt(70, 1);  // metric
  out.dxfString(9, "$EXTMIN");
  out.dxfReal(10, 0.0);
  out.dxfReal(20, 0.0);
  out.dxfReal(30, 0.0);
  out.dxfString(9, "$EXTMAX");
  out.dxfReal(10, drawing.width);
  out.dxfReal(20, drawing.height);
  out.dxfReal(30, 0.0);
  out.sectionEnd();
  WriteTables(dxf, out, LayersUsed(drawing));
  WriteBlocks(dxf, out);
  out.sectionEntities();
  EntityWriter writer(dxf, out, drawing.height, entities);
  for (const Shape& shape : drawing.Shapes()) writer.Write(shape);
  out.sectionEnd();
  dxf.writeObjects(out);
  dxf.writeObjectsEnd(out);
  out.dxfEOF();
  return out.Bytes();
}
