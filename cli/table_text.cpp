// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/table_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "report/format_value.h"

namespace {

// A length in mm written in the unit: FormatValue's two decimals for mm,
// three for inches, right-aligned in at least six characters.
std::string Length(double millimetres, LengthUnit unit) {
  const double value = ToUnit(millimetres, unit);
  if (unit == LengthUnit::kMillimetre || !std::isfinite(value)) return FormatValue(value);
  char digits[352];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value,
                                 std::chars_format::fixed, UnitDecimals(unit))
                       .ptr;
  std::string text(digits, end);
  return text.size() < 6 ? std::string(6 - text.size(), ' ') + text : text;
}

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

std::string Figure(double value, std::size_t width = 9) {
  return Column(FormatValue(value), width, true);
}

std::string Figure(double millimetres, LengthUnit unit, std::size_t width = 9) {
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
  out += "\nDimensions (" + std::string(UnitSymbol(unit)) + ")\n";
  for (std::size_t i = 0; i < 8; ++i) {
    out += "  D" + std::to_string(i) + Figure(diameters[i], unit);
    if (i < 7) out += "     " + std::string(lengthNames[i]) + Figure(lengths[i], unit);
    out += '\n';
  }
  out += "  LT" + Figure(d.TotalLength(), unit) + "     (header start to stinger outlet)\n";
}

std::string Ends(const SectionDevelopment& s, LengthUnit unit) {
  std::string ends = std::string(s.startLabel) + " " + Length(s.startDiameter, unit);
  if (s.startLabel != s.endLabel) {
    ends += " > " + std::string(s.endLabel) + " " + Length(s.endDiameter, unit);
  }
  return ends;
}

std::string SectionLine(const SectionDevelopment& s, LengthUnit unit) {
  std::string line = "  " + Column(s.name, 17, false) + Column(Ends(s, unit), 22, false) +
                     Figure(s.length, unit);
  if (!s.hasPattern) return line + "   no pattern: " + s.reason + "\n";
  if (s.kind == SectionKind::kPipe) {
    return line + "   rectangle " + Length(s.circumference, unit) + " x " + Length(s.length, unit) +
           (s.straightened ? "   straightened, see the note" : "") + "\n";
  }
  return line + Figure(s.slantLength, unit) + Figure(s.outerRadius, unit) +
         Figure(s.innerRadius, unit) + Figure(s.sweepDegrees) + Figure(s.includedAngle) + "\n";
}

// The section's note, in the unit.
std::string StraightenedNote(const SectionDevelopment& s, LengthUnit unit) {
  const std::string symbol = " " + std::string(UnitSymbol(unit));
  return s.name + " is nearly parallel (" + std::string(s.startLabel) + " " +
         Plain(s.startDiameter, unit) + symbol + " to " + std::string(s.endLabel) + " " +
         Plain(s.endDiameter, unit) + symbol +
         "): developed as a straight pipe of the mean diameter " +
         Plain((s.startDiameter + s.endDiameter) / 2.0, unit) + symbol + ".";
}

void Sections(std::string& out, const ChamberDevelopment& development, LengthUnit unit) {
  const std::string symbol(UnitSymbol(unit));
  out += "\nSections (" + symbol + ", degrees)";
  if (development.sheetThickness > 0.0) {
    out += ": patterns on the mid-surface of " + Plain(development.sheetThickness, unit) + " " +
           symbol + " sheet";
  }
  out += "\n  " + Column("Section", 17, false) + Column("Ends", 22, false) +
         Column("Length", 9, true) + Column("Slant", 9, true) + Column("R", 9, true) +
         Column("r", 9, true) + Column("Sweep", 9, true) + Column("Angle", 9, true) + "\n";
  for (const SectionDevelopment& section : development.sections) {
    out += SectionLine(section, unit);
  }
  for (const SectionDevelopment& section : development.sections) {
    if (section.straightened) out += "  Note: " + StraightenedNote(section, unit) + "\n";
  }
}

std::string PiecePattern(const ChamberPiece& p, LengthUnit unit) {
  if (p.shape == PieceShape::kRectangle) {
    return "rectangle " + Plain(p.width, unit) + " x " + Plain(p.height, unit);
  }
  return "R " + Plain(p.outer.radius, unit) + "  r " + Plain(p.inner.radius, unit) + "  sweep " +
         Trimmed(FormatValue(p.sweepDegrees));
}

std::string BoxText(const PieceBox& box, LengthUnit unit) {
  return Plain(box.width, unit) + " x " + Plain(box.height, unit);
}

void Pieces(std::string& out, const ChamberPieces& pieces, LengthUnit unit) {
  const std::string symbol(UnitSymbol(unit));
  const double allowance = pieces.options.seamAllowance;
  out += "\nPieces (" + symbol + ", " + symbol + "2, degrees): at most " +
         Trimmed(FormatValue(pieces.options.maxSweep)) + " degrees a piece; ";
  out += allowance > 0.0 ? "seam allowance " + Plain(allowance, unit) + " " + symbol +
                               " along one straight edge, outside the pattern's figures\n"
                         : "no seam allowance\n";
  out += "  " + Column("No.", 4, true) + "  " + Column("Piece", 32, false) +
         Column("Pattern", 36, false) + Column("Area", 12, true) + Column("Box", 24, true);
  if (allowance > 0.0) out += Column("With allowance", 24, true);
  out += "\n";
  for (const ChamberPiece& p : pieces.pieces) {
    std::string line = "  " + Column(std::to_string(p.number), 4, true) + "  " +
                       Column(p.name, 31, false) + " " + Column(PiecePattern(p, unit), 35, false) +
                       " " + Column(AreaText(p.area, unit), 11, true) + " " +
                       Column(BoxText(p.box, unit), 23, true);
    if (allowance > 0.0) line += " " + Column(BoxText(p.boxWithAllowance, unit), 23, true);
    out += line + "\n";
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
