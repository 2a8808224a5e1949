// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawing.h"
#include "calc/portable_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <variant>
#include <vector>

namespace {

Point Plus(Point p, Point offset) { return {p.x + offset.x, p.y + offset.y}; }

// The path with every line and arc of it put through `transform`.
template <typename Transform>
Path EachSegment(Path path, const Transform& transform) {
  // std::visit picks transform's Line or Arc overload for whichever alternative the segment holds,
  // and the lambda's declared return type puts the result back into the same variant. The path
  // arrives by value, so the caller's path is left as it was.
  for (auto& segment : path.segments) {
    segment = std::visit([&](auto s) -> std::variant<Line, Arc> { return transform(s); }, segment);
  }
  return path;
}

struct Mover {
  Point offset;

  // A move keeps radii and angles, so only points change. For an arc that is just its centre.
  Line operator()(Line line) const { return {Plus(line.from, offset), Plus(line.to, offset)}; }
  Arc operator()(Arc arc) const {
    arc.centre = Plus(arc.centre, offset);
    return arc;
  }
  // A path reuses EachSegment with this same Mover, so its Line and Arc overloads do the work.
  Path operator()(Path path) const { return EachSegment(std::move(path), *this); }
  Text operator()(Text text) const {
    text.at = Plus(text.at, offset);
    return text;
  }
};

// A quarter turn clockwise about (0, 0), then down `shift` mm along x.
struct Turner {
  double shift;

  // (x, y) becomes (shift - y, x). With shift 100, the box's top-left (0, 0) goes to (100, 0), the
  // new top-right, and (10, 20) goes to (80, 10): clockwise as seen with y down.
  Point operator()(Point p) const { return {shift - p.y, p.x}; }
  Line operator()(Line line) const { return {(*this)(line.from), (*this)(line.to)}; }
  Arc operator()(Arc arc) const {
    arc.centre = (*this)(arc.centre);
    // Sheet angles grow counter-clockwise, so a clockwise quarter turn takes 90 from both ends.
    // Shifting both equally keeps startDegrees < endDegrees.
    arc.startDegrees -= 90.0;
    arc.endDegrees -= 90.0;
    return arc;
  }
  Path operator()(Path path) const { return EachSegment(std::move(path), *this); }
  Text operator()(Text text) const {
    text.at = (*this)(text.at);
    // The text's baseline turns with its anchor, so its rotation drops by the same 90 degrees.
    text.rotationDegrees -= 90.0;
    return text;
  }
};

}  // namespace

InkLook LookOf(Ink ink) {
  switch (ink) {
    case Ink::kCut:  // dark red and bold
      return {0.8, 0.0, 0.0, 0.5};
    case Ink::kOutline:  // dark blue
      return {0.0, 0.2, 0.6, 0.5};
    case Ink::kDimension:  // dark grey and thin
      return {0.25, 0.25, 0.25, 0.2};
    case Ink::kWarning:  // a signal red-orange, apart from the cut lines' red
      return {0.85, 0.2, 0.0, 0.8};
    case Ink::kGuide:  // light grey and dashed
      // The fifth value sets dashed.
      return {0.55, 0.55, 0.55, 0.2, true};
    case Ink::kMark:
    case Ink::kText:
      return {0.0, 0.0, 0.0, 0.25};
    case Ink::kSeries1:
    case Ink::kSeries2:
    case Ink::kSeries3:
    case Ink::kSeries4:
    case Ink::kSeries5:
    case Ink::kSeries6:
    case Ink::kSeries7: {
      // Okabe and Ito's colours, less the yellow that white paper washes out.
      static constexpr double rgb[][3] = {{0.0, 0.447, 0.698}, {0.835, 0.369, 0.0},
                                          {0.0, 0.620, 0.451}, {0.800, 0.475, 0.655},
                                          {0.337, 0.706, 0.914}, {0.902, 0.624, 0.0},
                                          {0.0, 0.0, 0.0}};
      // The index runs from 0 to 6 only because kSeries1 to kSeries7 are declared one after
      // another in Ink. The sixth value gives the series lines round ends and joins.
      const auto* colour = rgb[static_cast<int>(ink) - static_cast<int>(Ink::kSeries1)];
      return {colour[0], colour[1], colour[2], 0.5, false, true};
    }
  }
  // Reached only for a value outside the enumerators, giving the default look: black, 1 mm, solid.
  return {};
}

Point PointAt(Point centre, double radius, double degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  // Y is subtracted because y grows downwards, so 90 degrees lands radius mm above the centre.
  return {centre.x + radius * tubrix::Cos(radians), centre.y - radius * tubrix::Sin(radians)};
}

Point StartOf(const Arc& arc) {
  // A reversed arc is drawn from its end angle, so that angle is where it starts.
  return PointAt(arc.centre, arc.radius, arc.reversed ? arc.endDegrees : arc.startDegrees);
}

Point EndOf(const Arc& arc) {
  return PointAt(arc.centre, arc.radius, arc.reversed ? arc.startDegrees : arc.endDegrees);
}

