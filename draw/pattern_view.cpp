// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pattern_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "draw/sketch.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// The sector's edges, in degrees, symmetric about straight up.
double StartDegrees(const SectionDevelopment& s) { return 90.0 - s.sweepDegrees / 2.0; }
double EndDegrees(const SectionDevelopment& s) { return 90.0 + s.sweepDegrees / 2.0; }

std::vector<std::string> Figures(const SectionDevelopment& s, double thickness) {
  std::vector<std::string> lines;
  if (s.startLabel == s.endLabel) {
    lines.push_back(s.name + ": " + std::string(s.startLabel) + " " + Figure(s.startDiameter) +
                    " over " + std::string(s.lengthLabel) + " " + Figure(s.length));
  } else {
    lines.push_back(s.name + ": " + std::string(s.startLabel) + " " + Figure(s.startDiameter) +
                    " to " + std::string(s.endLabel) + " " + Figure(s.endDiameter) + " over " +
                    std::string(s.lengthLabel) + " " + Figure(s.length));
  }
  if (s.kind == SectionKind::kCone) {
    lines.push_back("R " + Figure(s.outerRadius) + "   r " + Figure(s.innerRadius) + "   sweep " +
                    Figure(s.sweepDegrees) + "\u00b0");
    lines.push_back("slant " + Figure(s.slantLength) + "   cone angle " + Figure(s.includedAngle) +
                    "\u00b0");
  } else {
    lines.push_back("circumference " + Figure(s.circumference) + " \u00d7 length " +
                    Figure(s.length));
  }
  if (thickness > 0.0) {
    lines.push_back("sheet " + Figure(thickness) + ": developed at mid-surface \u00d8 " +
                    Figure(s.smallDiameter) +
                    (s.kind == SectionKind::kCone ? " to " + Figure(s.largeDiameter) : ""));
  }
  return lines;
}

double LineHeight(double text) { return text * 1.5; }

}  // namespace

PatternView::PatternView(const SectionDevelopment& section, double sheetThickness, double textSize)
    : text_(textSize) {
  if (section.kind == SectionKind::kCone) {
    MeasureCone(section);
  } else {
    outlineWidth_ = section.circumference;
    outlineHeight_ = section.length;
  }
  const std::vector<std::string> lines = Figures(section, sheetThickness);
  double width = outlineWidth_;
  for (const std::string& line : lines) width = std::max(width, Sketch::TextWidth(line, text_));
  drawing_.width = width;
  drawing_.height = outlineHeight_ + 2.0 + LineHeight(text_) * static_cast<double>(lines.size());
  outlineOrigin_ = {(width - outlineWidth_) / 2.0, 0.0};
  if (section.kind == SectionKind::kCone) {
    DrawCone(section);
  } else {
    DrawPipe(section);
  }
  DrawFigures(lines);
}

void PatternView::MeasureCone(const SectionDevelopment& section) {
  // The box round the sector with the apex at (0, 0): its four corners and
  // the arcs' points on the axes within the sweep, plus a fine sampling of
  // both arcs as a check on both.
  const double a0 = StartDegrees(section);
  const double a1 = EndDegrees(section);
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  auto take = [&](double degrees) {
    for (double radius : {section.innerRadius, section.outerRadius}) {
      const Point p = PointAt({0.0, 0.0}, radius, degrees);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  };
  constexpr int kSteps = 720;
  for (int i = 0; i <= kSteps; ++i) take(a0 + (a1 - a0) * i / kSteps);
  for (double extreme = -360.0; extreme <= 720.0; extreme += 90.0) {
    if (extreme > a0 && extreme < a1) take(extreme);
  }
  outlineWidth_ = maxX - minX;
  outlineHeight_ = maxY - minY;
  apex_ = {-minX, -minY};
}

void PatternView::DrawCone(const SectionDevelopment& section) {
  const Point apex = Apex();
  const double a0 = StartDegrees(section), a1 = EndDegrees(section);
  const double r = section.innerRadius, R = section.outerRadius;
  Path outline;
  outline.closed = true;
  outline.segments.push_back(Line{PointAt(apex, r, a0), PointAt(apex, R, a0)});
  outline.segments.push_back(Arc{apex, R, a0, a1});
  outline.segments.push_back(Line{PointAt(apex, R, a1), PointAt(apex, r, a1)});
  outline.segments.push_back(Arc{apex, r, a0, a1, true});
  drawing_.Add(Ink::kCut, std::move(outline));
  // The centre line, from the inner to the outer arc, towards the apex.
  drawing_.Add(Ink::kGuide, Line{{apex.x, apex.y - r}, {apex.x, apex.y - R}});
  const double middle = (R + r) / 2.0;
  const double halfChord =
      middle * std::sin(std::min(Radians(section.sweepDegrees) / 2.0, kPi / 2.0));
  DrawName(section, {apex.x, apex.y - middle}, halfChord, R - r);
}

void PatternView::DrawPipe(const SectionDevelopment& section) {
  const Point o = outlineOrigin_;
  const double w = outlineWidth_, h = outlineHeight_;
  drawing_.Add(Ink::kCut,
               Path::Through({o, {o.x + w, o.y}, {o.x + w, o.y + h}, {o.x, o.y + h}}, true));
  const double middle = o.x + w / 2.0;
  drawing_.Add(Ink::kGuide, Line{{middle, o.y}, {middle, o.y + h}});
  DrawName(section, {middle, o.y + h / 2.0}, w / 2.0, h);
}

// The name inside the outline, so that a cut-out piece still says what it
// is; left out when it would not fit in `room` mm right of the centre line
// and `height` mm.
void PatternView::DrawName(const SectionDevelopment& section, Point centre, double room,
                           double height) {
  const double width = Sketch::TextWidth(section.name, text_);
  if (width + 3.0 > room || text_ * 3.0 > height) return;
  Sketch sketch(drawing_);
  sketch.Text({centre.x + 1.0, centre.y - 1.0}, section.name, text_);
  sketch.Text({centre.x + 1.0, centre.y + text_ + 0.5},
              std::string(section.startLabel) + (section.startLabel == section.endLabel
                                                     ? std::string()
                                                     : " \u2192 " + std::string(section.endLabel)),
              text_ * 0.8);
}

void PatternView::DrawFigures(const std::vector<std::string>& lines) {
  Sketch sketch(drawing_);
  double y = outlineHeight_ + 2.0;
  for (const std::string& line : lines) {
    y += LineHeight(text_);
    sketch.Text({drawing_.width / 2.0, y - LineHeight(text_) * 0.3}, line, text_, Align::kCentre);
  }
}
