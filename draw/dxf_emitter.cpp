// SPDX-License-Identifier: GPL-3.0-or-later
// Our own DXF writer, the one of every build (AutoCAD R2000, what free CAD
// programs read best). The document's frame is the same for every drawing
// but for a few handles, so it is kept here as groups, one "CODE VALUE" a
// line; only the layers, the text styles and the entities are written from
// figures. Handles count on from 0x30: the viewport 30, the dashed
// linetype 31, then each layer after layer 0, the two text styles, every
// entity in turn and three objects at the end; the rest are fixed. Every
// table, record, block, entity and object names its owner (group 330):
// the tables and the root dictionary none (0), a record its table, a block
// and every entity its block record, an object its dictionary, so that a
// reader's audit has nothing to mend.
#include <charconv>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/char_conv.h"
#include "draw/dxf_writer.h"

namespace {

// The comment names the writer and says, for CAM programs that set the
// kerf's side by it, which way the pieces' outlines run.
constexpr char kPrologue[] = R"(999 Tubrix: each closed outline in layer CUT runs counter-clockwise
0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 FFFF
)";

constexpr char kTablesToLayers[] = R"(0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 VPORT
5 8
330 0
100 AcDbSymbolTable
70 1
0 VPORT
5 30
330 8
100 AcDbSymbolTableRecord
100 AcDbViewportTableRecord
2 *Active
70 0
10 0
20 0
11 1
21 1
12 286.3055555555555
22 148.5
13 0
23 0
14 10
24 10
15 10
25 10
16 0
26 0
36 1
17 0
27 0
37 0
40 297
41 1.92798353909465
42 50
43 0
44 0
50 0
51 0
71 0
72 100
73 1
74 3
75 1
76 1
77 0
78 0
281 0
65 1
110 0
120 0
130 0
111 1
121 0
131 0
112 0
122 1
132 0
79 0
146 0
0 ENDTAB
0 TABLE
2 LTYPE
5 5
330 0
100 AcDbSymbolTable
70 4
0 LTYPE
5 14
330 5
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 BYBLOCK
70 0
3 
72 65
73 0
40 0
0 LTYPE
5 15
330 5
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 BYLAYER
70 0
3 
72 65
73 0
40 0
0 LTYPE
5 16
330 5
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 CONTINUOUS
70 0
3 Solid line
72 65
73 0
40 0
0 LTYPE
5 31
330 5
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 DASHED
70 0
3 Dashed __ __ __
72 65
73 2
40 9
49 6
74 0
49 -3
74 0
0 ENDTAB
)";

constexpr char kViewToDimStyle[] = R"(0 TABLE
2 VIEW
5 6
330 0
100 AcDbSymbolTable
70 0
0 ENDTAB
0 TABLE
2 UCS
5 7
330 0
100 AcDbSymbolTable
70 0
0 ENDTAB
0 TABLE
2 APPID
5 9
330 0
100 AcDbSymbolTable
70 1
0 APPID
5 12
330 9
100 AcDbSymbolTableRecord
100 AcDbRegAppTableRecord
2 ACAD
70 0
0 ENDTAB
0 TABLE
2 DIMSTYLE
5 A
330 0
100 AcDbSymbolTable
70 1
100 AcDbDimStyleTable
71 0
0 DIMSTYLE
105 27
330 A
100 AcDbSymbolTableRecord
100 AcDbDimStyleTableRecord
2 Standard
41 2.5
42 0.625
43 3.75
44 1.25
70 0
73 0
74 0
77 1
78 8
140 2.5
141 2.5
143 0.03937007874016
147 0.625
171 3
172 1
271 2
272 2
274 3
278 44
283 0
284 8
)";