double SeenArea(const Path& path) {
  std::vector<Point> points;
  for (const auto& segment : path.segments) {
    if (const Line* line = std::get_if<Line>(&segment)) {
      points.push_back(line->from);
      continue;
    }
    const Arc& arc = std::get<Arc>(segment);
    const double sweep = arc.endDegrees - arc.startDegrees;
    // At most 5 degrees per chord and never fewer than two. A 90-degree arc gives 18 steps; a
    // 3-degree arc still gives 2. Each arc adds points from its drawn start up to, not including,
    // its drawn end, which the next segment's first point supplies.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 5.0)));
    for (int i = 0; i < steps; ++i) {
      const double along = sweep * i / steps;
      points.push_back(PointAt(arc.centre, arc.radius,
                               arc.reversed ? arc.endDegrees - along : arc.startDegrees + along));
    }
  }
  // Where the last segment ends, for a path whose closing line is implied.
  if (!path.segments.empty()) {
    const auto& last = path.segments.back();
    // If an explicit closing line already returns to the first point, this point repeats it. The
    // wrap-around term between two equal points is zero, so the area is unchanged.
    points.push_back(std::holds_alternative<Line>(last) ? std::get<Line>(last).to
                                                        : EndOf(std::get<Arc>(last)));
  }
  double twice = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    // The modulo joins the last point back to the first, closing the polygon.
    const Point& b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  // The square (0,0), (10,0), (10,10), (0,10) sums to 200 and so returns -200. Going right, then
  // down, it runs clockwise on the sheet.
  return -twice;  // y down: the usual sum is positive for clockwise as seen
}

Path Reversed(Path path) {
  // Reversing the order and then each segment keeps every segment starting where the one before it
  // ends. An arc only flips `reversed`, keeping its start angle below its end angle.
  std::reverse(path.segments.begin(), path.segments.end());
  for (auto& segment : path.segments) {
    if (Line* line = std::get_if<Line>(&segment)) {
      std::swap(line->from, line->to);
    } else {
      Arc& arc = std::get<Arc>(segment);
      arc.reversed = !arc.reversed;
    }
  }
  return path;
}

Shape OrientedForCutting(Shape shape) {
  if (shape.ink != Ink::kCut) return shape;
  Path* path = std::get_if<Path>(&shape.geometry);
  // Only closed cut paths with a negative (clockwise) area are turned round. Open paths, single
  // lines, arcs and texts keep their direction.
  if (path != nullptr && path->closed && SeenArea(*path) < 0.0) *path = Reversed(std::move(*path));
  return shape;
}

Path Path::Through(const std::vector<Point>& points, bool closed) {
  Path path;
  path.closed = closed;
  // n points give n - 1 lines; fewer than two points give an empty path.
  for (std::size_t i = 1; i < points.size(); ++i)
    path.segments.push_back(Line{points[i - 1], points[i]});
  // With just two points there is no closing line, which would only retrace the first.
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

// Room for `more` shapes. Growing by at least half again keeps a sheet of
// n pieces, appended one by one, linear in n: reserving the exact sum each
// time would copy every shape drawn so far on every append.
void Drawing::MakeRoom(std::size_t more) {
  const std::size_t needed = shapes_.size() + more;
  if (needed > shapes_.capacity()) {
    // A vector of capacity 100 that must hold 101 reserves 150, not 101.
    shapes_.reserve(std::max(needed, shapes_.capacity() + shapes_.capacity() / 2));
  }
}

void Drawing::Append(const Drawing& other, Point offset) {
  MakeRoom(other.shapes_.size());
  // The shapes go in directly, not through AddShape. Moving keeps a path's direction, so each
  // keeps the orientation it had in `other`.
  for (const Shape& shape : other.shapes_) shapes_.push_back(Moved(shape, offset));
  // On a duplicate number or id, map insert keeps the name already here.
  pieceNames.insert(other.pieceNames.begin(), other.pieceNames.end());
  layerNames.insert(other.layerNames.begin(), other.layerNames.end());
}

void Drawing::AppendPiece(const Drawing& other, Point offset, int piece, const std::string& name) {
  MakeRoom(other.shapes_.size());
  for (const Shape& shape : other.shapes_) {
    shapes_.push_back(Moved(shape, offset));
    // The piece is overwritten whatever it was in `other`; `other`'s own piece names are not
    // copied.
    shapes_.back().piece = piece;
  }
  // A second call with the same number replaces the earlier name.
  pieceNames[piece] = name;
}

void Drawing::AppendLayer(const Drawing& other, Point offset, const std::string& id,
                          const std::string& label) {
  MakeRoom(other.shapes_.size());
  for (const Shape& shape : other.shapes_) {
    shapes_.push_back(Moved(shape, offset));
    // The layer is overwritten on every shape; `other`'s layer names are not copied.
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
  // Shifting by the old height maps y in [0, height] onto x in [0, height], the new width.
  const Turner turn{drawing.height};
  for (const Shape& shape : drawing.Shapes()) {
    std::visit(
        [&](const auto& geometry) {
          // AddShape reapplies OrientedForCutting. A rotation keeps each path's direction of
          // travel, so a cut path that already ran counter-clockwise stays as it is.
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
    // The kept shapes stay in their original order, so their drawing order holds.
    if (shape.ink == ink) only.AddShape(shape);
  }
  return only;
}
