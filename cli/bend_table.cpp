// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/bend_table.h"

#include <charconv>
#include <cmath>

#include "calc/portable_math.h"
#include "report/bend_reading.h"

namespace {

std::string Fixed(double value, int decimals) {
  if (value == 0.0 || std::abs(value) < 0.5 * tubrix::Pow(10.0, -decimals)) value = 0.0;
  char digits[352];
  const auto end =
      std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, decimals)
          .ptr;
  // to_chars writes no terminating null, so the string is built from the buffer up to the end
  // pointer it returns.
  return std::string(digits, end);
}

// Converts from millimetres into the unit and prints it with that unit's own number of decimals.
std::string Length(double millimetres, LengthUnit unit) {
  return Fixed(ToUnit(millimetres, unit), UnitDecimals(unit));
}

// Pads on the left to right-align the text, so "12" at width 8 becomes six spaces then "12"; text
// already as wide or wider still gets one leading space so neighbouring columns never run
// together.
std::string Right(std::string text, std::size_t width) {
  return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string Flat(FlatPoint p, LengthUnit unit) {
  return "(" + Length(p.x, unit) + ", " + Length(p.y, unit) + ")";
}

std::string Point(Vector3 p, LengthUnit unit) {
  return "(" + Length(p.x, unit) + ", " + Length(p.y, unit) + ", " + Length(p.z, unit) + ")";
}

std::string Direction(Vector3 d) {
  return "(" + Fixed(d.x, 4) + ", " + Fixed(d.y, 4) + ", " + Fixed(d.z, 4) + ")";
}

// Appends one bent section's block: a bend line, a column heading, one row per segment, then the
// joint gaps, the centreline offsets and where this section's centreline ends.
void Section(std::string& out, const BentSection& section, LengthUnit unit) {
  out += "  " + section.name + ": " + Fixed(section.bend.angle, 2) + " degrees in " +
         std::to_string(section.bend.segments) + " segments, joints of " +
         Fixed(section.jointAngle, 2) + ", roll " + Fixed(section.bend.roll, 2) + "\n";
  // The heading's columns line up with the Right widths used below: 8, 10, 11, 10 and 10
  // characters.
  out += "    Seg.      Axis     Joints  Shortest   Longest  Start curve ends, End curve ends\n";
  for (const BentSegment& s : section.segments) {
    // The joints column joins the start and end joint angles as "start/end", each to one decimal.
    out += Right(std::to_string(s.number), 8) + Right(Length(s.axisLength, unit), 10) +
           Right(Fixed(s.startJoint, 1) + "/" + Fixed(s.endJoint, 1), 11) +
           Right(Length(s.shortestGenerator, unit), 10) +
           Right(Length(s.longestGenerator, unit), 10) + "  " + Flat(s.startCurveFirst, unit) +
           " " + Flat(s.startCurveLast, unit) + ", " + Flat(s.endCurveFirst, unit) + " " +
           Flat(s.endCurveLast, unit) + "\n";
  }
  std::string gaps;
  // Each gap is preceded by a space, so an empty list leaves the label standing alone on its line.
  for (const double gap : section.jointGaps) gaps += " " + Length(gap, unit);
  out += "    Joint gaps:" + gaps + "\n";
  std::string offsets;
  for (const double offset : section.jointOffsets) offsets += " " + Length(offset, unit);
  out += "    Centreline offsets at the joints (+ outwards):" + offsets + "\n";
  out += "    Centreline ends at " + Point(section.endPoint, unit) + " heading " +
         Direction(section.endDirection) + "\n";
}

}  // namespace

// Builds the whole table as one string; the findings are listed after every section and the
// chamber's end, each with its id.
std::string BendTableText(const ChamberBends& bends, LengthUnit unit,
                          const std::vector<DesignFinding>& findings) {
  // Without sections nothing is written, not even the findings passed in.
  if (bends.sections.empty()) return {};
  std::string out = "\nBends (" + std::string(UnitSymbol(unit)) + ", degrees): " +
                    (bends.method == BendMethod::kExactAxis ? "exact axis" : "cut and turned") +
                    ", seams on the " + std::string(SeamPlaceName(bends.seam)) +
                    "; curve ends (x, y) from the cone's apex or the pipe's middle\n";
  for (const BentSection& section : bends.sections) Section(out, section, unit);
  out += "  Chamber centreline ends at " + Point(bends.endPoint, unit) + " heading " +
         Direction(bends.endDirection) + "\n";
  for (const DesignFinding& finding : findings) {
    out += "  Warning " + finding.id + ": " + finding.text + "\n";
  }
  return out;
}