constexpr char kBlockRecordsToEntities[] = R"(0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
330 0
100 AcDbSymbolTable
70 1
0 BLOCK_RECORD
5 1F
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Model_Space
340 22
0 BLOCK_RECORD
5 1B
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space
340 1E
0 BLOCK_RECORD
5 23
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space0
340 26
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 20
330 1F
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 *Model_Space
70 0
10 0
20 0
30 0
3 *Model_Space
1 
0 ENDBLK
5 21
330 1F
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 BLOCK
5 1C
330 1B
100 AcDbEntity
67 1
8 0
100 AcDbBlockBegin
2 *Paper_Space
70 0
10 0
20 0
30 0
3 *Paper_Space
1 
0 ENDBLK
5 1D
330 1B
100 AcDbEntity
67 1
8 0
100 AcDbBlockEnd
0 BLOCK
5 24
330 23
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 *Paper_Space0
70 0
10 0
20 0
30 0
3 *Paper_Space0
1 
0 ENDBLK
5 25
330 23
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
)";

constexpr char kObjectsToEnd[] = R"(0 ENDSEC
0 SECTION
2 OBJECTS
0 DICTIONARY
5 C
330 0
100 AcDbDictionary
280 0
281 1
3 ACAD_GROUP
350 D
3 ACAD_LAYOUT
350 1A
3 ACAD_MLINESTYLE
350 17
3 ACAD_PLOTSETTINGS
350 19
3 ACAD_PLOTSTYLENAME
350 E
3 AcDbVariableDictionary
350 @0
0 DICTIONARY
5 D
330 C
100 AcDbDictionary
280 0
281 1
0 ACDBDICTIONARYWDFLT
5 E
330 C
100 AcDbDictionary
281 1
3 Normal
350 F
100 AcDbDictionaryWithDefault
340 F
0 ACDBPLACEHOLDER
5 F
330 E
0 DICTIONARY
5 17
330 C
100 AcDbDictionary
280 0
281 1
3 Standard
350 18
0 MLINESTYLE
5 18
330 17
100 AcDbMlineStyle
2 STANDARD
70 0
3 
62 256
51 90
52 90
71 2
49 0.5
62 256
6 BYLAYER
49 -0.5
62 256
6 BYLAYER
0 DICTIONARY
5 19
330 C
100 AcDbDictionary
280 0
281 1
0 DICTIONARY
5 1A
330 C
100 AcDbDictionary
281 1
3 Layout1
350 1E
3 Layout2
350 26
3 Model
350 22
0 LAYOUT
5 1E
330 1A
100 AcDbPlotSettings
1 
2 none_device
4 
6 
40 0
41 0
42 0
43 0
44 0
45 0
46 0
47 0
48 0
49 0
140 0
141 0
142 1
143 1
70 688
72 0
73 0
74 5
7 
75 16
147 1
148 0
149 0
100 AcDbLayout
1 Layout1
70 1
71 1
10 0
20 0
11 420
21 297
12 0
22 0
32 0
14 1e+20
24 1e+20
34 1e+20
15 -1e+20
25 -1e+20
35 -1e+20
146 0
13 0
23 0
33 0
16 1
26 0
36 0
17 0
27 1
37 0
76 0
330 1B
0 LAYOUT
5 22
330 1A
100 AcDbPlotSettings
1 
2 none_device
4 
6 
40 0
41 0
42 0
43 0
44 0
45 0
46 0
47 0
48 0
49 0
140 0
141 0
142 1
143 1
70 1712
72 0
73 0
74 0
7 
75 0
147 1
148 0
149 0
100 AcDbLayout
1 Model
70 1
71 0
10 0
20 0
11 12
21 9
12 0
22 0
32 0
14 0
24 0
34 0
15 0
25 0
35 0
146 0
13 0
23 0
33 0
16 1
26 0
36 0
17 0
27 1
37 0
76 0
330 1F
0 LAYOUT
5 26
330 1A
100 AcDbPlotSettings
1 
2 none_device
4 
6 
40 0
41 0
42 0
43 0
44 0
45 0
46 0
47 0
48 0
49 0
140 0
141 0
142 1
143 1
70 688
72 0
73 0
74 5
7 
75 16
147 1
148 0
149 0
100 AcDbLayout
1 Layout2
70 1
71 2
10 0
20 0
11 12
21 9
12 0
22 0
32 0
14 0
24 0
34 0
15 0
25 0
35 0
146 0
13 0
23 0
33 0
16 1
26 0
36 0
17 0
27 1
37 0
76 0
330 23
0 DICTIONARY
5 @0
330 C
100 AcDbDictionary
281 1
3 DIMASSOC
350 @2
3 HIDETEXT
350 @1
0 DICTIONARYVAR
5 @1
330 @0
100 DictionaryVariables
280 0
1 2
0 DICTIONARYVAR
5 @2
330 @0
100 DictionaryVariables
280 0
1 1
0 ENDSEC
0 EOF
)";

