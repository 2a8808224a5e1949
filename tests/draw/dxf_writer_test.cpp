// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/dxf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_development.h"
#include "calc/compute_chamber.h"
#include "draw/chamber_dxf.h"
#include "draw/dxf_renderer.h"
#include "draw/pattern_set.h"

// The one DXF writer's documents read as groups: every handle unique, every
// table, record, block, entity and object naming an owner (group 330) that
// the document holds, entities owned by the model space's block record; and
// the renderer's own choice is this writer. ezdxf's audit of tubrix-draw's
// files is in dxf_audit_test.py.

namespace {

// Each case is one chamber drawing: a design, the sheet thickness given to DevelopChamber, the
// piece options, the unit, the bends, whether only the cut ink is drawn, and the entity style.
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

// Only these three inputs are set here; ComputeChamber fills in the rest of the design inside the
// test.
ChamberDesign Design(double displacement, double power, double rpm) {
  ChamberDesign design;
  design.displacement = displacement;
  design.power = power;
  design.rpm = rpm;
  return design;
}

struct Group {
  int code;
  std::string value;
};

// The document's groups, each a code line and a value line.
std::vector<Group> Groups(const std::string& dxf) {
  std::vector<Group> groups;
  std::size_t at = 0;
  // Codes and values alternate line by line. Parsing stops at the first pair whose value line has
  // no newline after it, so a document without a trailing newline loses its last group. Values are
  // kept untrimmed.
  while (at < dxf.size()) {
    const std::size_t codeEnd = dxf.find('\n', at);
    const std::size_t valueEnd = dxf.find('\n', codeEnd + 1);
    if (codeEnd == std::string::npos || valueEnd == std::string::npos) break;
    groups.push_back({std::stoi(dxf.substr(at, codeEnd - at)),
                      dxf.substr(codeEnd + 1, valueEnd - codeEnd - 1)});
    at = valueEnd + 1;
  }
  return groups;
}

// What is wrong with the document's handles and owners; "" when nothing.
std::string OwnerProblems(const std::string& dxf) {
  const std::vector<Group> groups = Groups(dxf);
  std::set<std::string> handles;
  std::string problems, section, type, table;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    if (g.code == 0) type = g.value;
    // A name group (code 2) directly after a SECTION marker opens that section. Handles inside
    // HEADER are skipped because they are header variables, not objects.
    if (g.code == 2 && i > 0 && groups[i - 1].value == "SECTION") section = g.value;
    const bool handle = (g.code == 5 || g.code == 105) && section != "HEADER";
    if (!handle) continue;
    if (!handles.insert(g.value).second) problems += "handle " + g.value + " twice\n";
    // The handle of each TABLE is remembered, so that the records that follow it can be checked as
    // owned by it.
    if (type == "TABLE") table = g.value;
    // The owner group (330) must come right after the handle. In ENTITIES it must be "1F", the
    // handle this check treats as the model space's block record. In TABLES each record must name
    // its table, while a TABLE itself is exempt from that rule.
    if (i + 1 >= groups.size() || groups[i + 1].code != 330) {
      problems += type + " " + g.value + " names no owner\n";
    } else if (section == "ENTITIES" && groups[i + 1].value != "1F") {
      problems += type + " " + g.value + " is not the model space's\n";
    } else if (section == "TABLES" && type != "TABLE" && groups[i + 1].value != table) {
      problems += type + " " + g.value + " is not its table's\n";
    }
  }
  // The second pass runs once all handles are known, so an owner may be declared after the object
  // that names it; "0" counts as no owner and is allowed.
  for (const Group& g : groups) {
    if (g.code == 330 && g.value != "0" && !handles.contains(g.value)) {
      problems += "owner " + g.value + " is no handle\n";
    }
  }
  return problems;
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
  // Each bend lists a section, an angle, a segment count and a roll, in the order of the --bend
  // form SECTION=ANGLE/SEGMENTS@ROLL; the stinger is rolled 90°.
  cases[6].bends = {{"header", 40.0, 3, 0.0}, {"stinger", 30.0, 2, 90.0}};
  cases[7].name = "bends as lines, cut only";
  cases[7].bends = {{"diffuser-cone-1", 30.0, 3, 0.0}};
  cases[7].cutOnly = true;
  cases[7].entities = DxfEntities::kLinesAndArcs;
  return cases;
}

