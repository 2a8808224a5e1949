// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/sheet_packer.h"

#include <algorithm>
#include <cmath>

#include <libnest2d/libnest2d.hpp>

namespace ln = libnest2d;

std::vector<PackPoint> PackHull(const std::vector<PackPoint>& points) {
  // Andrew's monotone chain; its turns in long double, exact for the
  // products of differences of coordinates below 2^31 (2 km in units).
  std::vector<PackPoint> sorted = points;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (sorted.size() < 3) return sorted;
  const auto cross = [](const PackPoint& o, const PackPoint& a, const PackPoint& b) {
    return static_cast<long double>(a[0] - o[0]) * static_cast<long double>(b[1] - o[1]) -
           static_cast<long double>(a[1] - o[1]) * static_cast<long double>(b[0] - o[0]);
  };
  std::vector<PackPoint> hull(2 * sorted.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
    hull[k++] = sorted[i];
  }
  for (std::size_t i = sorted.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i - 1]) <= 0) --k;
    hull[k++] = sorted[i - 1];
  }
  hull.resize(k - 1);
  // Counter-clockwise with y up; libnest2d wants its contours clockwise.
  std::reverse(hull.begin(), hull.end());
  return hull;
}

std::vector<PackPlace> PackInBins(const std::vector<std::vector<PackPoint>>& hulls, PackBox bin,
                                  std::int64_t spacing) {
  std::vector<ln::Item> items;
  items.reserve(hulls.size());
  for (const std::vector<PackPoint>& hull : hulls) {
    ClipperLib::Polygon polygon;
    for (const PackPoint& p : hull) polygon.Contour.push_back({p[0], p[1]});
    if (!hull.empty()) polygon.Contour.push_back({hull[0][0], hull[0][1]});
    items.emplace_back(std::move(polygon));
  }
  ln::NestConfig<ln::NfpPlacer, ln::FirstFitSelection> config;
  const double quarter = 1.5707963267948966;  // pi/2 (C++17 here: no <numbers>)
  config.placer_config.rotations = {ln::Radians(0.0), ln::Radians(quarter),
                                    ln::Radians(2.0 * quarter), ln::Radians(3.0 * quarter)};
  // Each piece as near the bin's first edge as it goes, then as near its
  // second: rows across the sheet, the offcut one strip along its far end
  // (libnest2d's own measure piles the pieces up along the diagonal).
  // A place off the bin is scored far worse still, by how far off it is, so
  // that the search turns back towards the bin.
  const double width = static_cast<double>(bin.maxX - bin.minX);
  const double height = static_cast<double>(bin.maxY - bin.minY);
  config.placer_config.object_function = [bin, width, height](const ln::Item& item) {
    const ln::Box box = item.boundingBox();
    const double off = static_cast<double>(
        std::max<std::int64_t>(0, bin.minX - box.minCorner().X) +
        std::max<std::int64_t>(0, box.maxCorner().X - bin.maxX) +
        std::max<std::int64_t>(0, bin.minY - box.minCorner().Y) +
        std::max<std::int64_t>(0, box.maxCorner().Y - bin.maxY));
    const double y = static_cast<double>(box.maxCorner().Y - bin.minY) / height;
    const double x = static_cast<double>(box.maxCorner().X - bin.minX) / width;
    return y + 0.1 * x + (off > 0.0 ? 10.0 + off / std::min(width, height) : 0.0);
  };
  // The pile grows from one corner, so that the offcut stays in one piece.
  config.placer_config.alignment = ln::NfpPlacer::Config::Alignment::BOTTOM_LEFT;
  config.placer_config.starting_point = ln::NfpPlacer::Config::Alignment::BOTTOM_LEFT;
  // One thread: the same nest on every run and every machine.
  config.placer_config.parallel = false;
  ln::nest(items, ln::Box(ln::Point{bin.minX, bin.minY}, ln::Point{bin.maxX, bin.maxY}), spacing,
           config);
  std::vector<PackPlace> places;
  places.reserve(items.size());
  for (const ln::Item& item : items) {
    PackPlace place;
    place.bin = item.binId();
    const ln::Radians rotation = item.rotation();
    const double turns = static_cast<double>(rotation) / quarter;
    place.quarterTurns = static_cast<int>(std::lround(turns)) % 4;
    place.x = item.translation().X;
    place.y = item.translation().Y;
    places.push_back(place);
  }
  return places;
}