class OwnDxfWriter final : public DxfWriter {
 public:
  void Begin(double width, double height, const std::vector<DxfLayer>& layers,
             std::string_view fontFile, std::string_view fontFamily) override {
    Groups(kPrologue);
    Group(9, "$INSUNITS");
    Group(70, "4");  // millimetres
    Group(9, "$MEASUREMENT");
    Group(70, "1");  // metric
    Group(9, "$EXTMIN");
    Real(10, 0.0);
    Real(20, 0.0);
    Real(30, 0.0);
    Group(9, "$EXTMAX");
    Real(10, width);
    Real(20, height);
    Real(30, 0.0);
    Groups(kTablesToLayers);

    Group(0, "TABLE");
    Group(2, "LAYER");
    Group(5, "2");
    Group(330, "0");
    Group(100, "AcDbSymbolTable");
    Group(70, std::to_string(layers.size() + 1));
    Layer("10", "0", 7);
    for (const DxfLayer& layer : layers) Layer(NextHandle(), layer.name, layer.colour);
    Group(0, "ENDTAB");

    Group(0, "TABLE");
    Group(2, "STYLE");
    Group(5, "3");
    Group(330, "0");
    Group(100, "AcDbSymbolTable");
    Group(70, "2");
    const std::string standard = NextHandle();
    Style(standard, "Standard", "", "txt");
    Style(NextHandle(), "DejaVu Sans", fontFile, fontFamily);
    Group(0, "ENDTAB");
    Groups(kViewToDimStyle);
    Group(340, standard);  // the dimension style's text style
    Groups(kBlockRecordsToEntities);
  }

  void Line(const DxfAttributes& a, double x1, double y1, double x2, double y2) override {
    Entity("LINE", a);
    Group(100, "AcDbLine");
    Point(10, x1, y1);
    Point(11, x2, y2);
  }
  void Circle(const DxfAttributes& a, double x, double y, double radius) override {
    Entity("CIRCLE", a);
    Group(100, "AcDbCircle");
    Point(10, x, y);
    Real(40, radius);
  }
  void Arc(const DxfAttributes& a, double x, double y, double radius, double startDegrees,
           double endDegrees) override {
    Entity("ARC", a);
    Group(100, "AcDbCircle");
    Point(10, x, y);
    Real(40, radius);
    Group(100, "AcDbArc");
    Real(50, startDegrees);
    Real(51, endDegrees);
  }
  void Text(const DxfAttributes& a, const DxfText& text) override {
    Entity("TEXT", a);
    Group(100, "AcDbText");
    Point(10, text.x, text.y);
    Real(40, text.height);
    Group(1, text.text);
    Real(50, text.angleRadians / (2.0 * std::numbers::pi) * 360.0);  // degrees in the file
    Real(41, 1.0);  // width factor
    Group(7, "DejaVu Sans");
    Group(71, "0");
    Group(72, std::to_string(text.justification));
    Point(11, text.x, text.y);  // the alignment point: the same
    Group(100, "AcDbText");
    Group(73, "0");
  }
  void Polyline(const DxfAttributes& a, const std::vector<DxfVertex>& vertices,
                bool closed) override {
    Entity("LWPOLYLINE", a);
    Group(100, "AcDbPolyline");
    Group(90, std::to_string(vertices.size()));
    Group(70, closed ? "1" : "0");
    for (const DxfVertex& vertex : vertices) {
      Real(10, vertex.x);
      Real(20, vertex.y);
      if (vertex.bulge != 0.0) Real(42, vertex.bulge);
    }
  }

