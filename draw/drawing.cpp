// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawing.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

Point Plus(Point p, Point offset) { return {p.x + offset.x, p.y + offset.y}; }

// The path with every line and arc of it put through `transform`.
template <typename Transform>
Path EachSegment(Path path, const Transform& transform) {
  for (auto& segment : path.segments) {
    segment = std::visit([&](auto s) -> std::variant<Line, Arc> { return transform(s); }, segment);
  }
  return path;
}

struct Mover {
  Point offset;

  Line operator()(Line line) const { return {Plus(line.from, offset), Plus(line.to, offset)}; }
  Arc operator()(Arc arc) const {
    arc.centre = Plus(arc.centre, offset);
    return arc;
  }
  Path operator()(Path path) const { return EachSegment(std::move(path), *this); }
  Text operator()(Text text) const {
    text.at = Plus(text.at, offset);
    return text;
  }
};

// A quarter turn clockwise about (0, 0), then down `shift` mm along x.
struct Turner {
  double shift;

  Point operator()(Point p) const { return {shift - p.y, p.x}; }
  Line operator()(Line line) const { return {(*this)(line.from), (*this)(line.to)}; }
  Arc operator()(Arc arc) const {
    arc.centre = (*this)(arc.centre);
    arc.startDegrees -= 90.0;
    arc.endDegrees -= 90.0;
    return arc;
  }
  Path operator()(Path path) const { return EachSegment(std::move(path), *this); }
  Text operator()(Text text) const {
    text.at = (*this)(text.at);
    text.rotationDegrees -= 90.0;
    return text;
  }
};

}  // namespace

Point PointAt(Point centre, double radius, double degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  return {centre.x + radius * std::cos(radians), centre.y - radius * std::sin(radians)};
}

Point StartOf(const Arc& arc) {
  return PointAt(arc.centre, arc.radius, arc.reversed ? arc.endDegrees : arc.startDegrees);
}

Point EndOf(const Arc& arc) {
  return PointAt(arc.centre, arc.radius, arc.reversed ? arc.startDegrees : arc.endDegrees);
}

Path Path::Through(const std::vector<Point>& points, bool closed) {
  Path path;
  path.closed = closed;
  for (std::size_t i = 1; i < points.size(); ++i)
    path.segments.push_back(Line{points[i - 1], points[i]});
  if (closed && points.size() > 2) path.segments.push_back(Line{points.back(), points.front()});
  return path;
}

Shape Moved(const Shape& shape, Point offset) {
  return {shape.ink,
          std::visit([&](const auto& geometry) -> decltype(Shape::geometry) {
            return Mover{offset}(geometry);
          }, shape.geometry),
          shape.piece, shape.layer};
}

void Drawing::Append(const Drawing& other, Point offset) {
  shapes_.reserve(shapes_.size() + other.shapes_.size());
  for (const Shape& shape : other.shapes_) shapes_.push_back(Moved(shape, offset));
  pieceNames.insert(other.pieceNames.begin(), other.pieceNames.end());
  layerNames.insert(other.layerNames.begin(), other.layerNames.end());
}

void Drawing::AppendPiece(const Drawing& other, Point offset, int piece, const std::string& name) {
  shapes_.reserve(shapes_.size() + other.shapes_.size());
  for (const Shape& shape : other.shapes_) {
    shapes_.push_back(Moved(shape, offset));
    shapes_.back().piece = piece;
  }
  pieceNames[piece] = name;
}

void Drawing::AppendLayer(const Drawing& other, Point offset, const std::string& id,
                          const std::string& label) {
  shapes_.reserve(shapes_.size() + other.shapes_.size());
  for (const Shape& shape : other.shapes_) {
    shapes_.push_back(Moved(shape, offset));
    shapes_.back().layer = id;
  }
  layerNames[id] = label;
}

Drawing TurnedClockwise(const Drawing& drawing) {
  Drawing turned;
  turned.width = drawing.height;
  turned.height = drawing.width;
  turned.pieceNames = drawing.pieceNames;
  turned.layerNames = drawing.layerNames;
  const Turner turn{drawing.height};
  for (const Shape& shape : drawing.Shapes()) {
    std::visit(
        [&](const auto& geometry) {
          turned.AddShape({shape.ink, turn(geometry), shape.piece, shape.layer});
        },
        shape.geometry);
  }
  return turned;
}

Drawing OnlyInk(const Drawing& drawing, Ink ink) {
  Drawing only;
  only.width = drawing.width;
  only.height = drawing.height;
  only.pieceNames = drawing.pieceNames;
  only.layerNames = drawing.layerNames;
  for (const Shape& shape : drawing.Shapes()) {
    if (shape.ink == ink) only.AddShape(shape);
  }
  return only;
}
