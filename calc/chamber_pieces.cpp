// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chamber_pieces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <numbers>

#include "calc/char_conv.h"
#include "calc/portable_math.h"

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
  if (std::isfinite(options.weldGap) && options.weldGap > 0.0 && clamped.seamAllowance == 0.0) {
    clamped.weldGap = std::min(options.weldGap, kMaxWeldGap);
  }
  return clamped;
}

// Whether a weld gap `gap` mm leaves a sector of radii r < R sweeping
// `sweep` radians a true edge: the moved edge must meet the inner circle
// before it reaches the other straight edge, gap < r sin(min(sweep, 90)).
bool GapFitsSector(double r, double sweep, double gap) {
  return gap < r * tubrix::Sin(std::min(sweep, std::numbers::pi / 2.0));
}

// A gap as the user gave it, shortest.
std::string FormatGap(double mm) {
  char digits[32];
  const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), mm).ptr;
  return std::string(digits, end);
}

std::string Lowercase(std::string_view name) {
  std::string text(name);
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// The angle in radians by which the left edge, moved `offset` mm outwards
// (negative: inwards) parallel to itself, meets the circle of `radius`
// beyond (before) the edge's own point on it.
double EdgeTurn(double radius, double offset) { return tubrix::Asin(offset / radius); }

PieceArc Arc(double radius, double sweepRadians, double cutRadians) {
  PieceArc arc;
  arc.radius = radius;
  arc.cutDegrees = cutRadians / kRadiansPerDegree;
  arc.cutLength = radius * cutRadians;
  arc.chord = 2.0 * radius * tubrix::Sin(sweepRadians / 2.0);
  // 1 - cos(a / 2) written as 2 sin^2(a / 4), which keeps its digits when
  // the sweep is small and the radius long: just where rise is wanted.
  const double quarter = tubrix::Sin(sweepRadians / 4.0);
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
// axis, sweeping `sweep` radians, its left edge moved `offset` mm outwards
// (a strip) or inwards (a gap), the moved edge ending on the two circles
// (on r, or square where the circle does not reach it). Points at angle a
// from the y axis, y up, lie at radius * (sin a, cos a).
PieceBox SectorBox(double R, double r, double sweep, double offset, bool squareInner) {
  const double half = sweep / 2.0;
  Extent extent;
  const auto take = [&extent](double radius, double a) {
    extent.Take(radius * tubrix::Sin(a), radius * tubrix::Cos(a));
  };
  take(R, half);
  take(r, half);
  const double outerEnd = -half - EdgeTurn(R, offset);
  take(R, outerEnd);
  if (squareInner) {
    // The left edge runs along (-sin h, cos h); the strip lies beyond it,
    // along (-cos h, -sin h).
    extent.Take(-r * tubrix::Sin(half) - tubrix::Cos(half) * offset,
                r * tubrix::Cos(half) - tubrix::Sin(half) * offset);
  } else {
    take(r, -half - EdgeTurn(r, offset));
  }
  // Where the outer arc crosses an axis it reaches furthest that way.
  constexpr double kQuarter = std::numbers::pi / 2.0;
  for (int quarter = -4; quarter <= 2; ++quarter) {
    const double a = quarter * kQuarter;
    if (a <= half && a >= outerEnd) take(R, a);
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

ChamberPiece Rectangle(ChamberPiece piece, const SectionDevelopment& section,
                       const PieceOptions& options) {
  const double allowance = options.seamAllowance;
  piece.shape = PieceShape::kRectangle;
  piece.width = section.circumference;
  piece.height = section.length;
  const double gap = options.weldGap < piece.width ? options.weldGap : 0.0;
  piece.cutWidth = piece.width - gap;
  piece.area = piece.cutWidth * piece.height;
  piece.gapArea = gap * piece.height;
  piece.allowanceArea = allowance * piece.height;
  piece.box = {piece.cutWidth, piece.height};
  piece.boxWithAllowance = {piece.cutWidth + allowance, piece.height};
  return piece;
}

ChamberPiece Sector(ChamberPiece piece, const SectionDevelopment& section,
                    const PieceOptions& options) {
  const double sweep = section.sweepDegrees / piece.parts;
  const double radians = sweep * kRadiansPerDegree;
  const double R = section.outerRadius, r = section.innerRadius;
  const double allowance = options.seamAllowance;
  const double gap = GapFitsSector(r, radians, options.weldGap) ? options.weldGap : 0.0;
  piece.shape = PieceShape::kSector;
  piece.sweepDegrees = sweep;
  piece.slantLength = section.slantLength;
  piece.squareInnerEnd = allowance >= r;
  // The gap's cut edge bounds the pattern; the allowance's strip lies
  // beyond the pattern's own edge.
  const double offset = allowance > 0.0 ? allowance : -gap;
  piece.outer = Arc(R, radians, radians + EdgeTurn(R, offset));
  piece.inner = Arc(r, radians, piece.squareInnerEnd ? radians : radians + EdgeTurn(r, offset));
  piece.longArcs = R > kTrammelReach;
  piece.gapArea = gap > 0.0 ? EdgeStripArea(R, r, gap) : 0.0;
  // (a / 2) (R^2 - r^2) with R^2 - r^2 as (R - r)(R + r), R - r being s.
  piece.area = radians / 2.0 * section.slantLength * (R + r) - piece.gapArea;
  piece.allowanceArea = allowance > 0.0 ? EdgeStripArea(R, r, allowance) : 0.0;
  piece.box = SectorBox(R, r, radians, -gap, false);
  piece.boxWithAllowance =
      allowance > 0.0 ? SectorBox(R, r, radians, allowance, piece.squareInnerEnd) : piece.box;
  return piece;
}

}  // namespace

const PieceEnd& ChamberPiece::SmallEnd() const {
  return shape == PieceShape::kSector && end.diameter < start.diameter ? end : start;
}

const PieceEnd& ChamberPiece::LargeEnd() const {
  return &SmallEnd() == &start ? end : start;
}

double EdgeStripArea(double R, double r, double width) {
  if (!(width > 0.0) || !(R > width)) return 0.0;
  const auto within = [width](double rho) {
    return width / 2.0 * std::sqrt(rho * rho - width * width) +
           rho * rho / 2.0 * tubrix::Asin(width / rho);
  };
  return within(R) - (width >= r ? r * width : within(r));
}

std::string PieceOptionsProblem(const ChamberDevelopment& development,
                                const PieceOptions& options) {
  if (!(options.weldGap > 0.0)) return {};
  const PieceOptions clamped = Clamped(options);
  for (const SectionDevelopment& section : development.sections) {
    if (!section.hasPattern) continue;
    if (section.kind == SectionKind::kPipe) {
      if (!(options.weldGap < section.circumference)) {
        return "a weld gap of " + FormatGap(options.weldGap) + " mm is as wide as the " +
               Lowercase(section.name) + " is round";
      }
      continue;
    }
    const int parts = PieceCount(section.sweepDegrees, clamped.maxSweep);
    const double radians = section.sweepDegrees / parts * kRadiansPerDegree;
    if (!GapFitsSector(section.innerRadius, radians, options.weldGap)) {
      return "a weld gap of " + FormatGap(options.weldGap) + " mm leaves no edge on the " +
             Lowercase(section.name) + " (its pieces sweep too little at its small end)";
    }
  }
  return {};
}

namespace {

// Degrees round the section where the piece's left edge lies, and how far
// it spans: see ClockMark.
double ClockAtLeft(const ChamberPiece& piece) {
  return 180.0 + 360.0 * (piece.part - 1) / piece.parts;
}
double ClockSpan(const ChamberPiece& piece) { return 360.0 / piece.parts; }

// Where `degrees` round the section lies across the piece, or a negative
// number when it is off the piece (edges within `margin` of a degree of
// the span count as on it when `edges`).
double FractionOf(const ChamberPiece& piece, double degrees, bool edges) {
  constexpr double kMargin = 1e-9;
  const double span = ClockSpan(piece);
  double along = std::fmod(degrees - ClockAtLeft(piece), 360.0);
  if (along < 0.0) along += 360.0;
  // A mark just left of the left edge is the right edge of the last piece.
  if (span >= 360.0 - kMargin && along > 360.0 - kMargin) along -= 360.0;
  if (edges ? (along >= -kMargin && along <= span + kMargin)
            : (along > kMargin && along < span - kMargin)) {
    return std::clamp(along / span, 0.0, 1.0);
  }
  return -1.0;
}

}  // namespace

std::vector<ClockMark> ClockMarks(const ChamberPiece& piece) {
  std::vector<ClockMark> marks;
  for (const int degrees : {0, 90, 180, 270}) {
    const double fraction = FractionOf(piece, degrees, true);
    if (fraction >= 0.0) marks.push_back({fraction, degrees});
    // A one-piece pattern has the seam's 180 on both edges.
    if (piece.parts == 1 && degrees == 180) marks.push_back({1.0, 180});
  }
  std::sort(marks.begin(), marks.end(),
            [](const ClockMark& a, const ClockMark& b) { return a.fraction < b.fraction; });
  return marks;
}

std::vector<double> RollingLines(const ChamberPiece& piece) {
  std::vector<double> lines;
  for (int degrees = 0; degrees < 360; degrees += kRollingLineDegrees) {
    const double fraction = FractionOf(piece, degrees, false);
    if (fraction >= 0.0) lines.push_back(fraction);
  }
  if (static_cast<int>(lines.size()) < kMinRollingLines) {
    lines.clear();
    for (int k = 1; k <= kMinRollingLines; ++k) {
      lines.push_back(static_cast<double>(k) / (kMinRollingLines + 1));
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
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
  for (std::size_t index = 0; index < development.sections.size(); ++index) {
    const SectionDevelopment& section = development.sections[index];
    if (!section.hasPattern) continue;
    if (section.kind == SectionKind::kPipe) {
      result.pieces.push_back(Rectangle(Begin(development, index), section, result.options));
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
      result.pieces.push_back(Sector(std::move(piece), section, result.options));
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
