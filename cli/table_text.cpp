// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/table_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "calc/design_findings.h"
#include "calc/segment_pieces.h"
#include "report/format_value.h"

namespace {

// A length in mm written in the unit, right-aligned in at least six
// characters.
std::string Length(double millimetres, LengthUnit unit) { return FormatLength(millimetres, unit); }

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// A length with no padding, for running text.
std::string Plain(double millimetres, LengthUnit unit) {
  return Trimmed(Length(millimetres, unit));
}

std::string AreaText(double squareMillimetres, LengthUnit unit) {
  return Trimmed(FormatValue(AreaToUnit(squareMillimetres, unit)));
}

// Pads text on the right (left-aligned column) or left (right-aligned).
std::string Column(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

// The width of a right-aligned column of figures: kFigureWidth, or more so
// that its widest figure keeps a blank before it.
constexpr std::size_t kFigureWidth = 9;

// Here for lengths in mm written in the unit.
std::size_t LengthWidth(std::initializer_list<double> millimetres, LengthUnit unit) {
  std::size_t width = kFigureWidth;
  for (const double value : millimetres) width = std::max(width, Length(value, unit).size() + 1);
  return width;
}

// A column's width: at least `least`, and one more than a text of `length`
// so that the text keeps a blank beside it.
std::size_t TextWidth(std::size_t least, std::size_t length) { return std::max(least, length + 1); }

std::string Figure(double value, std::size_t width = kFigureWidth) {
  return Column(FormatValue(value), width, true);
}

std::string Figure(double millimetres, LengthUnit unit, std::size_t width = kFigureWidth) {
  return Column(Length(millimetres, unit), width, true);
}

void Inputs(std::string& out, const ChamberDesign& d) {
  out += "Inputs\n";
  out += "  Displacement (cm3)       " + Figure(d.displacement) + "\n";
  out += "  Exhaust duration (deg)   " + Figure(d.exhaustDuration) + "\n";
  out += "  Exhaust port width       " + Figure(d.portWidth) + "\n";
  out += "  Exhaust port height      " + Figure(d.portHeight) + "\n";
  out += "  Exhaust in cylinder      " + Figure(d.exhaustInCylinder) + "\n";
  out += "  Engine speed (rpm)       " + Figure(d.rpm) + "\n";
  out += "  Desired power (hp)       " + Figure(d.power) + "\n";
  out += "  Horn coefficient         " + Figure(d.hornCoefficient) + "\n";
}

void Dimensions(std::string& out, const ChamberDesign& d, LengthUnit unit) {
  const std::array<double, 8> diameters = {d.D0, d.D1, d.D2, d.D3, d.D4, d.D5, d.D6, d.D7};
  const std::array<double, 7> lengths = {d.L01, d.L12, d.L23, d.L34, d.L45, d.L56, d.L67};
  const char* lengthNames[] = {"L01", "L12", "L23", "L34", "L45", "L56", "L67"};
  const std::size_t left =
      LengthWidth({d.D0, d.D1, d.D2, d.D3, d.D4, d.D5, d.D6, d.D7, d.TotalLength()}, unit);
  const std::size_t right = LengthWidth({d.L01, d.L12, d.L23, d.L34, d.L45, d.L56, d.L67}, unit);
  out += "\nDimensions (" + std::string(UnitSymbol(unit)) + ")\n";
  for (std::size_t i = 0; i < 8; ++i) {
    out += "  D" + std::to_string(i) + Figure(diameters[i], unit, left);
    if (i < 7) out += "     " + std::string(lengthNames[i]) + Figure(lengths[i], unit, right);
    out += '\n';
  }
  out += "  LT" + Figure(d.TotalLength(), unit, left) + "     (header start to stinger outlet)\n";
}

std::string Ends(const SectionDevelopment& s, LengthUnit unit) {
  std::string ends = std::string(s.startLabel) + " " + Length(s.startDiameter, unit);
  if (s.startLabel != s.endLabel) {
    ends += " > " + std::string(s.endLabel) + " " + Length(s.endDiameter, unit);
  }
  return ends;
}

// The widths of the section table's columns: name, ends, then the six
// figures (length, slant, R, r, sweep, angle).
struct SectionWidths {
  std::size_t name = 17;
  std::size_t ends = 22;
  std::array<std::size_t, 6> figures{};
};

// The section's six figures as the table writes them: four lengths in the
// unit, then two angles in degrees.
std::array<std::string, 6> SectionFigures(const SectionDevelopment& s, LengthUnit unit) {
  return {Length(s.length, unit),      Length(s.slantLength, unit),
          Length(s.outerRadius, unit), Length(s.innerRadius, unit),
          FormatValue(s.sweepDegrees), FormatValue(s.includedAngle)};
}

SectionWidths Widths(const ChamberDevelopment& development, LengthUnit unit) {
  SectionWidths widths;
  widths.figures.fill(kFigureWidth);
  for (const SectionDevelopment& s : development.sections) {
    widths.name = TextWidth(widths.name, s.name.size());
    widths.ends = TextWidth(widths.ends, Ends(s, unit).size());
    // A pipe or a section without a pattern shows only its length in columns.
    const bool cone = s.hasPattern && s.kind != SectionKind::kPipe;
    const std::array<std::string, 6> figures = SectionFigures(s, unit);
    for (std::size_t i = 0; i < (cone ? figures.size() : 1); ++i) {
      widths.figures[i] = TextWidth(widths.figures[i], figures[i].size());
    }
  }
  return widths;
}

std::string SectionLine(const SectionDevelopment& s, const SectionWidths& widths,
                        LengthUnit unit) {
  const std::array<std::string, 6> figures = SectionFigures(s, unit);
  std::string line = "  " + Column(s.name, widths.name, false) +
                     Column(Ends(s, unit), widths.ends, false) +
                     Column(figures[0], widths.figures[0], true);
  if (!s.hasPattern) return line + "   no pattern: " + s.reason + "\n";
  if (s.kind == SectionKind::kPipe) {
    return line + "   rectangle " + Length(s.circumference, unit) + " x " + Length(s.length, unit) +
           (s.straightened ? "   straightened, see the note" : "") + "\n";
  }
  for (std::size_t i = 1; i < figures.size(); ++i) {
    line += Column(figures[i], widths.figures[i], true);
  }
  return line + "\n";
}

// The section's note, in the unit. Appended piece by piece: GCC 12 sees a
// false overlap (-Wrestrict) in "literal" + std::string here.
std::string StraightenedNote(const SectionDevelopment& s, LengthUnit unit) {
  const std::string_view symbol = UnitSymbol(unit);
  std::string note = s.name;
  if (s.radiusTooLong) {
    note.append("'s pattern radius ")
        .append(Plain(s.straightRadius, unit))
        .append(" ")
        .append(symbol)
        .append(" is over 100 m, more than any trammel or chord lays out");
  } else {
    note.append(" is nearly parallel");
  }
  note.append(" (")
      .append(s.startLabel)
      .append(" ")
      .append(Plain(s.startDiameter, unit))
      .append(" ")
      .append(symbol)
      .append(" to ")
      .append(s.endLabel)
      .append(" ")
      .append(Plain(s.endDiameter, unit))
      .append(" ")
      .append(symbol)
      .append("): developed as a straight pipe of the mean diameter ")
      .append(Plain((s.startDiameter + s.endDiameter) / 2.0, unit))
      .append(" ")
      .append(symbol)
      .append(".");
  return note;
}

void Sections(std::string& out, const ChamberDevelopment& development, LengthUnit unit) {
  const std::string symbol(UnitSymbol(unit));
  out += "\nSections (" + symbol + ", degrees)";
  if (development.sheetThickness > 0.0) {
    out += ": patterns on the mid-surface of " + Plain(development.sheetThickness, unit) + " " +
           symbol + " sheet";
  }
  const SectionWidths widths = Widths(development, unit);
  const char* headings[] = {"Length", "Slant", "R", "r", "Sweep", "Angle"};
  out += "\n  " + Column("Section", widths.name, false) + Column("Ends", widths.ends, false);
  for (std::size_t i = 0; i < widths.figures.size(); ++i) {
    out += Column(headings[i], widths.figures[i], true);
  }
  out += "\n";
  for (const SectionDevelopment& section : development.sections) {
    out += SectionLine(section, widths, unit);
  }
  for (const SectionDevelopment& section : development.sections) {
    if (section.straightened) out += "  Note: " + StraightenedNote(section, unit) + "\n";
  }
}

std::string PiecePattern(const ChamberPiece& p, LengthUnit unit) {
  if (p.shape == PieceShape::kRectangle) {
    return "rectangle " + Plain(p.cutWidth, unit) + " x " + Plain(p.height, unit);
  }
  if (p.shape == PieceShape::kSegment) {
    return "segment  inside " + Plain(p.segment->shortestGenerator, unit) + "  outside " +
           Plain(p.segment->longestGenerator, unit);
  }
  return "R " + Plain(p.outer.radius, unit) + "  r " + Plain(p.inner.radius, unit) + "  sweep " +
         Trimmed(FormatValue(p.sweepDegrees));
}

// What a weld gap leaves of a sector's arcs, for the line under it.
std::string CutArcs(const ChamberPiece& p, LengthUnit unit) {
  return "arcs as cut, short of the weld gap: outer " + Plain(p.outer.cutLength, unit) +
         ", inner " + Plain(p.inner.cutLength, unit);
}

// What a weld gap leaves of a segment's cut curves, for the line under it.
std::string CutCurves(const ChamberPiece& p, LengthUnit unit) {
  return "curves as cut, short of the weld gap: start " +
         Plain(p.segment->startCurveCutLength, unit) + ", end " +
         Plain(p.segment->endCurveCutLength, unit);
}

std::string BoxText(const PieceBox& box, LengthUnit unit) {
  return Plain(box.width, unit) + " x " + Plain(box.height, unit);
}

// The widths of the piece table's columns, each at least its usual width
// and wide enough that its longest entry keeps a blank beside it.
struct PieceWidths {
  std::size_t number = 4;
  std::size_t name = 32;
  std::size_t pattern = 36;
  std::size_t area = 12;
  std::size_t box = 24;
  std::size_t withAllowance = 24;
};

PieceWidths Widths(const ChamberPieces& pieces, LengthUnit unit) {
  PieceWidths widths;
  for (const ChamberPiece& p : pieces.pieces) {
    widths.number = std::max(widths.number, std::to_string(p.number).size());
    widths.name = TextWidth(widths.name, p.name.size());
    widths.pattern = TextWidth(widths.pattern, PiecePattern(p, unit).size());
    widths.area = TextWidth(widths.area, AreaText(p.area, unit).size());
    widths.box = TextWidth(widths.box, BoxText(p.box, unit).size());
    widths.withAllowance =
        TextWidth(widths.withAllowance, BoxText(p.boxWithAllowance, unit).size());
  }
  return widths;
}

void Pieces(std::string& out, const ChamberPieces& pieces, LengthUnit unit) {
  const std::string symbol(UnitSymbol(unit));
  const double allowance = pieces.options.seamAllowance;
  out += "\nPieces (" + symbol + ", " + symbol + "2, degrees): at most " +
         Trimmed(FormatValue(pieces.options.maxSweep)) + " degrees a piece; ";
  const double gap = pieces.options.weldGap;
  if (gap > 0.0) {
    out += "weld gap " + Plain(gap, unit) + " " + symbol +
           " off one straight edge (a butt seam), inside the pattern's figures\n";
  } else {
    out += allowance > 0.0 ? "seam allowance " + Plain(allowance, unit) + " " + symbol +
                                 " along one straight edge, outside the pattern's figures\n"
                           : "no seam allowance\n";
  }
  const PieceWidths widths = Widths(pieces, unit);
  out += "  " + Column("No.", widths.number, true) + "  " + Column("Piece", widths.name, false) +
         Column("Pattern", widths.pattern, false) + Column("Area", widths.area, true) +
         Column("Box", widths.box, true);
  if (allowance > 0.0) out += Column("With allowance", widths.withAllowance, true);
  out += "\n";
  for (const ChamberPiece& p : pieces.pieces) {
    std::string line = "  " + Column(std::to_string(p.number), widths.number, true) + "  " +
                       Column(p.name, widths.name, false) +
                       Column(PiecePattern(p, unit), widths.pattern, false) +
                       Column(AreaText(p.area, unit), widths.area, true) +
                       Column(BoxText(p.box, unit), widths.box, true);
    if (allowance > 0.0) {
      line += Column(BoxText(p.boxWithAllowance, unit), widths.withAllowance, true);
    }
    out += line + "\n";
    if (gap > 0.0 && p.shape == PieceShape::kSector) out += "        " + CutArcs(p, unit) + "\n";
    if (p.shape == PieceShape::kSegment && p.segment->weldGap > 0.0) {
      out += "        " + CutCurves(p, unit) + "\n";
    }
    if (p.longArcs) {
      out += "        chord / rise of the arcs (radius over 1 m): outer " +
             Plain(p.outer.chord, unit) + " / " + Plain(p.outer.rise, unit) + ", inner " +
             Plain(p.inner.chord, unit) + " / " + Plain(p.inner.rise, unit) + "\n";
    }
  }
}

// The sheet in mm^2 or in^2, and in m^2 or ft^2 beside it.
std::string SheetArea(double squareMillimetres, LengthUnit unit) {
  const bool inches = unit == LengthUnit::kInch;
  const double large = squareMillimetres / (inches ? 92903.04 : 1.0e6);
  return AreaText(squareMillimetres, unit) + " " + std::string(UnitSymbol(unit)) + "2 (" +
         Trimmed(FormatValue(large)) + (inches ? " ft2)" : " m2)");
}

void Material(std::string& out, const ChamberPieces& pieces, LengthUnit unit) {
  out += "\nMaterial: " + std::to_string(pieces.pieces.size()) + " pieces, " +
         SheetArea(pieces.area, unit) + " of sheet";
  if (pieces.options.seamAllowance > 0.0) {
    out += "; " + SheetArea(pieces.areaWithAllowances, unit) + " with seam allowances";
  }
  out += "\n";
}

}  // namespace

std::string TableWarningsText(const ChamberDesign& design) {
  const std::vector<DesignFinding> findings = FindDesignProblems(design);
  std::string out;
  if (findings.empty()) return out;
  out += "\nWarnings: outside the range the model was made for; the figures are the "
         "model's,\nbut check them before building\n";
  for (const DesignFinding& finding : findings) {
    out += "  " + finding.id + ": " + finding.text + "\n";
  }
  return out;
}

std::string TableText(const ChamberDesign& design, const ChamberDevelopment& development,
                      const ChamberPieces& pieces, LengthUnit unit) {
  std::string out;
  Inputs(out, design);
  Dimensions(out, design, unit);
  Sections(out, development, unit);
  Pieces(out, pieces, unit);
  Material(out, pieces, unit);
  return out;
}

std::string TableText(const ChamberDesign& design, const ChamberDevelopment& development) {
  return TableText(design, development, CutChamber(development));
}
