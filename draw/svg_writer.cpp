// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/svg_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "draw/font_metrics.h"

namespace {

// The shortest text that reads back as the same double, never in exponent
// form (which some SVG importers do not take); -0 as 0.
std::string Number(double value) {
  if (value == 0.0) return "0";
  char digits[400];
  const auto end =
      std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed).ptr;
  return std::string(digits, end);
}

void AppendXmlText(std::string& out, std::string_view text) {
  for (const char32_t c : CodePoints(text)) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
}

std::string XmlText(std::string_view text) {
  std::string out;
  AppendXmlText(out, text);
  return out;
}

struct InkStyle {
  Ink ink;
  const char* name;   // in ids and layer names
  const char* style;  // stroked shapes
  const char* colour;
};

// In painting order.
constexpr std::array kInks = {
    InkStyle{Ink::kGuide, "guide",
             "fill:none;stroke:rgb(55%,55%,55%);stroke-width:0.2;stroke-linecap:butt;"
             "stroke-linejoin:miter;stroke-dasharray:3,2",
             "rgb(55%,55%,55%)"},
    InkStyle{Ink::kDimension, "dimension",
             "fill:none;stroke:rgb(25%,25%,25%);stroke-width:0.2;stroke-linecap:butt;"
             "stroke-linejoin:miter",
             "rgb(25%,25%,25%)"},
    InkStyle{Ink::kOutline, "outline",
             "fill:none;stroke:rgb(0%,20%,60%);stroke-width:0.5;stroke-linecap:butt;"
             "stroke-linejoin:miter",
             "rgb(0%,20%,60%)"},
    InkStyle{Ink::kMark, "mark",
             "fill:none;stroke:rgb(0%,0%,0%);stroke-width:0.25;stroke-linecap:butt;"
             "stroke-linejoin:miter",
             "rgb(0%,0%,0%)"},
    // Okabe and Ito's colours, less the yellow that white paper washes out.
    InkStyle{Ink::kSeries1, "series-1",
             "fill:none;stroke:rgb(0%,44.7%,69.8%);stroke-width:0.5;stroke-linecap:round;"
             "stroke-linejoin:round",
             "rgb(0%,44.7%,69.8%)"},
    InkStyle{Ink::kSeries2, "series-2",
             "fill:none;stroke:rgb(83.5%,36.9%,0%);stroke-width:0.5;stroke-linecap:round;"
             "stroke-linejoin:round",
             "rgb(83.5%,36.9%,0%)"},
    InkStyle{Ink::kSeries3, "series-3",
             "fill:none;stroke:rgb(0%,62%,45.1%);stroke-width:0.5;stroke-linecap:round;"
             "stroke-linejoin:round",
             "rgb(0%,62%,45.1%)"},
    InkStyle{Ink::kSeries4, "series-4",
             "fill:none;stroke:rgb(80%,47.5%,65.5%);stroke-width:0.5;stroke-linecap:round;"
             "stroke-linejoin:round",
             "rgb(80%,47.5%,65.5%)"},
    InkStyle{Ink::kSeries5, "series-5",
             "fill:none;stroke:rgb(33.7%,70.6%,91.4%);stroke-width:0.5;stroke-linecap:round;"
             "stroke-linejoin:round",
             "rgb(33.7%,70.6%,91.4%)"},
    InkStyle{Ink::kSeries6, "series-6",
             "fill:none;stroke:rgb(90.2%,62.4%,0%);stroke-width:0.5;stroke-linecap:round;"
             "stroke-linejoin:round",
             "rgb(90.2%,62.4%,0%)"},
    InkStyle{Ink::kSeries7, "series-7",
             "fill:none;stroke:rgb(0%,0%,0%);stroke-width:0.5;stroke-linecap:round;"
             "stroke-linejoin:round",
             "rgb(0%,0%,0%)"},
    InkStyle{Ink::kCut, "cut",
             "fill:none;stroke:rgb(80%,0%,0%);stroke-width:0.5;stroke-linecap:butt;"
             "stroke-linejoin:miter",
             "rgb(80%,0%,0%)"},
    // A design outside the model's range: its box, over everything else
    // but the text, in a signal red-orange apart from the cut lines' red.
    InkStyle{Ink::kWarning, "warning",
             "fill:none;stroke:rgb(85%,20%,0%);stroke-width:0.8;stroke-linecap:butt;"
             "stroke-linejoin:miter",
             "rgb(85%,20%,0%)"},
    InkStyle{Ink::kText, "text",
             "fill:none;stroke:rgb(0%,0%,0%);stroke-width:0.25;stroke-linecap:butt;"
             "stroke-linejoin:miter",
             "rgb(0%,0%,0%)"},
};

