// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The narrow interface the DXF renderer writes a document through: the
// document's frame (header, tables, blocks, objects) and the five kinds of
// entity it draws with. One writer, our own (draw/dxf_emitter.cpp), in
// every build, so that the web page writes tubrix-draw's bytes.
// Figures are in the DXF's own coordinates (mm, y upwards), reals written
// as the shortest text that reads back to the same double.

struct DxfLayer {
  const char* name;
  int colour;  // AutoCAD colour index
};

// Every entity's layer and linetype ("BYLAYER", or "DASHED", the dashed
// linetype the tables define); colour BYLAYER.
struct DxfAttributes {
  const char* layer;
  const char* linetype;
};

struct DxfVertex {
  double x, y;
  double bulge;  // of the segment that follows: tan(a / 4), negative clockwise
};

struct DxfText {
  double x, y;           // the insertion point
  double height;         // of the capitals
  int justification;     // 0 left, 1 centre, 2 right
  std::string text;      // ASCII, the rest as \U+XXXX
  double angleRadians;   // counterclockwise
};

class DxfWriter {
 public:
  virtual ~DxfWriter() = default;
  // The HEADER section, AutoCAD R2000, in mm, with the drawing's extents
  // from (0, 0) to (width, height); the TABLES (linetypes, `layers` after
  // layer 0, the "Standard" text style and the style "DejaVu Sans" with the
  // font file `fontFile` and family `fontFamily`), the BLOCKS, and the start
  // of the ENTITIES.
  virtual void Begin(double width, double height, const std::vector<DxfLayer>& layers,
                     std::string_view fontFile, std::string_view fontFamily) = 0;
  virtual void Line(const DxfAttributes& a, double x1, double y1, double x2, double y2) = 0;
  virtual void Circle(const DxfAttributes& a, double x, double y, double radius) = 0;
  // Degrees counterclockwise, each in [0, 360).
  virtual void Arc(const DxfAttributes& a, double x, double y, double radius,
                   double startDegrees, double endDegrees) = 0;
  virtual void Text(const DxfAttributes& a, const DxfText& text) = 0;
  virtual void Polyline(const DxfAttributes& a, const std::vector<DxfVertex>& vertices,
                        bool closed) = 0;
  // Ends the ENTITIES, writes the OBJECTS and the end of the file, and
  // gives the document's bytes.
  virtual std::string Finish() = 0;
};

// Our own writer, in every build.
std::unique_ptr<DxfWriter> MakeOwnDxfWriter();
