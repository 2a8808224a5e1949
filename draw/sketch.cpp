// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/sketch.h"

#include <charconv>
#include <utility>

#include "draw/font_metrics.h"

std::string Figure(double value) {
  char digits[352];
  const auto end =
      std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 2).ptr;
  return std::string(digits, end);
}

void Sketch::Line(Point from, Point to) { drawing_.Add(ink_, ::Line{from, to}); }

void Sketch::Add(Path path) { drawing_.Add(ink_, std::move(path)); }

void Sketch::Add(Arc arc) { drawing_.Add(ink_, arc); }

void Sketch::Text(Point at, std::string_view text, double size, Align align, bool halo) {
  drawing_.Add(::Text{at, std::string(text), size, align, 0.0, halo});
}

void Sketch::TextUp(Point at, std::string_view text, double size) {
  drawing_.Add(::Text{at, std::string(text), size, Align::kLeft, 90.0, false});
}

void Sketch::Cross(Point at, double size) {
  SetInk(Ink::kMark);
  Line({at.x - size, at.y}, {at.x + size, at.y});
  Line({at.x, at.y - size}, {at.x, at.y + size});
  Add(Arc{at, size / 3.0, 0.0, 360.0});
}

void Sketch::Dimension(double x0, double x1, double y) {
  SetInk(Ink::kDimension);
  Line({x0, y}, {x1, y});
  Line({x0, y - 1.5}, {x0, y + 1.5});
  Line({x1, y - 1.5}, {x1, y + 1.5});
}

void Sketch::ScaleBar(Point at, std::string_view label, LengthUnit unit) {
  const bool inches = unit == LengthUnit::kInch;
  const double length = inches ? 4.0 * kMillimetresPerInch : 100.0;
  const int ticks = inches ? 8 : 10;  // every 1/2 in or 10 mm
  SetInk(Ink::kMark);
  Path bar = Path::Through(
      {at, {at.x + length, at.y}, {at.x + length, at.y + 3.0}, {at.x, at.y + 3.0}}, true);
  bar.filled = true;
  Add(std::move(bar));
  for (int tick = 0; tick <= ticks; ++tick) {
    const double x = at.x + length * tick / ticks;
    Line({x, at.y + 3.0}, {x, at.y + (tick % (ticks / 2) == 0 ? 5.5 : 4.5)});
  }
  Text({at.x, at.y + 8.5}, "0", 2.5, Align::kCentre);
  Text({at.x + length, at.y + 8.5}, inches ? "4 in" : "100 mm", 2.5, Align::kCentre);
  if (!label.empty()) Text({at.x + length + 6.0, at.y + 3.0}, label, 3.0);
}

double Sketch::TextWidth(std::string_view text, double size) { return TextAdvance(text, size); }
