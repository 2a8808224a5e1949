// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/outline_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <utility>
#include <variant>

#include "draw/sketch.h"

namespace {

// Radians times this give degrees, and degrees divided by it give radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// The angle of `p` seen from `centre`, sheet convention, in [0, 360).
double AngleOf(Point centre, Point p) {
  // The y difference is taken centre minus point because y runs downwards, so angles grow
  // counter-clockwise as seen: a point straight above the centre gives 90.
  const double degrees = std::atan2(centre.y - p.y, p.x - centre.x) * kDegrees;
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}

bool WithinSweep(const Arc& arc, double degrees) {
  // The sweep runs counter-clockwise from startDegrees to endDegrees, and the angle is measured
  // from the start, wrapped into [0, 360): start 350, end 370 and angle 5 give 15, which is within
  // the sweep of 20.
  double from = std::fmod(degrees - arc.startDegrees, 360.0);
  if (from < 0.0) from += 360.0;
  // The 1e-9 slack on both sides keeps the exact start and end in despite rounding, including an
  // angle just short of a full turn past the start.
  return from <= arc.endDegrees - arc.startDegrees + 1e-9 || from >= 360.0 - 1e-9;
}

bool Inside(const Bounds& box, Point p) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// Besides the end points, only the circle's extremes can stretch the box, and they lie at
// multiples of 90 degrees: start 30 and end 200 also take 90 and 180.
void TakeArc(Bounds& bounds, const Arc& arc) {
  bounds.Take(PointAt(arc.centre, arc.radius, arc.startDegrees));
  bounds.Take(PointAt(arc.centre, arc.radius, arc.endDegrees));
  for (double extreme = std::ceil(arc.startDegrees / 90.0) * 90.0; extreme < arc.endDegrees;
       extreme += 90.0) {
    bounds.Take(PointAt(arc.centre, arc.radius, extreme));
  }
}

// A visitor that widens one shared box, shape by shape; a path visits its own segments with the
// same visitor.
struct BoundsOf {
  Bounds& bounds;

  void operator()(const Line& line) const {
    bounds.Take(line.from);
    bounds.Take(line.to);
  }
  void operator()(const Arc& arc) const { TakeArc(bounds, arc); }
  void operator()(const Path& path) const {
    for (const auto& segment : path.segments) std::visit(*this, segment);
  }
  void operator()(const Text& text) const {
    const double width = Sketch::TextWidth(text.text, text.size);
    // The text's left edge relative to its anchor, by alignment: a centred text 40 mm wide spans
    // -20 to 20.
    const double left = text.align == Align::kLeft    ? 0.0
                        : text.align == Align::kRight ? -width
                                                      : -width / 2.0;
    const double radians = text.rotationDegrees / kDegrees;
    const double c = std::cos(radians), s = std::sin(radians);
    for (const double x : {left, left + width}) {
      // The box reaches 0.8 em above the baseline and 0.25 em below; each corner is then turned
      // with the text about its anchor.
      for (const double y : {-0.8 * text.size, 0.25 * text.size}) {
        // Turned counter-clockwise as seen, with y downwards.
        bounds.Take(Point{text.at.x + x * c + y * s, text.at.y - x * s + y * c});
      }
    }
  }
};

// A turn about (0, 0) counter-clockwise as seen, then a move.
struct Turn {
  // The angle itself is added to arc angles and text rotation, so they turn along with the points.
  double degrees;
  double cosine, sine;
  Point offset;