const InkStyle& StyleOf(Ink ink) {
  for (const InkStyle& style : kInks) {
    if (style.ink == ink) return style;
  }
  return kInks.back();
}

std::string Coordinates(Point p) { return Number(p.x) + " " + Number(p.y); }

// Two points the same within a millionth of a micrometre: a path goes on
// from one to the other without a line between them.
bool Joins(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) <= 1e-9; }

// The arc command from the current point (the arc's start) to its end. The
// model's angles grow counter-clockwise on the sheet, which with y
// downwards is SVG's negative sweep; a full circle is two half arcs.
void AppendArcCommands(std::string& d, const Arc& arc) {
  const std::string radius = Number(arc.radius) + " " + Number(arc.radius) + " 0 ";
  const char* sweep = arc.reversed ? " 1 " : " 0 ";
  const double span = arc.endDegrees - arc.startDegrees;
  if (span >= 360.0) {
    const double half = arc.startDegrees + 180.0;
    d += " A " + radius + "0" + sweep + Coordinates(PointAt(arc.centre, arc.radius, half));
    d += " A " + radius + "0" + sweep + Coordinates(EndOf(arc));
    return;
  }
  d += " A " + radius + (span > 180.0 ? "1" : "0") + sweep + Coordinates(EndOf(arc));
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void operator()(const InkStyle& ink, const Line& line) {
    out_ += "<line x1=\"" + Number(line.from.x) + "\" y1=\"" + Number(line.from.y) + "\" x2=\"" +
            Number(line.to.x) + "\" y2=\"" + Number(line.to.y) + "\" style=\"" + ink.style +
            "\"/>\n";
  }

  void operator()(const InkStyle& ink, const Arc& arc) {
    if (arc.endDegrees - arc.startDegrees >= 360.0) {
      out_ += "<circle cx=\"" + Number(arc.centre.x) + "\" cy=\"" + Number(arc.centre.y) +
              "\" r=\"" + Number(arc.radius) + "\" style=\"" + ink.style + "\"/>\n";
      return;
    }
    std::string d = "M " + Coordinates(StartOf(arc));
    AppendArcCommands(d, arc);
    out_ += "<path d=\"" + d + "\" style=\"" + ink.style + "\"/>\n";
  }

  void operator()(const InkStyle& ink, const Path& path) {
    std::string d;
    bool started = false;
    Point current;
    for (const auto& segment : path.segments) {
      if (const Line* line = std::get_if<Line>(&segment)) {
        if (!started) d += "M " + Coordinates(line->from);
        d += " L " + Coordinates(line->to);
        current = line->to;
      } else {
        const Arc& arc = std::get<Arc>(segment);
        const Point start = StartOf(arc);
        if (!started) {
          d += "M " + Coordinates(start);
        } else if (!Joins(current, start)) {
          d += " L " + Coordinates(start);
        }
        AppendArcCommands(d, arc);
        current = EndOf(arc);
      }
      started = true;
    }
    if (!started) return;
    if (path.closed) d += " Z";
    const std::string style = path.filled
                                  ? std::string("fill:") + ink.colour + ";stroke:none"
                                  : std::string(ink.style);
    out_ += "<path d=\"" + d + "\" style=\"" + style + "\"/>\n";
  }

  void operator()(const InkStyle&, const Text& text) {
    const std::string turn =
        text.rotationDegrees == 0.0
            ? std::string()
            : " transform=\"rotate(" + Number(-text.rotationDegrees) + " " +
                  Coordinates(text.at) + ")\"";
    if (text.halo) {
      // The box the PDF blanks out too, from the same widths.
      const double advance = TextAdvance(text.text, text.size);
      double left = text.at.x;
      if (text.align == Align::kCentre) left -= advance / 2.0;
      if (text.align == Align::kRight) left -= advance;
      out_ += "<rect x=\"" + Number(left - 0.5) + "\" y=\"" + Number(text.at.y - text.size * 0.8) +
              "\" width=\"" + Number(advance + 1.0) + "\" height=\"" + Number(text.size) + "\"" +
              turn + " style=\"fill:rgb(100%,100%,100%);stroke:none\"/>\n";
    }
    const char* anchor = text.align == Align::kCentre  ? "middle"
                         : text.align == Align::kRight ? "end"
                                                       : "start";
    out_ += "<text x=\"" + Number(text.at.x) + "\" y=\"" + Number(text.at.y) + "\" font-size=\"" +
            Number(text.size) + "\" text-anchor=\"" + anchor + "\"" + turn + ">";
    AppendXmlText(out_, text.text);
    out_ += "</text>\n";
  }

 private:
  std::string& out_;
};

