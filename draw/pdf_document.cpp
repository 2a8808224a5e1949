// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pdf_document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <string_view>
#include <variant>

#include "calc/char_conv.h"
#include "calc/portable_math.h"
#include "draw/deflate.h"
#include "draw/font_metrics.h"
#include "draw/outline_geometry.h"
#include "draw/pdf_font.h"

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// The farthest an arc's Bézier curves stray from its circle, in mm.
constexpr double kArcTolerance = 0.001;
// The subset's name in the PDF: six capitals, a plus sign and the font's.
constexpr std::string_view kSubsetTag = "TUBRIX+";

// The number in a content stream: to `decimals` places (1 µm for
// lengths in mm), without trailing zeros; 0 for anything not finite.
void Put(std::string& out, double value, int decimals = 3) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[400];
  const auto [end, error] = tubrix::ToChars(buffer, std::end(buffer), value,
                                            std::chars_format::fixed, decimals);
  std::string_view text(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  if (text.find('.') != std::string_view::npos) {
    text = text.substr(0, text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  if (text == "-0" || text.empty()) text = "0";
  out += text;
  out += ' ';
}

void PutPoint(std::string& out, Point point) {
  Put(out, point.x);
  Put(out, point.y);
}

// The look's changes from `now` (the graphics state as it stands).
void PutLook(std::string& out, const InkLook& look, InkLook& now) {
  if (look.red != now.red || look.green != now.green || look.blue != now.blue) {
    for (const char* op : {"RG\n", "rg\n"}) {
      Put(out, look.red);
      Put(out, look.green);
      Put(out, look.blue);
      out += op;
    }
  }
  if (look.width != now.width) {
    Put(out, look.width);
    out += "w\n";
  }
  if (look.dashed != now.dashed) out += look.dashed ? "[3 2] 0 d\n" : "[] 0 d\n";
  if (look.round != now.round) out += look.round ? "1 J 1 j\n" : "0 J 0 j\n";
  now = look;
}

// A path's points as written, so that a line to where the path already is,
// which draws nothing, is not written.
struct PathWriter {
  std::string& out;
  std::string at;  // the current point as written; empty for none

  std::string Text(Point point) const {
    std::string text;
    PutPoint(text, point);
    return text;
  }
  void MoveOrLine(Point point) {
    std::string text = Text(point);
    if (at.empty()) {
      out += text + "m\n";
    } else if (text != at) {
      out += text + "l\n";
    }
    at = std::move(text);
  }
  void LineTo(Point point) {
    at = Text(point);
    out += at + "l\n";
  }
  void Segment(const Line& line) {
    if (at.empty()) MoveOrLine(line.from);
    LineTo(line.to);
  }
  // The arc as it is drawn, from StartOf to EndOf, in pieces of at most 90
  // degrees each short enough to keep within kArcTolerance of the circle
  // (a piece of θ strays about 2.8e-4 r (θ / 90°)^6 from it).
  void Segment(const Arc& arc) {
    MoveOrLine(StartOf(arc));
    const double from = arc.reversed ? arc.endDegrees : arc.startDegrees;
    const double to = arc.reversed ? arc.startDegrees : arc.endDegrees;
    const double sweep = to - from;
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0)));
    const auto strays = [&arc, sweep](int count) {
      const double part = std::fabs(sweep) / (90.0 * count);
      const double square = part * part;
      return 2.8e-4 * arc.radius * square * square * square > kArcTolerance;
    };
    while (pieces < 4096 && strays(pieces)) ++pieces;
    const double step = sweep / pieces;
    const double radians = step * std::numbers::pi / 180.0;
    const double k = 4.0 / 3.0 * tubrix::Tan(radians / 4.0) * arc.radius;
    // The tangent at `degrees`, y downwards, per radian of the turn.
    const auto tangent = [](double degrees) {
      const double a = degrees * std::numbers::pi / 180.0;
      return Point{-tubrix::Sin(a), -tubrix::Cos(a)};
    };
    for (int i = 0; i < pieces; ++i) {
      const double a0 = from + step * i;
      const double a1 = i + 1 == pieces ? to : from + step * (i + 1);
      const Point p0 = PointAt(arc.centre, arc.radius, a0);
      const Point p1 = PointAt(arc.centre, arc.radius, a1);
      const Point t0 = tangent(a0), t1 = tangent(a1);
      PutPoint(out, {p0.x + k * t0.x, p0.y + k * t0.y});
      PutPoint(out, {p1.x - k * t1.x, p1.y - k * t1.y});
      at = Text(p1);
      out += at + "c\n";
    }
  }
};

