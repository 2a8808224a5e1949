// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "calc/length_unit.h"
#include "draw/drawing.h"

// Builds a Drawing from the marks that our drawings share (texts, crosses,
// dimension lines, the scale bar), each in the current ink. Only adds
// geometry: the SVG, PDF and DXF writers draw it. Sizes in mm; text sizes
// are the em height.
class Sketch {
 public:
  explicit Sketch(Drawing& drawing) : drawing_(drawing) {}

  Drawing& Target() const { return drawing_; }

  // The ink of the lines and paths added from here on (texts are kText).
  void SetInk(Ink ink) { ink_ = ink; }
  void Line(Point from, Point to);
  void Add(Path path);
  void Add(Arc arc);
  // Text with its baseline at `at.y`, aligned on `at.x` as asked. With
  // halo, the lines under the text are blanked out first.
  void Text(Point at, std::string_view text, double size, Align align = Align::kLeft,
            bool halo = false);
  // Text reading upwards, its baseline running up the line x = at.x from
  // at.y (the glyphs stand to the left of that line).
  void TextUp(Point at, std::string_view text, double size);
  // An alignment mark in kMark: a cross of arm `size` mm with a small circle.
  void Cross(Point at, double size);
  // A horizontal dimension line in kDimension from x0 to x1 at y, with end
  // ticks.
  void Dimension(double x0, double x1, double y);
  // A scale bar 3 mm high starting at `at` (top-left), labelled: 100 mm
  // with a tick every 10 mm, or for inches 4 in with a tick every 1/2 in.
  void ScaleBar(Point at, std::string_view label, LengthUnit unit = LengthUnit::kMillimetre);

  // Advance width in mm of text at the given size (em height): DejaVu
  // Sans's own advances from the table built with Tubrix (TextAdvance), the
  // same on every machine and in every format.
  static double TextWidth(std::string_view text, double size);

 private:
  Drawing& drawing_;
  Ink ink_ = Ink::kMark;
};

// Renders a figure in mm with two decimals, locale-free ("283.51").
std::string Figure(double value);