  // The variables' dictionary and its two variables take the handles
  // after the entities' (@0, @1, @2 in kObjectsToEnd).
  std::string Finish() override {
    const std::string handles[] = {NextHandle(), NextHandle(), NextHandle()};
    Groups(kObjectsToEnd, handles);
    return std::move(bytes_);
  }

 private:
  // One group: its code right-aligned in three places, then its value.
  void Group(int code, std::string_view value) {
    const std::string digits = std::to_string(code);
    bytes_.append(digits.size() < 3 ? 3 - digits.size() : 0, ' ');
    bytes_ += digits;
    bytes_ += '\n';
    bytes_ += value;
    bytes_ += '\n';
  }
  void Real(int code, double value) {
    char digits[64];
    const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value).ptr;
    Group(code, std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  void Point(int code, double x, double y) {
    Real(code, x);
    Real(code + 10, y);
    Real(code + 20, 0.0);
  }
  // Groups kept as "CODE VALUE" lines (a value may be empty); a value @N
  // stands for handles[N].
  void Groups(std::string_view lines, std::span<const std::string> handles = {}) {
    while (!lines.empty()) {
      const std::size_t end = lines.find('\n');
      const std::string_view line = lines.substr(0, end);
      const std::size_t space = line.find(' ');
      int code = 0;
      std::from_chars(line.data(), line.data() + space, code);
      const std::string_view value = line.substr(space + 1);
      if (value.size() == 2 && value[0] == '@') {
        Group(code, handles[static_cast<std::size_t>(value[1] - '0')]);
      } else {
        Group(code, value);
      }
      lines.remove_prefix(end + 1);
    }
  }
  std::string NextHandle() {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), handle_++, 16).ptr;
    std::string hex(digits, end);
    for (char& c : hex) c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    return hex;
  }
  void Layer(const std::string& handle, std::string_view name, int colour) {
    Group(0, "LAYER");
    Group(5, handle);
    Group(330, "2");  // the layer table
    Group(100, "AcDbSymbolTableRecord");
    Group(100, "AcDbLayerTableRecord");
    Group(2, name);
    Group(70, "0");
    Group(62, std::to_string(colour));
    Group(6, "CONTINUOUS");
    Group(370, "100");  // line weight
    Group(390, "F");    // plot style
  }
  void Style(const std::string& handle, std::string_view name, std::string_view file,
             std::string_view family) {
    Group(0, "STYLE");
    Group(5, handle);
    Group(330, "3");  // the text style table
    Group(100, "AcDbSymbolTableRecord");
    Group(100, "AcDbTextStyleTableRecord");
    Group(2, name);
    Group(70, "0");
    Real(40, 0.0);  // no fixed height: each text has its own
    Real(41, 1.0);
    Real(50, 0.0);
    Group(71, "0");
    Real(42, 2.5);
    Group(3, file);
    Group(4, "");
    Group(1001, "ACAD");
    Group(1000, family);
    Group(1071, "0");
  }
  void Entity(std::string_view type, const DxfAttributes& a) {
    Group(0, type);
    Group(5, NextHandle());
    Group(330, "1F");  // the model space's block record
    Group(100, "AcDbEntity");
    Group(8, a.layer);
    Group(62, "256");  // colour BYLAYER
    Group(370, "-1");  // line weight BYLAYER
    Real(48, 1.0);     // linetype scale
    Group(6, a.linetype);
  }

  std::string bytes_;
  std::uint32_t handle_ = 0x32;  // after the viewport's and the dashed linetype's
};

}  // namespace

std::unique_ptr<DxfWriter> MakeOwnDxfWriter() { return std::make_unique<OwnDxfWriter>(); }
