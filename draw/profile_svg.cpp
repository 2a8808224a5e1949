// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/profile_svg.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "calc/design_findings.h"
#include "draw/profile_view.h"
#include "draw/sketch.h"
#include "draw/svg_writer.h"
#include "draw/title_block.h"

namespace {

constexpr double kMargin = 8.0;
constexpr double kLongest = 180.0;  // mm on the diagram for the whole chamber
constexpr double kText = 3.5;       // labels and figures, mm
constexpr double kTitle = 6.0;      // the first title line, mm
constexpr double kLineStep = kText * 1.5;

// The N of the scale 1:N: a whole number, so that a reader can measure.
double ScaleDivisor(const ChamberDesign& design) {
  return std::max(1.0, std::ceil(design.TotalLength() / kLongest));
}

std::vector<std::string> Title(const ChamberDesign& design, double divisor) {
  return {
      "Tubrix expansion chamber",
      "Displacement " + Figure(design.displacement) + " cm\u00b3, exhaust duration " +
          Figure(design.exhaustDuration) + "\u00b0, port " + Figure(design.portWidth) + " \u00d7 " +
          Figure(design.portHeight) + " mm,",
      "exhaust in cylinder " + Figure(design.exhaustInCylinder) + " mm, " + Figure(design.rpm) +
          " rpm, " + Figure(design.power) + " hp, horn coefficient " +
          Figure(design.hornCoefficient) + ".",
      "Lengths and inner diameters in mm; scale 1:" +
          std::to_string(static_cast<long long>(divisor)) + ".",
  };
}

// What the labels say, for the document's <desc>.
std::string LabelText(const ChamberDesign& design) {
  const double diameters[] = {design.D0, design.D1, design.D2, design.D3,
                              design.D4, design.D5, design.D6, design.D7};
  const double lengths[] = {design.L01, design.L12, design.L23, design.L34,
                            design.L45, design.L56, design.L67};
  constexpr std::string_view kLengthNames[] = {"L01", "L12", "L23", "L34", "L45", "L56", "L67"};
  std::string text = "Diameters:";
  // Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict) in
  // "literal" + std::string.
  for (std::size_t i = 0; i < std::size(diameters); ++i) {
    text += " D";
    text += std::to_string(i);
    text += ' ';
    text += Figure(diameters[i]);
    text += i + 1 < std::size(diameters) ? ',' : '.';
  }
  text += " Lengths:";
  for (std::size_t i = 0; i < std::size(lengths); ++i) {
    text += ' ';
    text += kLengthNames[i];
    text += ' ';
    text += Figure(lengths[i]);
    text += ',';
  }
  return text + " LT " + Figure(design.TotalLength()) + ".";
}

// What the diagram shows, every figure named, for its <desc>.
std::string Description(const std::vector<std::string>& title, const std::string& labels) {
  std::string description = title[1];
  for (const std::string& part : {title[2], title[3], labels}) description.append(" ").append(part);
  return description;
}

}  // namespace

std::optional<std::string> RenderProfileSvg(const ChamberDesign& design) {
  const double divisor = ScaleDivisor(design);
  const ProfileView profile(design, 1.0 / divisor, kText);
  const std::vector<std::string> title = Title(design, divisor);
  double width = profile.Width();
  width = std::max(width, Sketch::TextWidth(title[0], kTitle));
  for (std::size_t i = 1; i < title.size(); ++i) {
    width = std::max(width, Sketch::TextWidth(title[i], kText));
  }
  // A design outside the model's range: the findings' box under the title,
  // as every drawing of the design has it.
  const Drawing warnings = FindingsBox(FindDesignProblems(design), kText);
  width = std::max(width, warnings.width);
  const double warningsTop =
      kMargin + kTitle + static_cast<double>(title.size() - 1) * kLineStep + 6.0;
  const double profileTop = warningsTop + (warnings.height > 0.0 ? warnings.height + 6.0 : 0.0);
  const double height = profileTop + profile.Height() + kMargin;
  Drawing diagram;
  Sketch sketch(diagram);
  double y = kMargin + kTitle;
  sketch.Text({kMargin, y}, title[0], kTitle);
  for (std::size_t i = 1; i < title.size(); ++i) {
    y += kLineStep;
    sketch.Text({kMargin, y}, title[i], kText);
  }
  diagram.Append(warnings, {kMargin, warningsTop});
  profile.Draw(sketch, {kMargin, profileTop});
  diagram.width = width + 2.0 * kMargin;
  diagram.height = height;
  return WriteSvg(diagram, {title[0], Description(title, LabelText(design)), true});
}
