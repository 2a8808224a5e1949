// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/title_block.h"

#include <algorithm>

#include "draw/pattern_segment.h"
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
  if (!set.bends.sections.empty()) lines.push_back(SegmentCurveNote() + ".");
  return lines;
}

std::vector<std::string> WrappedText(const std::string& text, double size, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && Sketch::TextWidth(longer, size) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

Drawing FindingsBox(const std::vector<DesignFinding>& findings, double size, double maxWidth) {
  Drawing box;
  if (findings.empty()) return box;
  std::vector<std::string> given{std::string("WARNING: ") + kOutsideRangeHeading};
  for (const DesignFinding& finding : findings) given.push_back("\u2022 " + finding.text);
  given.push_back("The figures are still the model's: check them before cutting any metal.");
  const double pad = size * 1.5;  // inside the inner frame
  const double gap = size * 0.5;  // between the two frames
  std::vector<std::string> lines;
  for (const std::string& text : given) {
    if (maxWidth <= 0.0) {
      lines.push_back(text);
      continue;
    }
    for (const std::string& line : WrappedText(text, size, maxWidth - 2.0 * (pad + gap))) {
      lines.push_back(line);
    }
  }
  const double line = size * 1.6;
  double textWidth = 0.0;
  for (const std::string& text : lines) textWidth = std::max(textWidth, Sketch::TextWidth(text, size));
  box.width = textWidth + 2.0 * (pad + gap);
  box.height = line * static_cast<double>(lines.size() - 1) + size * 1.3 + 2.0 * (pad + gap);
  const auto frame = [&](double inset) {
    box.Add(Ink::kWarning, Path::Through({{inset, inset},
                                          {box.width - inset, inset},
                                          {box.width - inset, box.height - inset},
                                          {inset, box.height - inset}},
                                         true));
  };
  frame(0.0);
  frame(gap);
  double y = gap + pad + size;  // the first baseline
  for (const std::string& text : lines) {
    box.AddShape({Ink::kWarning, Text{{gap + pad, y}, text, size}});
    y += line;
  }
  return box;
}
