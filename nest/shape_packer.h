// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Packing polygons of any shape into rectangular bins (sheets) or into one
// strip of fixed height, by their true outlines, hollows included: plain
// integer polygons in, where they went out. Geometry by no-fit polygons
// (Minkowski sums of the outlines, through Clipper), placement bottom-left
// on them, then a seeded local search over the order and turns of the
// pieces, which keeps the best packing it finds. No I/O, no threads, no
// clock: the same request gives the same places on every run and machine.

using PackPoint = std::array<std::int64_t, 2>;

struct PackBox {
  std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// An allowed orientation of a shape: first, when `mirrored`, turned over
// (x to -x), then turned by `degrees` clockwise as seen on a sheet whose y
// runs downwards ((1, 0) towards (0, 1)), about the shape's origin.
struct PackTurn {
  double degrees = 0.0;
  bool mirrored = false;
};

struct PackShape {
  std::vector<PackPoint> outline;  // a simple polygon, either orientation
  std::vector<PackTurn> turns;     // at least one
};

struct PackRequest {
  std::vector<PackShape> shapes;
  std::vector<int> items;  // the pieces to pack: an index into `shapes` each
  // Every piece, grown by half the spacing (and a unit for rounding), lies
  // within the box; in a strip, maxX is ignored and the length used
  // (the pieces' furthest x) is kept short.
  PackBox bin;
  bool strip = false;
  std::int64_t spacing = 0;  // units kept between pieces
  // How far each grown outline may be simplified outwards (units): a
  // coarser polygon round it, for fewer vertices in the no-fit polygons;
  // pieces then keep up to about twice this much more than the spacing.
  std::int64_t simplify = 0;
  // The search's budget in units of work (vertices handed to Clipper): 0
  // for the constructive start alone. See kPackWorkPerSecond.
  std::uint64_t work = 0;
  std::uint64_t seed = 1;
};

// Work units per second of search on the reference machine (one core of
// the 2-core build machine), measured by bench/nest_bench: the budget
// --nest-seconds asks for is seconds times this.
inline constexpr double kPackWorkPerSecond = 2.5e6;

// Where one piece went: on bin `bin` (from 0; -1 when it fits in none),
// turned by its shape's turns[turn], then moved by (x, y).
struct PackPlace {
  int bin = -1;
  int turn = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
};

struct PackResult {
  std::vector<PackPlace> places;  // one per item, in the order of `items`
  int bins = 0;
  std::int64_t length = 0;  // the last bin's used length along x, from bin.minX
  int evaluations = 0;      // packings tried
  std::uint64_t work = 0;   // work spent
};

// The outline turned as PackTurn says, each coordinate rounded to a unit.
std::vector<PackPoint> TurnedOutline(const std::vector<PackPoint>& outline, PackTurn turn);

// The cosine and sine of a turn of `degrees`: exact at multiples of 90,
// else through the portable trigonometry, so the same bits everywhere.
std::array<double, 2> TurnCosSin(double degrees);

// Whether the outline, grown by half the spacing, fits the bin in one of
// its turns.
bool PackFits(const PackShape& shape, const PackBox& bin, std::int64_t spacing);

// Packs the items. Every item that fits a bin is placed; the bins are as
// few as the search finds, the last one's used length as short.
PackResult Pack(const PackRequest& request);
