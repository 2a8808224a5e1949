// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pattern_set.h"
#include "calc/char_conv.h"

#include <charconv>
#include <iterator>
#include <utility>

#include "draw/sketch.h"

namespace {

std::string Fixed(double value, int decimals) {
  // Room for the 309 integer digits of the largest double, plus its sign, point and the few
  // decimals the callers ask for.
  char digits[352];
  const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value,
                                 std::chars_format::fixed, decimals)
                       .ptr;
  return std::string(digits, end);
}

std::string SheetArea(double squareMillimetres, LengthUnit unit) {
  const bool inches = unit == LengthUnit::kInch;
  return AreaWithUnit(squareMillimetres, unit) + " (" +
         Fixed(squareMillimetres / (inches ? 92903.04 : 1.0e6), 2) +
         (inches ? " ft\u00b2)" : " m\u00b2)");
}

}  // namespace

std::vector<DesignFinding> DrawingFindings(const ChamberDesign& design, const PatternSet& set) {
  std::vector<DesignFinding> findings = FindDesignProblems(design);
  for (DesignFinding& finding : FindBendProblems(set.bends, set.development.sheetThickness)) {
    findings.push_back(std::move(finding));
  }
  return findings;
}

std::string Length(double millimetres, LengthUnit unit) {
  return Fixed(ToUnit(millimetres, unit), UnitDecimals(unit));
}

std::string LengthWithUnit(double millimetres, LengthUnit unit) {
  return Length(millimetres, unit) + " " + std::string(UnitSymbol(unit));
}

std::string AreaWithUnit(double squareMillimetres, LengthUnit unit) {
  return Fixed(AreaToUnit(squareMillimetres, unit), 2) + " " + std::string(UnitSymbol(unit)) +
         "\u00b2";
}

std::string MaterialLine(const PatternSet& set) {
  const ChamberPieces& pieces = set.pieces;
  std::string line = "Material: " + std::to_string(pieces.pieces.size()) + " pieces, " +
                     SheetArea(pieces.area, set.unit) + " of sheet";
  // The allowance and weld-gap clauses appear only when those options are positive.
  if (pieces.options.seamAllowance > 0.0) {
    line += "; " + SheetArea(pieces.areaWithAllowances, set.unit) + " with seam allowances of " +
            LengthWithUnit(pieces.options.seamAllowance, set.unit);
  }
  if (pieces.options.weldGap > 0.0) {
    line += "; butt seams with a weld gap of " + LengthWithUnit(pieces.options.weldGap, set.unit);
  }
  return line;
}

SectionConeCells ConeCells(const PatternSet& set, std::size_t section) {
  const SectionDevelopment& s = set.development.sections[section];
  // A pipe gets blank cells; a cone rolled as a pipe gets only "straightened" in the sweep.
  if (s.kind != SectionKind::kCone) return {"", "", s.straightened ? "straightened" : ""};
  double sweep = s.sweepDegrees;
  // The first piece of the section gives the sweep; the development's own sweep stays when the
  // section has no pieces.
  for (const ChamberPiece& piece : set.pieces.pieces) {
    if (piece.section != section) continue;
    sweep = piece.sweepDegrees;
    break;
  }
  return {Length(s.outerRadius, set.unit), Length(s.innerRadius, set.unit),
          Figure(sweep) + "\u00b0"};
}

std::string SectionRowName(const PatternSet& set, std::size_t section) {
  const std::string& name = set.development.sections[section].name;
  // A section counts as bent when the bends hold an entry for it.
  return set.bends.Find(section) != nullptr ? name + " *" : name;
}

std::string BentSectionsNote(const PatternSet& set) {
  // Without bent sections there is no mark in the table and so no note.
  if (set.bends.sections.empty()) return {};
  return "* Bent: cut into segments, each from the development in its row (R, r and sweep as "
         "for a straight cone); each segment's figures give its cut curves.";
}
