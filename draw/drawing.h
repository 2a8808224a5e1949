// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A drawing as plain geometry in mm: what every view builds once and every
// output format (our SVG, PDF and DXF writers) only renders;
// texts are measured with one font's own widths (draw/font_metrics.h). A
// renderer maps each shape's Ink to its own look or layer and computes no
// geometry.
//
// Coordinates: x to the right and y downwards, as on paper (and in SVG);
// a DXF renderer mirrors y. Angles are in degrees as seen on the sheet:
// 0 along +x, 90 straight up (towards -y), growing counter-clockwise, which
// is DXF's own convention once y is mirrored.

// A point on a drawing, in mm.
struct Point {
  double x = 0.0;
  double y = 0.0;
};

// What a shape is, and so how each format shows it: a colour and line in
// SVG and PDF (and a layer of its own in SVG), a layer for DXF.
enum class Ink {
  kCut,        // a pattern's outline: where the sheet is cut (DXF layer CUT)
  kMark,       // alignment marks, the scale bar (DXF layer MARK)
  kGuide,      // centre lines, tile edges: dashed (DXF layer MARK)
  kText,       // names and figures (DXF layer TEXT)
  kOutline,    // the chamber's side profile
  kDimension,  // dimension and leader lines, frames
  // A warning the reader must not miss: the frame and text of the box that
  // says a design lies outside the model's range (red; DXF layer WARNING,
  // which no cutter takes for a cut).
  kWarning,
  // The lines of a chart's data series, each in its own colour of Okabe
  // and Ito's palette, which readers with a colour vision deficiency also
  // tell apart (DXF layer CHART).
  kSeries1,
  kSeries2,
  kSeries3,
  kSeries4,
  kSeries5,
  kSeries6,
  kSeries7,
};

// How an ink looks on paper: its colour, its line width in mm, whether it
// is dashed (3 mm drawn, 2 mm left) and whether its lines have round ends
// and joins (else butt ends and mitred joins). The PDF writers draw with it.
struct InkLook {
  double red = 0.0, green = 0.0, blue = 0.0;
  double width = 1.0;
  bool dashed = false;
  bool round = false;

  bool operator==(const InkLook&) const = default;
};
InkLook LookOf(Ink ink);

// A straight segment.
struct Line {
  Point from;
  Point to;
};

// A circular arc: from startDegrees counter-clockwise to endDegrees, with
// startDegrees < endDegrees <= startDegrees + 360 (a full circle is 0 to
// 360). In a Path, `reversed` runs it from the end angle back to the start
// (clockwise); it is still the same arc.
struct Arc {
  Point centre;
  double radius = 0.0;
  double startDegrees = 0.0;
  double endDegrees = 0.0;
  bool reversed = false;
};

// The point of the circle round `centre` at `degrees` (sheet convention).
Point PointAt(Point centre, double radius, double degrees);
// Where an Arc begins and ends as drawn (taking `reversed` into account).
Point StartOf(const Arc& arc);
Point EndOf(const Arc& arc);

// A chain of segments, each beginning where the one before it ends, drawn
// as one stroke (one path in an SVG, so that laser software sees one
// contour). Closed: the last segment ends where the first begins, or a
// closing line is implied. Filled: its inside is painted in its ink.
// A DXF renderer writes each segment as its own LINE or ARC.
struct Path {
  std::vector<std::variant<Line, Arc>> segments;
  bool closed = false;
  bool filled = false;

  // The polygon (closed) or polyline through the points, as lines.
  static Path Through(const std::vector<Point>& points, bool closed);
};

enum class Align { kLeft, kCentre, kRight };

// One line of text in the sans-serif face. `size` is the em height in mm;
// `at` is on the baseline, where `align` places the text; the text turns
// `rotationDegrees` counter-clockwise about `at` (90 reads upwards). With
// halo, whatever lies under the text is blanked out first so that it stays
// readable where it crosses lines.
struct Text {
  Point at;
  std::string text;
  double size = 0.0;
  Align align = Align::kLeft;
  double rotationDegrees = 0.0;
  bool halo = false;
};

struct Shape {
  Ink ink = Ink::kMark;
  std::variant<Line, Arc, Path, Text> geometry;
  // The piece (ChamberPiece::number) whose pattern the shape belongs to, or
  // 0 for none: an SVG groups each piece's shapes, so that an editor moves
  // a pattern with its names and marks as one.
  int piece = 0;
  // The id of the named layer of no piece that the shape belongs to
  // ("side-view"), or empty for the sheet's own: an SVG groups each such
  // layer's shapes under Drawing::layerNames' label for it.
  std::string layer = std::string();
};

// Twice the area a closed path encloses, positive where it runs
// counter-clockwise as seen on the sheet (y grows downwards in a drawing);
// its arcs count as chords at most 5 degrees apart.
double SeenArea(const Path& path);
// The same path run the other way round.
Path Reversed(Path path);
// A closed Ink::kCut path turned to run counter-clockwise as seen on the
// sheet; every other shape as it is. (No piece of a chamber has a hole, so
// there is no inner contour to run the other way.)
Shape OrientedForCutting(Shape shape);

// An ordered list of shapes (later ones are drawn over earlier ones), with
// the size of the box that the view reserves for it, its top-left corner
// at (0, 0).
class Drawing {
 public:
  double width = 0.0;
  double height = 0.0;
  // What each piece of the drawing is called ("Diffuser cone 2"), by its
  // number, for the layer names an editor shows.
  std::map<int, std::string> pieceNames;
  // What each named layer (Shape::layer) is called ("Side view"), by its id.
  std::map<std::string, std::string> layerNames;

  // A closed outline in Ink::kCut is kept running counter-clockwise as
  // seen on the sheet (OrientedForCutting), whichever way it was added, so
  // that a CAM program puts the kerf outside every piece.
  void Add(Ink ink, Line line) { shapes_.push_back({ink, line}); }
  void Add(Ink ink, Arc arc) { shapes_.push_back({ink, arc}); }
  void Add(Ink ink, Path path) { AddShape({ink, std::move(path)}); }
  void Add(Text text) { shapes_.push_back({Ink::kText, std::move(text)}); }
  void AddShape(Shape shape) { shapes_.push_back(OrientedForCutting(std::move(shape))); }

  // Adds every shape of `other`, moved by `offset` mm, and its pieces' names.
  void Append(const Drawing& other, Point offset);
  // The same, every shape then belonging to the piece of that number and
  // name.
  void AppendPiece(const Drawing& other, Point offset, int piece, const std::string& name);
  // The same, every shape then belonging to the named layer of that id and
  // label.
  void AppendLayer(const Drawing& other, Point offset, const std::string& id,
                   const std::string& label);

  const std::vector<Shape>& Shapes() const { return shapes_; }

 private:
  void MakeRoom(std::size_t more);

  std::vector<Shape> shapes_;
};

// The shape moved by `offset` mm.
Shape Moved(const Shape& shape, Point offset);

// The shapes of the drawing in the given ink only (the cut outlines alone
// for a cutter, say), in the same box.
Drawing OnlyInk(const Drawing& drawing, Ink ink);

// The drawing given a quarter turn clockwise on the sheet, its box's
// top-left corner kept at (0, 0): width and height swap.
Drawing TurnedClockwise(const Drawing& drawing);