  Point operator()(Point p) const {
    // With y downwards, a quarter turn (cosine 0, sine 1) takes (10, 0) to (0, -10), which is up
    // on the sheet.
    return {p.x * cosine + p.y * sine + offset.x, -p.x * sine + p.y * cosine + offset.y};
  }
  Line operator()(Line line) const { return {(*this)(line.from), (*this)(line.to)}; }
  Arc operator()(Arc arc) const {
    arc.centre = (*this)(arc.centre);
    arc.startDegrees += degrees;
    arc.endDegrees += degrees;
    return arc;
  }
  Path operator()(Path path) const {
    for (auto& segment : path.segments) {
      // Each segment keeps its kind, because turning a line gives a line and turning an arc gives
      // an arc.
      segment = std::visit([&](auto part) -> std::variant<Line, Arc> { return (*this)(part); },
                           segment);
    }
    return path;
  }
  Text operator()(Text text) const {
    text.at = (*this)(text.at);
    text.rotationDegrees += degrees;
    return text;
  }
};

Turn MakeTurn(double degrees, Point offset) {
  // Quarter turns exactly, so that a pattern turned by them keeps its
  // coordinates to the last bit.
  const double quarters = degrees / 90.0;
  if (quarters == std::round(quarters)) {
    // The remainder is folded into 0..3 for negative turns too: -90 gives -1, then 3, the same as
    // 270.
    const int q = ((static_cast<int>(std::round(quarters)) % 4) + 4) % 4;
    constexpr double kC[] = {1.0, 0.0, -1.0, 0.0}, kS[] = {0.0, 1.0, 0.0, -1.0};
    return {degrees, kC[q], kS[q], offset};
  }
  const double radians = degrees / kDegrees;
  return {degrees, std::cos(radians), std::sin(radians), offset};
}

// Whether the segment from `a` to `b` has a point in the box
// (Liang and Barsky's clipping).
bool LineMeetsBox(Point a, Point b, const Bounds& box) {
  // [t0, t1] is the part of the segment, from 0 at `a` to 1 at `b`, that lies within every edge
  // checked so far. When it empties, the segment misses the box.
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge cannot cross it, so it misses only when it lies wholly
    // outside that edge.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

bool ArcMeetsBox(const Arc& arc, const Bounds& box) {
  // An arc lying wholly in the box is caught by its ends. An arc that encloses the box without
  // touching it does not meet it.
  if (Inside(box, StartOf(arc)) || Inside(box, EndOf(arc))) return true;
  const double r = arc.radius;
  const Point c = arc.centre;
  // Where the circle crosses each edge, within the edge and the sweep.
  for (const double x : {box.left, box.right}) {
    // h is the squared half-chord where the circle meets the vertical line at x; a negative value
    // means no crossing.
    const double h = r * r - (x - c.x) * (x - c.x);
    if (h < 0.0) continue;
    for (const double y : {c.y - std::sqrt(h), c.y + std::sqrt(h)}) {
      if (y >= box.top && y <= box.bottom && WithinSweep(arc, AngleOf(c, {x, y}))) return true;
    }
  }
  for (const double y : {box.top, box.bottom}) {
    const double h = r * r - (y - c.y) * (y - c.y);
    if (h < 0.0) continue;
    for (const double x : {c.x - std::sqrt(h), c.x + std::sqrt(h)}) {
      if (x >= box.left && x <= box.right && WithinSweep(arc, AngleOf(c, {x, y}))) return true;
    }
  }
  return false;
}

// The path's start and end points, for its closing line.
std::pair<Point, Point> Ends(const Path& path) {
  // front() and back() need at least one segment, which both callers check first.
  const auto start = [](const auto& s) -> Point {
    if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Line>) {
      return s.from;
    } else {
      return StartOf(s);
    }
  };
  const auto end = [](const auto& s) -> Point {
    if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Line>) {
      return s.to;
    } else {
      return EndOf(s);
    }
  };
  return {std::visit(start, path.segments.front()), std::visit(end, path.segments.back())};
}

// Crossings of the ray from `p` towards +x with the line, half-open in y.
int LineCrossings(Point a, Point b, Point p) {
  // The half-open test in y counts a vertex on the ray once, for only one of its two edges, and
  // gives 0 for a horizontal edge or a zero-length line.
  if ((a.y > p.y) == (b.y > p.y)) return 0;
  const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
  return x > p.x ? 1 : 0;
}

int ArcCrossings(const Arc& arc, Point p) {
  const double dy = p.y - arc.centre.y;
  const double h = arc.radius * arc.radius - dy * dy;
  // A ray that only touches the circle (h == 0) counts no crossing.
  if (h <= 0.0) return 0;
  int count = 0;
  for (const double x : {arc.centre.x - std::sqrt(h), arc.centre.x + std::sqrt(h)}) {
    if (x > p.x && WithinSweep(arc, AngleOf(arc.centre, {x, p.y}))) ++count;
  }
  return count;
}

}  // namespace

