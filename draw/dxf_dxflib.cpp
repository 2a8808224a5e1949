// SPDX-License-Identifier: GPL-3.0-or-later
// The DXF writer on dxflib, for the native builds.
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/char_conv.h"
#include "draw/dxf_writer.h"

namespace {

// dxflib's writer, with every group appended to a string instead of its
// file, so that the document reaches the disk in one piece through the
// caller's safe writer. Its own stream is never opened (empty name).
// Reals are written in the shortest form that reads back to the same
// double, whatever the locale.
class DxfGroups final : public DL_WriterA {
 public:
  // An empty file name with DXF version 2000.
  DxfGroups() : DL_WriterA("", DL_VERSION_2000) {}

  void dxfReal(int gc, double value) const override {
    char digits[64];
    // Only the characters up to the end pointer that ToChars returns are written, so the buffer
    // needs no terminator.
    const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value).ptr;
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

  std::string TakeBytes() { return std::move(bytes_); }

 private:
  void Group(int gc, std::string_view value) const {
    const std::string code = std::to_string(gc);
    // The code is right-aligned in three columns: 8 becomes "  8", 100 stays "100", and 1001 gets
    // no padding.
    bytes_.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
    bytes_ += code;
    bytes_ += '\n';
    bytes_ += value;
    bytes_ += '\n';
  }