void WriteLayer(std::string& out, const std::string& id, const std::string& label,
                const std::vector<const Shape*>& shapes) {
  out += "<g id=\"" + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + XmlText(label) +
         "\">\n";
  for (const InkStyle& ink : kInks) {
    bool opened = false;
    for (const Shape* shape : shapes) {
      if (&StyleOf(shape->ink) != &ink) continue;
      if (!opened) {
        out += "<g id=\"" + id + "-" + ink.name + "\" class=\"" + ink.name +
               "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + ink.name + "\"";
        if (ink.ink == Ink::kText || ink.ink == Ink::kWarning) {
          out += " font-family=\"DejaVu Sans, sans-serif\" xml:space=\"preserve\" style=\"fill:" +
                 std::string(ink.colour) + ";stroke:none\"";
        }
        out += ">\n";
        opened = true;
      }
      Writer writer(out);
      std::visit([&](const auto& geometry) { writer(ink, geometry); }, shape->geometry);
    }
    if (opened) out += "</g>\n";
  }
  out += "</g>\n";
}

}  // namespace

std::string WriteSvg(const Drawing& drawing, const SvgHeading& heading) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"" +
      Number(drawing.width) + "mm\" height=\"" + Number(drawing.height) + "mm\" viewBox=\"0 0 " +
      Number(drawing.width) + " " + Number(drawing.height) + "\" version=\"1.1\">\n";
  out += "<title>" + XmlText(heading.title) + "</title>\n";
  if (!heading.description.empty()) out += "<desc>" + XmlText(heading.description) + "</desc>\n";
  if (heading.whiteBackground) {
    out += "<rect width=\"100%\" height=\"100%\" style=\"fill:rgb(100%,100%,100%);stroke:none\"/>\n";
  }
  // The shapes of no piece first, then each named layer's in the order
  // they first come, then each piece's in the order of the pieces' numbers.
  std::map<int, std::vector<const Shape*>> groups;
  std::vector<std::pair<std::string, std::vector<const Shape*>>> layers;
  for (const Shape& shape : drawing.Shapes()) {
    if (shape.piece != 0 || shape.layer.empty()) {
      groups[shape.piece].push_back(&shape);
      continue;
    }
    auto layer = std::find_if(layers.begin(), layers.end(),
                              [&](const auto& named) { return named.first == shape.layer; });
    if (layer == layers.end()) layer = layers.insert(layer, {shape.layer, {}});
    layer->second.push_back(&shape);
  }
  if (const auto sheet = groups.find(0); sheet != groups.end()) {
    WriteLayer(out, "sheet", "Sheet", sheet->second);
  }
  for (const auto& [id, shapes] : layers) {
    const auto label = drawing.layerNames.find(id);
    WriteLayer(out, id, label == drawing.layerNames.end() ? id : label->second, shapes);
  }
  for (const auto& [piece, shapes] : groups) {
    if (piece == 0) continue;
    const auto name = drawing.pieceNames.find(piece);
    WriteLayer(out, "piece-" + std::to_string(piece),
               "Piece " + std::to_string(piece) +
                   (name == drawing.pieceNames.end() ? std::string() : ": " + name->second),
               shapes);
  }
  out += "</svg>\n";
  return out;
}
