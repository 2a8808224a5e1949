// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/table_text.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "report/format_value.h"

namespace {

// Pads text on the right (left-aligned column) or left (right-aligned).
std::string Column(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

// The width of a right-aligned column of figures: kFigureWidth, or more so
// that its widest figure keeps a blank before it.
constexpr std::size_t kFigureWidth = 9;

std::size_t FigureWidth(std::initializer_list<double> values) {
  std::size_t width = kFigureWidth;
  for (const double value : values) width = std::max(width, FormatValue(value).size() + 1);
  return width;
}

std::string Figure(double value, std::size_t width = kFigureWidth) {
  return Column(FormatValue(value), width, true);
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

void Dimensions(std::string& out, const ChamberDesign& d) {
  const std::array<double, 8> diameters = {d.D0, d.D1, d.D2, d.D3, d.D4, d.D5, d.D6, d.D7};
  const std::array<double, 7> lengths = {d.L01, d.L12, d.L23, d.L34, d.L45, d.L56, d.L67};
  const char* lengthNames[] = {"L01", "L12", "L23", "L34", "L45", "L56", "L67"};
  const std::size_t left =
      FigureWidth({d.D0, d.D1, d.D2, d.D3, d.D4, d.D5, d.D6, d.D7, d.TotalLength()});
  const std::size_t right = FigureWidth({d.L01, d.L12, d.L23, d.L34, d.L45, d.L56, d.L67});
  out += "\nDimensions (mm)\n";
  for (std::size_t i = 0; i < 8; ++i) {
    out += "  D" + std::to_string(i) + Figure(diameters[i], left);
    if (i < 7) out += "     " + std::string(lengthNames[i]) + Figure(lengths[i], right);
    out += '\n';
  }
  out += "  LT" + Figure(d.TotalLength(), left) + "     (header start to stinger outlet)\n";
}

std::string Ends(const SectionDevelopment& s) {
  std::string ends = std::string(s.startLabel) + " " + FormatValue(s.startDiameter);
  if (s.startLabel != s.endLabel) {
    ends += " > " + std::string(s.endLabel) + " " + FormatValue(s.endDiameter);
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

std::array<double, 6> SectionFigures(const SectionDevelopment& s) {
  return {s.length, s.slantLength, s.outerRadius, s.innerRadius, s.sweepDegrees, s.includedAngle};
}

SectionWidths Widths(const ChamberDevelopment& development) {
  SectionWidths widths;
  widths.figures.fill(kFigureWidth);
  for (const SectionDevelopment& s : development.sections) {
    widths.name = std::max(widths.name, s.name.size() + 1);
    widths.ends = std::max(widths.ends, Ends(s).size() + 1);
    // A pipe or a section without a pattern shows only its length in columns.
    const bool cone = s.hasPattern && s.kind != SectionKind::kPipe;
    const std::array<double, 6> figures = SectionFigures(s);
    for (std::size_t i = 0; i < (cone ? figures.size() : 1); ++i) {
      widths.figures[i] = std::max(widths.figures[i], FormatValue(figures[i]).size() + 1);
    }
  }
  return widths;
}

std::string SectionLine(const SectionDevelopment& s, const SectionWidths& widths) {
  const std::array<double, 6> figures = SectionFigures(s);
  std::string line = "  " + Column(s.name, widths.name, false) +
                     Column(Ends(s), widths.ends, false) + Figure(figures[0], widths.figures[0]);
  if (!s.hasPattern) return line + "   no pattern: " + s.reason + "\n";
  if (s.kind == SectionKind::kPipe) {
    return line + "   rectangle " + FormatValue(s.circumference) + " x " + FormatValue(s.length) +
           "\n";
  }
  for (std::size_t i = 1; i < figures.size(); ++i) line += Figure(figures[i], widths.figures[i]);
  return line + "\n";
}

void Sections(std::string& out, const ChamberDevelopment& development) {
  out += "\nSections (mm, degrees)";
  if (development.sheetThickness > 0.0) {
    out +=
        ": patterns on the mid-surface of" + FormatValue(development.sheetThickness) + " mm sheet";
  }
  const SectionWidths widths = Widths(development);
  const char* headings[] = {"Length", "Slant", "R", "r", "Sweep", "Angle"};
  out += "\n  " + Column("Section", widths.name, false) + Column("Ends", widths.ends, false);
  for (std::size_t i = 0; i < widths.figures.size(); ++i) {
    out += Column(headings[i], widths.figures[i], true);
  }
  out += "\n";
  for (const SectionDevelopment& section : development.sections) {
    out += SectionLine(section, widths);
  }
}

}  // namespace

std::string TableText(const ChamberDesign& design, const ChamberDevelopment& development) {
  std::string out;
  Inputs(out, design);
  Dimensions(out, design);
  Sections(out, development);
  return out;
}
