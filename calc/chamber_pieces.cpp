// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chamber_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

PieceOptions Clamped(const PieceOptions& options) {
  PieceOptions clamped;
  if (std::isfinite(options.seamAllowance) && options.seamAllowance > 0.0) {
    clamped.seamAllowance = options.seamAllowance;
  }
  if (!std::isnan(options.maxSweep)) {
    clamped.maxSweep = std::clamp(options.maxSweep, kMinMaxSweep, kMaxMaxSweep);
  }
  return clamped;
}

std::string Lowercase(std::string_view name) {
  std::string text(name);
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

PieceArc Arc(double radius, double sweepRadians) {
  PieceArc arc;
  arc.radius = radius;
  arc.chord = 2.0 * radius * std::sin(sweepRadians / 2.0);
  // 1 - cos(a / 2) written as 2 sin^2(a / 4), which keeps its digits when
  // the sweep is small and the radius long: just where rise is wanted.
  const double quarter = std::sin(sweepRadians / 4.0);
  arc.rise = 2.0 * radius * quarter * quarter;
  return arc;
}

struct Extent {
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  bool empty = true;

  void Take(double x, double y) {
    if (empty) {
      minX = maxX = x;
      minY = maxY = y;
      empty = false;
      return;
    }
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  PieceBox Box() const { return {maxX - minX, maxY - minY}; }
};

// The box round an annular sector of radii r < R symmetric about the y
// axis, sweeping `sweep` radians; with a strip `allowance` wide along its
// left edge when allowance > 0. Points at angle a from the y axis, y up,
// lie at radius * (sin a, cos a).
PieceBox SectorBox(double R, double r, double sweep, double allowance) {
  const double half = sweep / 2.0;
  Extent extent;
  for (const double a : {-half, half}) {
    extent.Take(R * std::sin(a), R * std::cos(a));
    extent.Take(r * std::sin(a), r * std::cos(a));
  }
  // Where the outer arc crosses an axis it reaches furthest that way.
  constexpr double kQuarter = std::numbers::pi / 2.0;
  for (int quarter = -2; quarter <= 2; ++quarter) {
    const double a = quarter * kQuarter;
    if (std::fabs(a) <= half) extent.Take(R * std::sin(a), R * std::cos(a));
  }
  if (allowance > 0.0) {
    // The left edge runs along (-sin h, cos h); the strip lies beyond it,
    // along (-cos h, -sin h).
    const double nx = -std::cos(half) * allowance, ny = -std::sin(half) * allowance;
    for (const double radius : {r, R}) {
      extent.Take(-radius * std::sin(half) + nx, radius * std::cos(half) + ny);
    }
  }
  return extent.Box();
}

ChamberPiece Begin(const ChamberDevelopment& development, std::size_t index) {
  const SectionDevelopment& section = development.sections[index];
  const std::size_t count = development.sections.size();
  ChamberPiece piece;
  piece.section = index;
  piece.name = section.name;
  piece.id = section.id;
  piece.start = {section.startLabel, section.startDiameter,
                 index == 0 ? std::string("exhaust port")
                            : Lowercase(development.sections[index - 1].name)};
  piece.end = {section.endLabel, section.endDiameter,
               index + 1 == count ? std::string("outlet")
                                  : Lowercase(development.sections[index + 1].name)};
  return piece;
}

ChamberPiece Rectangle(ChamberPiece piece, const SectionDevelopment& section, double allowance) {
  piece.shape = PieceShape::kRectangle;
  piece.width = section.circumference;
  piece.height = section.length;
  piece.area = piece.width * piece.height;
  piece.allowanceArea = allowance * piece.height;
  piece.box = {piece.width, piece.height};
  piece.boxWithAllowance = {piece.width + allowance, piece.height};
  return piece;
}

ChamberPiece Sector(ChamberPiece piece, const SectionDevelopment& section, double allowance) {
  const double sweep = section.sweepDegrees / piece.parts;
  const double radians = sweep * kRadiansPerDegree;
  piece.shape = PieceShape::kSector;
  piece.sweepDegrees = sweep;
  piece.slantLength = section.slantLength;
  piece.outer = Arc(section.outerRadius, radians);
  piece.inner = Arc(section.innerRadius, radians);
  piece.longArcs = section.outerRadius > kTrammelReach;
  // (a / 2) (R^2 - r^2) with R^2 - r^2 as (R - r)(R + r), R - r being s.
  piece.area = radians / 2.0 * section.slantLength * (section.outerRadius + section.innerRadius);
  piece.allowanceArea = allowance * section.slantLength;
  piece.box = SectorBox(section.outerRadius, section.innerRadius, radians, 0.0);
  piece.boxWithAllowance =
      allowance > 0.0 ? SectorBox(section.outerRadius, section.innerRadius, radians, allowance)
                      : piece.box;
  return piece;
}

}  // namespace

const PieceEnd& ChamberPiece::SmallEnd() const {
  return shape == PieceShape::kSector && end.diameter < start.diameter ? end : start;
}

const PieceEnd& ChamberPiece::LargeEnd() const {
  return &SmallEnd() == &start ? end : start;
}

int PieceCount(double sweepDegrees, double maxSweep) {
  if (!(sweepDegrees > maxSweep) || !(maxSweep > 0.0) || !std::isfinite(sweepDegrees)) return 1;
  // ceil(sweep / max), then set right where the division rounded across a
  // whole number.
  int count = static_cast<int>(std::ceil(sweepDegrees / maxSweep));
  while (sweepDegrees / count > maxSweep) ++count;
  while (count > 1 && sweepDegrees / (count - 1) <= maxSweep) --count;
  return count;
}

ChamberPieces CutChamber(const ChamberDevelopment& development, const PieceOptions& options) {
  ChamberPieces result;
  result.options = Clamped(options);
  result.sheetThickness = development.sheetThickness;
  const double allowance = result.options.seamAllowance;
  for (std::size_t index = 0; index < development.sections.size(); ++index) {
    const SectionDevelopment& section = development.sections[index];
    if (!section.hasPattern) continue;
    if (section.kind == SectionKind::kPipe) {
      result.pieces.push_back(Rectangle(Begin(development, index), section, allowance));
      continue;
    }
    const int parts = PieceCount(section.sweepDegrees, result.options.maxSweep);
    for (int part = 1; part <= parts; ++part) {
      ChamberPiece piece = Begin(development, index);
      piece.part = part;
      piece.parts = parts;
      if (parts > 1) {
        piece.name += ", piece " + std::to_string(part) + " of " + std::to_string(parts);
        piece.id += "-piece-" + std::to_string(part);
      }
      result.pieces.push_back(Sector(std::move(piece), section, allowance));
    }
  }
  int number = 0;
  for (ChamberPiece& piece : result.pieces) {
    piece.number = ++number;
    result.area += piece.area;
    result.areaWithAllowances += piece.area + piece.allowanceArea;
  }
  return result;
}
