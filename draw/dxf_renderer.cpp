// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/dxf_renderer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "draw/font_metrics.h"
#include "calc/portable_math.h"

namespace {

using Layer = DxfLayer;

// Several inks share a layer (kMark and kGuide on MARK, all seven series inks on CHART), so
// callers that build the layer list must compare layers by name rather than by ink.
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
  // Reached only when `ink` holds none of the enumerators above; such a shape goes on layer 0,
  // which every DXF has without being listed.
  return {"0", 7};
}

// A text for a DXF group: every character beyond ASCII as \U+XXXX, which
// CAD programs read whatever the drawing's code page.
std::string DxfString(std::string_view utf8) {
  // Worked example: "é" arrives as C3 A9; the lead C3 is below E0, so extra is 1, and the mask
  // 0x3F >> 1 = 0x1F keeps 0x03; the next byte adds 0x29, giving 0xE9, written as \U+00E9.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    // The count of continuation bytes is judged from the lead byte alone, and 0x3F >> extra keeps
    // its 5, 4 or 3 payload bits.
    const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    std::uint32_t code = byte & (0x3Fu >> extra);
    // The bound on i + k stops a sequence cut short at the end from reading past the string; i
    // still jumps by the full length, which then ends the outer loop.
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
      code =
          (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    char hex[16];
    // to_chars gives lower-case hex, which is raised to upper case; codes below 0x1000 are padded
    // to four digits, while those above U+FFFF keep five or six.
    const auto end = std::to_chars(std::begin(hex), std::end(hex), code, 16).ptr;
    std::string digits(hex, end);
    for (char& c : digits) c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    out += "\\U+" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
  }
  return out;
}

// Degrees in [0, 360).
double Normalised(double degrees) {
  // fmod keeps the sign of its dividend, so -90 comes back as -90 and is lifted to 270, while 720
  // gives 0.
  const double turned = std::fmod(degrees, 360.0);
  return turned < 0.0 ? turned + 360.0 : turned;
}

// The dashed linetype kGuide's shapes are drawn in: 6 mm dashes, 3 mm gaps.
constexpr char kDashed[] = "DASHED";

class EntityWriter {
 public:
  EntityWriter(DxfWriter& out, double height, DxfEntities entities)
      : out_(out), height_(height), entities_(entities) {}

  void Write(const Shape& shape) {
    // The attributes are set once per shape before dispatch, so every LINE, ARC or vertex a Path
    // produces carries its shape's layer and linetype.
    attributes_ = {LayerOf(shape.ink).name, shape.ink == Ink::kGuide ? kDashed : "BYLAYER"};
    std::visit([this](const auto& geometry) { Write(geometry); }, shape.geometry);
  }

 private:
  double X(Point p) const { return p.x; }
  // Mirrors y within the drawing's height: a point at y 0 lands at `height`, and one at y = height
  // lands at 0.
  double Y(Point p) const { return height_ - p.y; }

  void Write(const Line& line) {
    out_.Line(attributes_, X(line.from), Y(line.from), X(line.to), Y(line.to));
  }
  void Write(const Arc& arc) {
    // A sweep of 360 degrees or more is written as a CIRCLE, since normalising both ends of a full
    // turn would make them equal.
    if (arc.endDegrees - arc.startDegrees >= 360.0) {
      out_.Circle(attributes_, X(arc.centre), Y(arc.centre), arc.radius);
      return;
    }
    out_.Arc(attributes_, X(arc.centre), Y(arc.centre), arc.radius, Normalised(arc.startDegrees),
             Normalised(arc.endDegrees));
  }
  void Write(const Path& path) {
    // An empty path skips the polyline, whose end-point lookup needs a first and last segment, and
    // the segment loop below then writes nothing.
    if (entities_ == DxfEntities::kPolylines && !path.segments.empty()) {
      WritePolyline(path);
      return;
    }
    for (const auto& segment : path.segments) {
      std::visit([this](const auto& s) { Write(s); }, segment);
    }
    // In segment mode a closed path whose last segment stops short of its first point gets an
    // explicit closing LINE; gaps within 1e-9 count as joined.
    if (!path.closed || path.segments.empty()) return;
    const Point first = std::visit([](const auto& s) { return Start(s); }, path.segments.front());
    const Point last = std::visit([](const auto& s) { return End(s); }, path.segments.back());
    if (tubrix::Hypot(first.x - last.x, first.y - last.y) > 1e-9) Write(Line{last, first});
  }
  void Write(const Text& text) {
    // Any alignment other than kLeft or kCentre is written as right (2); the height is the em size
    // scaled to the capitals, and the rotation goes out in radians.
    const int justification = text.align == Align::kLeft ? 0 : text.align == Align::kCentre ? 1 : 2;
    out_.Text(attributes_, DxfText{X(text.at), Y(text.at), text.size * CapHeightPerEm(),
                                   justification, DxfString(text.text),
                                   text.rotationDegrees * std::numbers::pi / 180.0});
  }