// The subset's glyph for a code point; 0, the missing glyph, for one it
// lacks.
int GlyphOf(char32_t codePoint) {
  const auto* const end = std::end(pdf_font::kGlyphs);
  const auto* found =
      std::lower_bound(std::begin(pdf_font::kGlyphs), end, codePoint,
                       [](const pdf_font::Glyph& glyph, char32_t c) { return glyph.codePoint < c; });
  return found != end && found->codePoint == codePoint ? found->glyph : 0;
}

// A glyph's advance in the PDF's text space (1000 to the em), exactly.
void PutAdvance(std::string& out, int glyph) {
  const int count = static_cast<int>(std::size(pdf_font::kAdvances));
  const int units = glyph >= 0 && glyph < count ? pdf_font::kAdvances[glyph] : 0;
  char buffer[64];
  const auto [end, error] =
      tubrix::ToChars(buffer, std::end(buffer), units * 1000.0 / pdf_font::kUnitsPerEm,
                      std::chars_format::fixed);
  out.append(buffer, error == std::errc() ? end : buffer);
}

void PutHex(std::string& out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xFu];
}

// The code point in UTF-16 as a CMap writes it (big-endian hex).
void PutUtf16(std::string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    PutHex(out, codePoint, 4);
    return;
  }
  const char32_t rest = codePoint - 0x10000;
  PutHex(out, 0xD800 + (rest >> 10), 4);
  PutHex(out, 0xDC00 + (rest & 0x3FF), 4);
}

// Numbers the objects and writes them, remembering where each begins.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) {}

  void Object(int number, std::string_view body) {
    Begin(number);
    out_ += body;
    out_ += "\nendobj\n";
  }
  void Stream(int number, std::string_view dictionary, std::string_view data) {
    Begin(number);
    out_ += "<< ";
    out_ += dictionary;
    out_ += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
    out_ += data;
    out_ += "\nendstream\nendobj\n";
  }
  // The cross-reference table and trailer, after the last object.
  void Finish(int root) {
    const std::size_t xref = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets_) {
      char entry[32];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      out_ += entry;
    }
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
            std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  }

 private:
  void Begin(int number) {
    if (offsets_.size() < static_cast<std::size_t>(number)) offsets_.resize(number);
    offsets_[static_cast<std::size_t>(number - 1)] = out_.size();
    out_ += std::to_string(number) + " 0 obj\n";
  }

  std::string& out_;
  std::vector<std::size_t> offsets_;
};

// Whether any of the shape, moved by `offset`, may show within the clip:
// its box grown by 1 mm (a line's width, a glyph reaching past the em
// box the layout measures). A shape wholly outside is left out, so that a
// tile holds only the texts it shows.
bool MayShow(const ::Shape& shape, Point offset, const PageClip& clip) {
  const Bounds box = ShapeBounds(shape);
  if (box.empty) return true;
  const double grow = 1.0;
  return box.left + offset.x - grow <= clip.left + clip.width &&
         box.right + offset.x + grow >= clip.left &&
         box.top + offset.y - grow <= clip.top + clip.height &&
         box.bottom + offset.y + grow >= clip.top;
}

std::string Reference(int number) { return std::to_string(number) + " 0 R"; }

}  // namespace

PdfDocument::PdfDocument() = default;

void PdfDocument::BeginPage(double width, double height) { BeginPage(width, height, 1.0); }

void PdfDocument::BeginPage(double width, double height, double scale) {
  pages_.push_back({width * scale, height * scale, {}});
  // Millimetres (times the scale), y downwards from the page's top-left
  // corner.
  std::string& out = pages_.back().content;
  out += "q\n";
  Put(out, kPointsPerMm * scale, 12);
  out += "0 0 ";
  Put(out, -kPointsPerMm * scale, 12);
  out += "0 ";
  Put(out, height * scale * kPointsPerMm);
  out += "cm\n";
}

