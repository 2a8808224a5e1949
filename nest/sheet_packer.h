// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The one place that calls libnest2d, whose headers build as C++17 only
// (C++20's rewritten comparisons make its angle type's operators
// ambiguous): plain integer polygons in, where they went out.

using PackPoint = std::array<std::int64_t, 2>;

struct PackBox {
  std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Where libnest2d put one convex polygon: on bin `bin` (from 0; -1 when it
// found no room), turned by `quarterTurns` quarter turns (x towards y)
// about the origin of its own coordinates, then moved by (x, y).
struct PackPlace {
  int bin = -1;
  int quarterTurns = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// The convex hull of the points, corners only, in libnest2d's order.
std::vector<PackPoint> PackHull(const std::vector<PackPoint>& points);

// Packs the convex polygons (PackHull's) into as few bins like `bin` as
// libnest2d's no-fit-polygon placer and first-fit selection find, each
// polygon turned by quarter turns, `spacing` apart and half of it inside
// the bin; largest first, the pile growing from the bin's least corner.
// One thread, so the same input gives the same places every run.
std::vector<PackPlace> PackInBins(const std::vector<std::vector<PackPoint>>& hulls, PackBox bin,
                                  std::int64_t spacing);