  // One vertex per segment, at its start, with the bulge of the segment
  // that follows it: tan(a / 4) for an arc of a degrees, negative where the
  // arc runs clockwise; an arc of more than a half turn is split in two so
  // that no bulge grows past 1. An open path ends with a vertex of its own.
  void WritePolyline(const Path& path) {
    std::vector<DxfVertex> vertices;
    const auto add = [&vertices, this](Point p, double bulge) {
      vertices.push_back({X(p), Y(p), bulge});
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
      // The bulge is tan of a quarter of the sweep, in radians: step * pi / 180 / 4. A 180-degree
      // arc stays in one piece with bulge tan(45°) = 1, while 270 degrees splits into two
      // 135-degree pieces, each with bulge tan(33.75°), about 0.668.
      const double bulge = tubrix::Tan(step * std::numbers::pi / 720.0) * (arc.reversed ? -1.0 : 1.0);
      for (int k = 0; k < pieces; ++k) {
        // A reversed arc is walked from endDegrees back towards its start, so its vertices go in
        // travel order and its bulge is negative.
        const double from = arc.reversed ? arc.endDegrees - k * step : arc.startDegrees + k * step;
        add(PointAt(arc.centre, arc.radius, from), bulge);
      }
    }
    const Point first = std::visit([](const auto& s) { return Start(s); }, path.segments.front());
    const Point last = std::visit([](const auto& s) { return End(s); }, path.segments.back());
    const bool joined = tubrix::Hypot(first.x - last.x, first.y - last.y) <= 1e-9;
    // An open path ends at its last point; a closed one whose last segment
    // does not come back has its closing line from there implied.
    if (!path.closed || !joined) add(last, 0.0);
    // Coordinates are already mirrored by `add`; the closed flag lets the reader draw the last
    // vertex back to the first.
    out_.Polyline(attributes_, vertices, path.closed);
  }

  // Overloads for each kind of segment, so that std::visit can take the ends of whichever one a
  // Path holds.
  static Point Start(const Line& line) { return line.from; }
  static Point End(const Line& line) { return line.to; }
  static Point Start(const Arc& arc) { return StartOf(arc); }
  static Point End(const Arc& arc) { return EndOf(arc); }

  DxfWriter& out_;
  double height_;
  DxfEntities entities_;
  // Layer 0, continuous, until the first Write sets a shape's own attributes.
  DxfAttributes attributes_{"0", "BYLAYER"};
};

// The layers in use, after layer 0, which every DXF has.
std::vector<Layer> LayersUsed(const Drawing& drawing) {
  std::vector<Layer> layers;
  // One candidate per distinct layer: kSeries1 stands for every CHART ink, and kGuide repeats
  // MARK, which the `listed` test drops. The layers come out in this order, not the drawing's.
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

bool Finite(const Drawing& drawing) {
  // Covers the drawing's size and each point a shape starts, ends or is placed at, with arcs
  // checked by their end points.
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
  // The writer lives only for this call; its Finish hands back the document's bytes.
  return RenderDxf(drawing, entities, *MakeOwnDxfWriter());
}

std::optional<std::string> RenderDxf(const Drawing& drawing, DxfEntities entities,
                                     DxfWriter& out) {
  // A non-finite figure returns nullopt before Begin, so the writer receives no call at all.
  if (!Finite(drawing)) return std::nullopt;
  // Only the file's name after the last '/' goes into the text style; with no '/', rfind gives
  // npos, and npos + 1 wraps to 0, which keeps the whole string.
  const std::string_view path = DrawingFontFile();
  out.Begin(drawing.width, drawing.height, LayersUsed(drawing), path.substr(path.rfind('/') + 1),
            DrawingFontFamily());
  // Shapes go out in the drawing's order, between Begin and Finish.
  EntityWriter writer(out, drawing.height, entities);
  for (const Shape& shape : drawing.Shapes()) writer.Write(shape);
  return out.Finish();
}