void PdfDocument::Draw(const Drawing& drawing, Point offset, const std::optional<PageClip>& clip) {
  if (pages_.empty() || drawing.Shapes().empty()) return;
  std::string& out = pages_.back().content;
  out += "q\n";
  if (clip) {
    Put(out, clip->left);
    Put(out, clip->top);
    Put(out, clip->width);
    Put(out, clip->height);
    out += "re W n\n";
  }
  out += "1 0 0 1 ";
  PutPoint(out, offset);
  out += "cm\n";
  InkLook now;
  for (const ::Shape& shape : drawing.Shapes()) {
    if (clip && !MayShow(shape, offset, *clip)) continue;
    if (const ::Text* text = std::get_if<::Text>(&shape.geometry)) {
      Text(*text, offset, clip);
      continue;
    }
    PutLook(out, LookOf(shape.ink), now);
    PathWriter path{out, {}};
    if (const Line* line = std::get_if<Line>(&shape.geometry)) {
      path.Segment(*line);
      out += "S\n";
    } else if (const Arc* arc = std::get_if<Arc>(&shape.geometry)) {
      path.Segment(*arc);
      out += "S\n";
    } else if (const Path* whole = std::get_if<Path>(&shape.geometry)) {
      for (const auto& segment : whole->segments) {
        std::visit([&path](const auto& part) { path.Segment(part); }, segment);
      }
      if (whole->closed) out += "h\n";
      out += whole->filled ? "f\n" : "S\n";
    }
  }
  out += "Q\n";
}

// The text turned about its point, aligned on its measured advance, over a
// white box where it has a halo, in black, as the SVG shows it. Within a
// clip, only the glyphs whose ink meets the clip are written: a tile holds
// the words it shows.
void PdfDocument::Text(const ::Text& text, Point offset, const std::optional<PageClip>& clip) {
  std::string& out = pages_.back().content;
  const double advance = TextAdvance(text.text, text.size);
  double x = 0.0;
  if (text.align == Align::kCentre) x -= advance / 2.0;
  if (text.align == Align::kRight) x -= advance;
  // Turned counter-clockwise on the sheet: clockwise in y-down terms.
  const double radians = -text.rotationDegrees * std::numbers::pi / 180.0;
  const double cosine = tubrix::Cos(radians), sine = tubrix::Sin(radians);
  // Whether the glyph's ink (its advance and the em's height for one with
  // none) at `along` on the baseline meets the clip.
  const auto shows = [&](int glyph, double along, double width) {
    if (!clip) return true;
    const double scale = text.size / pdf_font::kUnitsPerEm;
    const auto& ink = pdf_font::kInk[glyph];
    const bool none = ink[0] == 0 && ink[1] == 0 && ink[2] == 0 && ink[3] == 0;
    const double left = none ? along : along + ink[0] * scale;
    const double right = none ? along + width : along + ink[2] * scale;
    const double top = none ? -text.size : -ink[3] * scale;
    const double bottom = none ? 0.0 : -ink[1] * scale;
    Bounds box;
    for (const double u : {left, right}) {
      for (const double v : {top, bottom}) {
        box.Take(Point{offset.x + text.at.x + u * cosine - v * sine,
                       offset.y + text.at.y + u * sine + v * cosine});
      }
    }
    return box.left <= clip->left + clip->width && box.right >= clip->left &&
           box.top <= clip->top + clip->height && box.bottom >= clip->top;
  };
  // The runs of glyphs shown: where each begins, and its glyphs.
  std::vector<std::pair<double, std::vector<int>>> runs;
  bool running = false;
  double along = x;
  for (const char32_t codePoint : CodePoints(text.text)) {
    const int glyph = GlyphOf(codePoint);
    const double width = text.size * GlyphAdvanceUnits(codePoint) / DrawingFontUnitsPerEm();
    if (shows(glyph, along, width)) {
      if (!running) runs.push_back({along, {}});
      runs.back().second.push_back(glyph);
      used_.emplace(glyph, glyph == 0 ? char32_t{0xFFFD} : codePoint);
      // The missing glyph's box is narrower or wider than the character
      // measured: the glyphs after it start where the layout has them.
      running = glyph != 0;
    } else {
      running = false;
    }
    along += width;
  }
  if (runs.empty()) return;
  out += "q\n";
  Put(out, cosine, 9);
  Put(out, sine, 9);
  Put(out, -sine, 9);
  Put(out, cosine, 9);
  PutPoint(out, text.at);
  out += "cm\n";
  if (text.halo) {
    out += "1 1 1 rg\n";
    Put(out, x - 0.5);
    Put(out, -text.size * 0.8);
    Put(out, advance + 1.0);
    Put(out, text.size);
    out += "re f\n";
  }
  out += "0 0 0 rg\nBT\n/F1 ";
  Put(out, text.size, 6);
  out += "Tf\n";
  for (const auto& [start, glyphs] : runs) {
    out += "1 0 0 -1 ";
    Put(out, start);
    out += "0 Tm\n<";
    for (const int glyph : glyphs) PutHex(out, static_cast<unsigned>(glyph), 4);
    out += "> Tj\n";
  }
  out += "ET\nQ\n";
}

