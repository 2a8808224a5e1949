// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/chamber_development.h"
#include "draw/drawing.h"

// One section's flat pattern at true size (1 drawing mm = 1 mm of sheet):
// the cut outline (an annular sector for a cone, a rectangle for a pipe)
// with its centre line and name, and beneath it the figures a builder
// needs to lay it out by hand. The section must have a pattern.
//
// A cone's outline is one closed Path in Ink::kCut: the line from the
// inner to the outer arc on the right edge, the outer arc (radius R)
// counter-clockwise, the left edge inwards and the inner arc (radius r)
// back, both arcs centred on the apex and spanning 90 -/+ sweep / 2
// degrees, so that the sector stands symmetric about straight up. A pipe's
// is a closed Path of four lines round the circumference-by-length
// rectangle.
class PatternView {
 public:
  PatternView(const SectionDevelopment& section, double sheetThickness, double textSize);

  // The whole view, outline and text, in mm.
  double Width() const { return drawing_.width; }
  double Height() const { return drawing_.height; }
  // The view's geometry, its bounding box's top-left corner at (0, 0).
  const Drawing& Geometry() const { return drawing_; }
  // Where the outline's box begins within the view, and for a cone the
  // apex; mm from the view's top-left corner.
  Point OutlineOrigin() const { return outlineOrigin_; }
  Point Apex() const { return {outlineOrigin_.x + apex_.x, outlineOrigin_.y + apex_.y}; }

 private:
  void MeasureCone(const SectionDevelopment& section);
  void DrawCone(const SectionDevelopment& section);
  void DrawPipe(const SectionDevelopment& section);
  void DrawName(const SectionDevelopment& section, Point centre, double room, double height);
  void DrawFigures(const std::vector<std::string>& lines);

  double text_;
  double outlineWidth_ = 0.0;
  double outlineHeight_ = 0.0;
  Point apex_;  // cone apex, relative to the outline box
  Point outlineOrigin_;
  Drawing drawing_;
};
