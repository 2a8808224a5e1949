// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/drawing.h"

// Where a drawing's shapes lie, for laying drawings out on pages: boxes
// round shapes, a drawing turned by any angle, and whether a closed outline
// crosses or holds a rectangle. Lengths in mm, y downwards.

// An axis-aligned box; empty until a point is taken.
struct Bounds {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  bool empty = true;

  void Take(Point p);
  void TakeBox(const Bounds& other);
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool Overlaps(const Bounds& other) const;
};

// The box round a shape: an arc's true extent (its end points and the
// circle's extremes within its sweep), a text's advance times the font's
// height (0.8 em above the baseline and 0.25 em below), turned with it.
Bounds ShapeBounds(const Shape& shape);
Bounds DrawingBounds(const Drawing& drawing);

// The drawing turned `degrees` counter-clockwise on the sheet (exactly, for
// quarter turns), then moved so that the box round its shapes has its
// top-left corner at (0, 0); that box's size is the drawing's.
Drawing TurnedToFit(const Drawing& drawing, double degrees);

// Whether any line or arc of the path (with its closing line when closed)
// has a point in the box, edges included.
bool PathMeetsBox(const Path& path, const Bounds& box);
// Whether a shape has a point in the box: lines, arcs and paths exactly, a
// text by its box (ShapeBounds).
bool ShapeMeetsBox(const Shape& shape, const Bounds& box);
// Whether the point lies inside the closed path (by the crossings of a ray
// towards +x with its lines and arcs).
bool PathEncloses(const Path& path, Point point);
