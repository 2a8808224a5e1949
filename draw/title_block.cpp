// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/title_block.h"

#include "draw/sketch.h"

std::vector<std::string> TitleLines(const ChamberDesign& design, const PatternSet& set) {
  const double sheetThickness = set.development.sheetThickness;
  std::vector<std::string> lines;
  lines.push_back("Tubrix expansion chamber");
  lines.push_back("Displacement " + Figure(design.displacement) + " cm\u00b3, exhaust duration " +
                  Figure(design.exhaustDuration) + "\u00b0, port " + Figure(design.portWidth) +
                  " \u00d7 " + Figure(design.portHeight) + " mm, exhaust in cylinder " +
                  Figure(design.exhaustInCylinder) + " mm, " + Figure(design.rpm) + " rpm, " +
                  Figure(design.power) + " hp, horn coefficient " + Figure(design.hornCoefficient));
  const std::string unit = set.unit == LengthUnit::kInch ? "inches" : "millimetres";
  std::string units = "Lengths and diameters in " + unit + "; diameters are inner diameters";
  if (sheetThickness > 0.0) {
    units += ", patterns developed on the mid-surface of " +
             LengthWithUnit(sheetThickness, set.unit) + " sheet";
  }
  lines.push_back(units + ". Cut the patterns on the red lines.");
  lines.push_back(MaterialLine(set) + ".");
  return lines;
}
