// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/dxf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_development.h"
#include "calc/compute_chamber.h"
#include "draw/chamber_dxf.h"
#include "draw/dxf_renderer.h"
#include "draw/pattern_set.h"

// Our own DXF writer (the web page's) against dxflib's (tubrix-draw's): the
// same bytes for every drawing, so that a DXF from the page is the file
// tubrix-draw writes.

namespace {

struct DxfCase {
  const char* name = "";
  ChamberDesign design;
  double sheetThickness = 0.0;
  PieceOptions pieces;
  LengthUnit unit = LengthUnit::kMillimetre;
  std::vector<SectionBend> bends;
  bool cutOnly = false;
  DxfEntities entities = DxfEntities::kPolylines;
};

ChamberDesign Design(double displacement, double power, double rpm) {
  ChamberDesign design;
  design.displacement = displacement;
  design.power = power;
  design.rpm = rpm;
  return design;
}

// Where two documents first differ: the line's number and a few lines of
// each from there; "" when they are the same. (gtest's own diff of two
// long strings takes minutes.)
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t line = static_cast<std::size_t>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
  const std::size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return "line " + std::to_string(line) + ":\n" + a.substr(from, 80) + "\n-- against --\n" +
         b.substr(from, 80);
}

std::vector<DxfCase> Cases() {
  std::vector<DxfCase> cases(8);
  cases[0].name = "default";
  cases[1].name = "50 cc";
  cases[1].design = Design(50.0, 8.0, 11000.0);
  cases[2].name = "500 cc cut only";
  cases[2].design = Design(500.0, 60.0, 7500.0);
  cases[2].cutOnly = true;
  cases[3].name = "lines and arcs";
  cases[3].design = Design(250.0, 45.0, 10500.0);
  cases[3].entities = DxfEntities::kLinesAndArcs;
  cases[4].name = "thick sheet, allowance, inches";
  cases[4].sheetThickness = 1.2;
  cases[4].pieces.seamAllowance = 8.0;
  cases[4].pieces.maxSweep = 60.0;
  cases[4].unit = LengthUnit::kInch;
  cases[5].name = "weld gap";
  cases[5].pieces.weldGap = 1.5;
  cases[6].name = "bends";
  cases[6].bends = {{"header", 40.0, 3, 0.0}, {"stinger", 30.0, 2, 90.0}};
  cases[7].name = "bends as lines, cut only";
  cases[7].bends = {{"diffuser-cone-1", 30.0, 3, 0.0}};
  cases[7].cutOnly = true;
  cases[7].entities = DxfEntities::kLinesAndArcs;
  return cases;
}

TEST(DxfWriter, OwnWriterGivesDxflibsBytesForEveryChamberDrawing) {
  for (DxfCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ComputeChamber(c.design);
    const ChamberDevelopment development = DevelopChamber(c.design, c.sheetThickness);
    const ChamberBends bends = BendChamber(development, BendOptions{c.bends, SeamPlace::kInside});
    ASSERT_EQ(bends.refusal, "");
    const PatternSet set(development, c.pieces, c.unit, bends);
    const Drawing sheet = ChamberDxfSheet(c.design, set, c.cutOnly);
    const std::optional<std::string> dxflib = RenderDxf(sheet, c.entities, *MakeDxflibWriter());
    const std::optional<std::string> own = RenderDxf(sheet, c.entities, *MakeOwnDxfWriter());
    ASSERT_TRUE(dxflib && own);
    EXPECT_EQ(FirstDifference(*own, *dxflib), "");
    // The renderer's own choice natively is dxflib.
    EXPECT_TRUE(RenderChamberDxf(c.design, set, c.cutOnly, c.entities) == dxflib);
  }
}

// Every kind of shape, ink and text the renderer knows, a few the chamber
// drawings above may not have: a circle, texts turned at odd angles, an
// open path, a path whose closing line is implied, every layer.
TEST(DxfWriter, OwnWriterGivesDxflibsBytesForEveryKindOfShape) {
  Drawing drawing;
  drawing.width = 300.0;
  drawing.height = 200.0;
  const Ink inks[] = {Ink::kCut,     Ink::kMark,    Ink::kGuide,   Ink::kText,
                      Ink::kOutline, Ink::kDimension, Ink::kWarning, Ink::kSeries3};
  double y = 10.0;
  for (Ink ink : inks) {
    drawing.Add(ink, Line{{1.0, y}, {299.5, y + 0.1}});
    y += 5.0;
  }
  drawing.Add(Ink::kCut, Arc{{150.0, 100.0}, 40.0, 0.0, 360.0});
  drawing.Add(Ink::kMark, Arc{{150.0, 100.0}, 30.0, -30.0, 200.0});
  drawing.Add(Ink::kGuide, Arc{{150.0, 100.0}, 20.0, 350.0, 370.0});
  Path open;
  open.segments = {Line{{10.0, 150.0}, {50.0, 150.0}}, Arc{{50.0, 170.0}, 20.0, 270.0, 360.0}};
  drawing.Add(Ink::kCut, open);
  Path implied;
  implied.closed = true;
  implied.segments = {Line{{100.0, 150.0}, {140.0, 150.0}},
                      Arc{{140.0, 130.0}, 20.0, 0.0, 270.0, true}};
  drawing.Add(Ink::kCut, implied);
  drawing.Add(Ink::kCut, Path::Through({{200.0, 150.0}, {240.0, 150.0}, {220.0, 180.0}}, true));
  for (double angle : {0.0, 17.3, 30.0, 45.0, 90.0, -90.0, 123.456, 270.0}) {
    drawing.Add(Text{{20.0 + angle, 60.0}, "\xC3\x98 37.41 \xE2\x86\x92 mm\xC2\xB2", 3.5,
                     angle > 100.0 ? Align::kRight : Align::kCentre, angle});
  }
  for (DxfEntities entities : {DxfEntities::kPolylines, DxfEntities::kLinesAndArcs}) {
    const std::optional<std::string> dxflib = RenderDxf(drawing, entities, *MakeDxflibWriter());
    const std::optional<std::string> own = RenderDxf(drawing, entities, *MakeOwnDxfWriter());
    ASSERT_TRUE(dxflib && own);
    EXPECT_EQ(FirstDifference(*own, *dxflib), "");
  }
}

}  // namespace