void Bounds::Take(Point p) {
  // The first point sets all four sides; each later point only stretches them.
  if (empty) {
    left = right = p.x;
    top = bottom = p.y;
    empty = false;
    return;
  }
  left = std::min(left, p.x), right = std::max(right, p.x);
  top = std::min(top, p.y), bottom = std::max(bottom, p.y);
}

void Bounds::TakeBox(const Bounds& other) {
  // An empty box adds nothing, rather than pulling the sides towards (0, 0).
  if (other.empty) return;
  Take(Point{other.left, other.top});
  Take(Point{other.right, other.bottom});
}

bool Bounds::Overlaps(const Bounds& other) const {
  // The comparisons are strict, so boxes that only share an edge do not overlap; an empty box
  // overlaps nothing.
  return !empty && !other.empty && left < other.right && other.left < right &&
         top < other.bottom && other.top < bottom;
}

Bounds ShapeBounds(const Shape& shape) {
  Bounds bounds;
  std::visit(BoundsOf{bounds}, shape.geometry);
  return bounds;
}

Bounds DrawingBounds(const Drawing& drawing) {
  Bounds bounds;
  for (const Shape& shape : drawing.Shapes()) std::visit(BoundsOf{bounds}, shape.geometry);
  return bounds;
}

// The shapes are turned about (0, 0) first, and the turned drawing is measured after that. It is
// then shifted by minus the box's top-left corner, so the measured size becomes the drawing's.
Drawing TurnedToFit(const Drawing& drawing, double degrees) {
  Drawing turned;
  turned.pieceNames = drawing.pieceNames;
  const Turn turn = MakeTurn(degrees, {0.0, 0.0});
  for (const Shape& shape : drawing.Shapes()) {
    std::visit([&](const auto& g) { turned.AddShape({shape.ink, turn(g), shape.piece}); },
               shape.geometry);
  }
  const Bounds bounds = DrawingBounds(turned);
  Drawing moved;
  moved.pieceNames = turned.pieceNames;
  moved.Append(turned, {-bounds.left, -bounds.top});
  moved.width = bounds.Width();
  moved.height = bounds.Height();
  return moved;
}

bool PathMeetsBox(const Path& path, const Bounds& box) {
  // An empty path or an empty box never meets anything.
  if (path.segments.empty() || box.empty) return false;
  for (const auto& segment : path.segments) {
    const bool meets = std::visit(
        [&](const auto& s) {
          if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Line>) {
            return LineMeetsBox(s.from, s.to, box);
          } else {
            return ArcMeetsBox(s, box);
          }
        },
        segment);
    if (meets) return true;
  }
  const auto [start, end] = Ends(path);
  // For an open path, only the segments count once they all miss.
  return path.closed && LineMeetsBox(end, start, box);
}

bool ShapeMeetsBox(const Shape& shape, const Bounds& box) {
  if (const Line* line = std::get_if<Line>(&shape.geometry)) {
    return LineMeetsBox(line->from, line->to, box);
  }
  if (const Arc* arc = std::get_if<Arc>(&shape.geometry)) return ArcMeetsBox(*arc, box);
  if (const Path* path = std::get_if<Path>(&shape.geometry)) return PathMeetsBox(*path, box);
  // A text is tested by its box with Overlaps, so a text whose box only touches the edge does not
  // meet.
  return ShapeBounds(shape).Overlaps(box);
}

// Even-odd rule: the point is inside when a ray towards +x crosses the outline an odd number of
// times.
bool PathEncloses(const Path& path, Point point) {
  if (!path.closed || path.segments.empty()) return false;
  int crossings = 0;
  for (const auto& segment : path.segments) {
    crossings += std::visit(
        [&](const auto& s) {
          if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Line>) {
            return LineCrossings(s.from, s.to, point);
          } else {
            return ArcCrossings(s, point);
          }
        },
        segment);
  }
  const auto [start, end] = Ends(path);
  // When the path already ends where it starts, this closing line has zero length and adds
  // nothing.
  crossings += LineCrossings(end, start, point);
  return crossings % 2 == 1;
}