void PdfDocument::EndPage() {
  if (!pages_.empty()) pages_.back().content += "Q\n";
}

std::string PdfDocument::Bytes() const {
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  ObjectWriter objects(out);
  constexpr int kCatalog = 1, kPages = 2, kFont = 3, kCidFont = 4, kDescriptor = 5, kFile = 6,
                kToUnicode = 7, kFirstPage = 8;
  objects.Object(kCatalog, "<< /Type /Catalog /Pages " + Reference(kPages) +
                               " /ViewerPreferences << /PrintScaling /None >> >>");
  std::string kids;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (i > 0) kids += ' ';
    kids += Reference(kFirstPage + 2 * static_cast<int>(i));
  }
  objects.Object(kPages, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                             std::to_string(pages_.size()) + " >>");
  const std::string name = std::string(kSubsetTag) + pdf_font::kPostScriptName;
  objects.Object(kFont, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                            " /Encoding /Identity-H /DescendantFonts [" + Reference(kCidFont) +
                            "] /ToUnicode " + Reference(kToUnicode) + " >>");
  std::string widths;
  for (const auto& [glyph, codePoint] : used_) {
    widths += std::to_string(glyph) + " [";
    PutAdvance(widths, glyph);
    widths += "] ";
  }
  objects.Object(kCidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                               "/Supplement 0 >> /FontDescriptor " +
                               Reference(kDescriptor) + " /DW 0 /W [" + widths +
                               "] /CIDToGIDMap /Identity >>");
  const auto em = [](int units) { return std::to_string(units * 1000 / pdf_font::kUnitsPerEm); };
  objects.Object(kDescriptor,
                 "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [" +
                     em(pdf_font::kBox[0]) + " " + em(pdf_font::kBox[1]) + " " +
                     em(pdf_font::kBox[2]) + " " + em(pdf_font::kBox[3]) +
                     "] /ItalicAngle 0 /Ascent " + em(pdf_font::kAscent) + " /Descent " +
                     em(pdf_font::kDescent) + " /CapHeight " + em(pdf_font::kCapHeight) +
                     " /StemV 80 /FontFile2 " + Reference(kFile) + " >>");
  objects.Stream(kFile,
                 "/Length1 " + std::to_string(pdf_font::kFileLength) + " /Filter /FlateDecode",
                 std::string_view(reinterpret_cast<const char*>(pdf_font::kFile),
                                  std::size(pdf_font::kFile)));
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // At most 100 entries a block.
  for (auto it = used_.begin(); it != used_.end();) {
    const std::size_t count =
        std::min<std::size_t>(100, static_cast<std::size_t>(std::distance(it, used_.end())));
    cmap += std::to_string(count) + " beginbfchar\n";
    for (std::size_t i = 0; i < count; ++i, ++it) {
      cmap += '<';
      PutHex(cmap, static_cast<unsigned>(it->first), 4);
      cmap += "> <";
      PutUtf16(cmap, it->second);
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
  objects.Stream(kToUnicode, "", cmap);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const Page& page = pages_[i];
    const int number = kFirstPage + 2 * static_cast<int>(i);
    std::string box;
    Put(box, page.width * kPointsPerMm);
    Put(box, page.height * kPointsPerMm);
    objects.Object(number, "<< /Type /Page /Parent " + Reference(kPages) + " /MediaBox [0 0 " +
                               box + "] /Resources << /Font << /F1 " + Reference(kFont) +
                               " >> >> /Contents " + Reference(number + 1) + " >>");
    objects.Stream(number + 1, "/Filter /FlateDecode", ZlibCompress(page.content));
  }
  objects.Finish(kCatalog);
  return out;
}

std::string WritePdfPage(const Drawing& drawing) {
  PdfDocument document;
  document.BeginPage(drawing.width, drawing.height);
  document.Draw(drawing, {}, std::nullopt);
  document.EndPage();
  return document.Bytes();
}