  // Mutable because the overridden dxflib methods are const.
  mutable std::string bytes_;
};

// The text style record written here rather than by dxflib, which puts the
// font's name only in the extended data: the font file goes in group 3,
// where CAD programs look for it, the family in the ACAD extended data.
void WriteTextStyle(DxfGroups& out, std::string_view fontFile, std::string_view fontFamily) {
  out.dxfString(0, "STYLE");
  out.handle();
  out.dxfString(100, "AcDbSymbolTableRecord");
  out.dxfString(100, "AcDbTextStyleTableRecord");
  // This is the same style name that Text gives every text entity, so texts refer to this record.
  out.dxfString(2, "DejaVu Sans");
  out.dxfInt(70, 0);
  out.dxfReal(40, 0.0);  // no fixed height: each text has its own
  out.dxfReal(41, 1.0);
  out.dxfReal(50, 0.0);
  out.dxfInt(71, 0);
  out.dxfReal(42, 2.5);
  out.dxfString(3, std::string(fontFile));
  out.dxfString(4, "");
  out.dxfString(1001, "ACAD");
  out.dxfString(1000, std::string(fontFamily));
  out.dxfInt(1071, 0);
}

class DxflibWriter final : public DxfWriter {
 public:
  void Begin(double width, double height, const std::vector<DxfLayer>& layers,
             std::string_view fontFile, std::string_view fontFamily) override {
    // The extra header variables are written after writeHeader and before this sectionEnd, so they
    // land inside the HEADER section.
    dxf_.writeHeader(out_);
    out_.dxfString(9, "$INSUNITS");
    out_.dxfInt(70, 4);  // millimetres
    out_.dxfString(9, "$MEASUREMENT");
    out_.dxfInt(70, 1);  // metric
    out_.dxfString(9, "$EXTMIN");
    out_.dxfReal(10, 0.0);
    out_.dxfReal(20, 0.0);
    out_.dxfReal(30, 0.0);
    out_.dxfString(9, "$EXTMAX");
    // The extents span the drawing's box, from (0, 0) to width by height.
    out_.dxfReal(10, width);
    out_.dxfReal(20, height);
    out_.dxfReal(30, 0.0);
    out_.sectionEnd();

    out_.sectionTables();
    dxf_.writeVPort(out_);
    // The count 4 matches the four linetypes written below.
    out_.tableLinetypes(4);
    dxf_.writeLinetype(out_, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf_.writeLinetype(out_, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf_.writeLinetype(out_, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    // 6 mm drawn and 3 mm gap, giving the 9 mm pattern length passed with it.
    double dashes[] = {6.0, -3.0};
    dxf_.writeLinetype(out_, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 9.0, dashes));
    out_.tableEnd();
    // One more than the caller's layers, for layer "0".
    out_.tableLayers(static_cast<int>(layers.size()) + 1);
    dxf_.writeLayer(out_, DL_LayerData("0", 0), DL_Attributes("", 7, 100, "CONTINUOUS", 1.0));
    for (const DxfLayer& layer : layers) {
      dxf_.writeLayer(out_, DL_LayerData(layer.name, 0),
                      DL_Attributes("", layer.colour, 100, "CONTINUOUS", 1.0));
    }
    out_.tableEnd();
    // Two styles: Standard and the font's own.
    out_.tableStyle(2);
    dxf_.writeStyle(out_, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    WriteTextStyle(out_, fontFile, fontFamily);
    out_.tableEnd();
    dxf_.writeView(out_);
    dxf_.writeUcs(out_);
    out_.tableAppid(1);
    // The ACAD application that the text style's extended data names.
    dxf_.writeAppid(out_, "ACAD");
    out_.tableEnd();
    dxf_.writeDimStyle(out_, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf_.writeBlockRecord(out_);
    out_.tableEnd();
    out_.sectionEnd();

    out_.sectionBlocks();
    // The model space and paper space blocks, each written empty.
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
      dxf_.writeBlock(out_, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
      dxf_.writeEndBlock(out_, name);
    }
    out_.sectionEnd();
    // The entities section is left open for Line, Circle, Arc, Text and Polyline. Call Begin once,
    // then entities, then Finish, which closes it.
    out_.sectionEntities();
  }

  void Line(const DxfAttributes& a, double x1, double y1, double x2, double y2) override {
    // Every entity lies in z = 0.
    dxf_.writeLine(out_, DL_LineData(x1, y1, 0.0, x2, y2, 0.0), Attributes(a));
  }
  void Circle(const DxfAttributes& a, double x, double y, double radius) override {
    dxf_.writeCircle(out_, DL_CircleData(x, y, 0.0, radius), Attributes(a));
  }
  void Arc(const DxfAttributes& a, double x, double y, double radius, double startDegrees,
           double endDegrees) override {
    dxf_.writeArc(out_, DL_ArcData(x, y, 0.0, radius, startDegrees, endDegrees), Attributes(a));
  }
  void Text(const DxfAttributes& a, const DxfText& text) override {
    dxf_.writeText(out_,
                   DL_TextData(text.x, text.y, 0.0, text.x, text.y, 0.0, text.height, 1.0, 0,
                               text.justification, 0, text.text, "DejaVu Sans",
                               text.angleRadians),
                   Attributes(a));
  }
  void Polyline(const DxfAttributes& a, const std::vector<DxfVertex>& vertices,
                bool closed) override {
    dxf_.writePolyline(
        out_, DL_PolylineData(static_cast<int>(vertices.size()), 0, 0, closed ? 1 : 0),
        Attributes(a));
    for (const DxfVertex& vertex : vertices) {
      // Each vertex carries its bulge.
      dxf_.writeVertex(out_, DL_VertexData(vertex.x, vertex.y, 0.0, vertex.bulge));
    }
    dxf_.writePolylineEnd(out_);
  }

  std::string Finish() override {
    // This closes the entities section that Begin left open, before the objects and end of file.
    out_.sectionEnd();
    dxf_.writeObjects(out_);
    dxf_.writeObjectsEnd(out_);
    out_.dxfEOF();
    return out_.TakeBytes();
  }

 private:
  // Colour BYLAYER (256).
  static DL_Attributes Attributes(const DxfAttributes& a) {
    // Colour 256 is BYLAYER, so each entity takes its layer's colour.
    return DL_Attributes(a.layer, 256, -1, a.linetype, 1.0);
  }

  DL_Dxf dxf_;
  DxfGroups out_;
};

}  // namespace

std::unique_ptr<DxfWriter> MakeDxflibWriter() { return std::make_unique<DxflibWriter>(); }