TEST(DxfWriter, EveryChamberDrawingNamesEveryOwner) {
  for (DxfCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ComputeChamber(c.design);
    const ChamberDevelopment development = DevelopChamber(c.design, c.sheetThickness);
    const ChamberBends bends = BendChamber(development, BendOptions{c.bends, SeamPlace::kInside});
    // An empty refusal means BendChamber accepted every bend; a refused case would otherwise draw
    // a different chamber.
    ASSERT_EQ(bends.refusal, "");
    const PatternSet set(development, c.pieces, c.unit, bends);
    const Drawing sheet = ChamberDxfSheet(c.design, set, c.cutOnly);
    const std::optional<std::string> own = RenderDxf(sheet, c.entities, *MakeOwnDxfWriter());
    ASSERT_TRUE(own);
    EXPECT_EQ(OwnerProblems(*own), "");
    // The whole optional is compared, so the check fails if the chamber renderer fails while the
    // own writer does not, or if the two texts differ by any byte.
    EXPECT_TRUE(RenderChamberDxf(c.design, set, c.cutOnly, c.entities) == own);
  }
}

// Every kind of shape, ink and text the renderer knows, a few the chamber
// drawings above may not have: a circle, texts turned at odd angles, an
// open path, a path whose closing line is implied, every layer.
TEST(DxfWriter, EveryKindOfShapeNamesItsOwner) {
  Drawing drawing;
  drawing.width = 300.0;
  drawing.height = 200.0;
  const Ink inks[] = {Ink::kCut,     Ink::kMark,    Ink::kGuide,   Ink::kText,
                      Ink::kOutline, Ink::kDimension, Ink::kWarning, Ink::kSeries3};
  double y = 10.0;
  for (Ink ink : inks) {
    // There is one line per ink, each 5 mm lower and rising 0.1 over its length, so no line is
    // exactly horizontal.
    drawing.Add(ink, Line{{1.0, y}, {299.5, y + 0.1}});
    y += 5.0;
  }
  // The three arcs cover a full circle, a start below 0° and an end past 360° (350° to 370°).
  drawing.Add(Ink::kCut, Arc{{150.0, 100.0}, 40.0, 0.0, 360.0});
  drawing.Add(Ink::kMark, Arc{{150.0, 100.0}, 30.0, -30.0, 200.0});
  drawing.Add(Ink::kGuide, Arc{{150.0, 100.0}, 20.0, 350.0, 370.0});
  Path open;
  open.segments = {Line{{10.0, 150.0}, {50.0, 150.0}}, Arc{{50.0, 170.0}, 20.0, 270.0, 360.0}};
  drawing.Add(Ink::kCut, open);
  Path implied;
  implied.closed = true;
  // The reversed arc starts at 270°, which is (140, 130 + 20) = (140, 150) where the line ends,
  // and finishes at 0°, (160, 130). Only closed implies the line from there back to (100, 150).
  implied.segments = {Line{{100.0, 150.0}, {140.0, 150.0}},
                      Arc{{140.0, 130.0}, 20.0, 0.0, 270.0, true}};
  drawing.Add(Ink::kCut, implied);
  drawing.Add(Ink::kCut, Path::Through({{200.0, 150.0}, {240.0, 150.0}, {220.0, 180.0}}, true));
  for (double angle : {0.0, 17.3, 30.0, 45.0, 90.0, -90.0, 123.456, 270.0}) {
    // Each text holds multi-byte UTF-8 characters; angles over 100° are right-aligned and the rest
    // centred, so both alignments meet turned text.
    drawing.Add(Text{{20.0 + angle, 60.0}, "\xC3\x98 37.41 \xE2\x86\x92 mm\xC2\xB2", 3.5,
                     angle > 100.0 ? Align::kRight : Align::kCentre, angle});
  }
  // Both entity styles must pass the owner check.
  for (DxfEntities entities : {DxfEntities::kPolylines, DxfEntities::kLinesAndArcs}) {
    const std::optional<std::string> own = RenderDxf(drawing, entities, *MakeOwnDxfWriter());
    ASSERT_TRUE(own);
    EXPECT_EQ(OwnerProblems(*own), "");
  }
}

}  // namespace
