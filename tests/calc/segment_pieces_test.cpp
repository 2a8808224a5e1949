// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/segment_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calc/compute_chamber.h"

namespace {

constexpr double kPi = std::numbers::pi;

ChamberDevelopment Development() {
  ChamberDesign design;
  ComputeChamber(design);
  return DevelopChamber(design, 1.0);
}

ChamberPieces Cut(const std::vector<SectionBend>& bends, PieceOptions options = {},
                  SeamPlace seam = SeamPlace::kInside) {
  const ChamberDevelopment development = Development();
  const ChamberBends bent = BendChamber(development, {bends, seam});
  EXPECT_EQ(bent.refusal, "");
  return CutBentChamber(development, bent, options);
}

std::vector<std::string> Names(const ChamberPieces& pieces) {
  std::vector<std::string> names;
  for (const ChamberPiece& piece : pieces.pieces) names.push_back(piece.name);
  return names;
}

TEST(SegmentPieces, BentSectionsBecomeTheirSegmentsInChamberOrder) {
  const ChamberPieces pieces = Cut({{"diffuser-cone-3", 60.0, 3, 0.0}, {"stinger", 30.0, 2, 0.0}});
  EXPECT_EQ(Names(pieces),
            (std::vector<std::string>{"Header", "Diffuser cone 1", "Diffuser cone 2",
                                      "Diffuser cone 3, segment 1 of 3",
                                      "Diffuser cone 3, segment 2 of 3",
                                      "Diffuser cone 3, segment 3 of 3", "Belly", "Baffle cone",
                                      "Stinger, segment 1 of 2", "Stinger, segment 2 of 2"}));
  for (std::size_t i = 0; i < pieces.pieces.size(); ++i) {
    EXPECT_EQ(pieces.pieces[i].number, static_cast<int>(i) + 1);
  }
  const ChamberPiece& middle = pieces.pieces[4];
  EXPECT_EQ(middle.id, "diffuser-cone-3-segment-2");
  EXPECT_EQ(middle.shape, PieceShape::kSegment);
  EXPECT_EQ(middle.start.neighbour, "segment 1");
  EXPECT_EQ(middle.end.neighbour, "segment 3");
  EXPECT_EQ(pieces.pieces[3].start.label, "D3");
  EXPECT_EQ(pieces.pieces[3].start.neighbour, "diffuser cone 2");
}

// On a pipe the joints' gap on the inside and overlap on the outside are the
// same sine, so the segments take exactly the sheet of the straight pipe.
TEST(SegmentPieces, PipeSegmentsTakeTheStraightPipesSheet) {
  const ChamberPieces straight = CutChamber(Development());
  const ChamberPieces bent = Cut({{"stinger", 90.0, 6, 0.0}});
  const double rectangle = straight.pieces.back().area;
  double sum = 0.0;
  for (const ChamberPiece& piece : bent.pieces) {
    if (piece.section == 6) sum += piece.area;
  }
  EXPECT_NEAR(sum, rectangle, 0.01 * 6 * 2 * 70.0);  // the chords' tolerance along every curve
  EXPECT_NEAR(bent.area - sum, straight.area - rectangle, 1e-6);
}

// A cone segment sweeping more than the largest sweep is cut into equal
// pieces whose curves meet end to end, each with its own allowance strip.
TEST(SegmentPieces, SplitPiecesMeetAndCarryTheAllowance) {
  PieceOptions options;
  options.maxSweep = 25.0;
  options.seamAllowance = 8.0;
  const ChamberPieces pieces = Cut({{"baffle-cone", 40.0, 3, 0.0}}, options);
  std::vector<const ChamberPiece*> second;
  for (const ChamberPiece& piece : pieces.pieces) {
    if (piece.name.starts_with("Baffle cone, segment 2 of 3")) second.push_back(&piece);
  }
  ASSERT_EQ(second.size(), 3u);  // 60.05 degrees in pieces of at most 25
  EXPECT_EQ(second[0]->name, "Baffle cone, segment 2 of 3, piece 1 of 3");
  EXPECT_EQ(second[2]->id, "baffle-cone-segment-2-piece-3");
  for (std::size_t i = 0; i + 1 < second.size(); ++i) {
    const SegmentOutline& a = *second[i]->segment;
    const SegmentOutline& b = *second[i + 1]->segment;
    EXPECT_NEAR(a.startCurve.back().x, b.startCurve.front().x, 1e-9);
    EXPECT_NEAR(a.startCurve.back().y, b.startCurve.front().y, 1e-9);
    EXPECT_NEAR(a.endCurve.back().x, b.endCurve.front().x, 1e-9);
    EXPECT_NEAR(a.endCurve.back().y, b.endCurve.front().y, 1e-9);
  }
  for (const ChamberPiece* piece : second) {
    const SegmentOutline& s = *piece->segment;
    const double edge = std::hypot(s.endCurve.back().x - s.startCurve.back().x,
                                   s.endCurve.back().y - s.startCurve.back().y);
    EXPECT_NEAR(piece->allowanceArea, 8.0 * edge, 1e-9);
    EXPECT_GT(piece->boxWithAllowance.width, piece->box.width);
  }
  double area = 0.0, withAllowances = 0.0;
  for (const ChamberPiece& piece : pieces.pieces) {
    area += piece.area;
    withAllowances += piece.area + piece.allowanceArea;
  }
  EXPECT_NEAR(pieces.area, area, 1e-6);
  EXPECT_NEAR(pieces.areaWithAllowances, withAllowances, 1e-6);
}

// The inside and outside lines lie where the generators are shortest and
// longest, and the ticks sit on the mitred ends only.
TEST(SegmentPieces, MarksOnTheGeneratorsOfTheBend) {
  for (const SeamPlace seam : {SeamPlace::kInside, SeamPlace::kOutside, SeamPlace::kTop}) {
    PieceOptions whole;
    whole.maxSweep = kMaxMaxSweep;  // every cone segment one piece
    const ChamberPieces pieces =
        Cut({{"diffuser-cone-1", 60.0, 3, 0.0}, {"belly", 45.0, 3, 30.0}}, whole, seam);
    for (const ChamberPiece& piece : pieces.pieces) {
      if (!piece.segment) continue;
      const SegmentOutline& s = *piece.segment;
      const auto length = [](const SegmentOutline::Stretch& line) {
        return std::hypot(line.second.x - line.first.x, line.second.y - line.first.y);
      };
      ASSERT_FALSE(s.insideLines.empty());
      ASSERT_FALSE(s.outsideLines.empty());
      for (const auto& line : s.insideLines) EXPECT_NEAR(length(line), s.shortestGenerator, 1e-9);
      for (const auto& line : s.outsideLines) EXPECT_NEAR(length(line), s.longestGenerator, 1e-9);
      // Ticks at both ends, square or mitred; on a seam at 0 or 180 degrees
      // those of the seam's generator on both edges.
      // (the top lies at 0 or 180 degrees only on a bend that is not rolled).
      if (seam != SeamPlace::kTop) {
        EXPECT_EQ(s.ticks.size(), 10u) << piece.name;
      } else {
        EXPECT_EQ(s.ticks.size(), piece.id.rfind("belly", 0) == 0 ? 8u : 10u) << piece.name;
      }
      ASSERT_EQ(s.tickDegrees.size(), s.ticks.size());
      for (const auto& tick : s.ticks) EXPECT_NEAR(length(tick), kClockingTick, 1e-9);
      for (const int degrees : s.tickDegrees) EXPECT_EQ(degrees % 90, 0);
      // Rolling lines every 15 degrees but the inside's, the outside's and
      // the seam's: each a generator, through the apex of a cone's flat or
      // upright on a pipe's, at a multiple of 15 degrees round from the
      // inside line.
      EXPECT_GE(s.rollingLines.size(), 21u) << piece.name;
      EXPECT_LE(s.rollingLines.size(), 22u) << piece.name;
      if (seam != SeamPlace::kTop) {
        EXPECT_EQ(s.rollingLines.size(), 22u) << piece.name;
      }
      const auto& inside = s.insideLines.front();
      for (const auto& line : s.rollingLines) {
        const double dx = line.second.x - line.first.x;
        const double dy = line.second.y - line.first.y;
        double steps = 0.0;
        if (s.cone) {
          // Collinear with the apex (the origin), at a whole number of
          // 15 degree steps of the flat angle (15 sin a) from the inside.
          EXPECT_NEAR(line.first.x * dy - line.first.y * dx, 0.0, 1e-6 * length(line) *
                                                                 std::hypot(line.first.x, line.first.y));
          const double sine = s.sweepDegrees * piece.parts / 360.0;
          const double apart = std::atan2(line.first.y, line.first.x) -
                               std::atan2(inside.first.y, inside.first.x);
          steps = apart * 180.0 / std::numbers::pi / (15.0 * sine);
        } else {
          EXPECT_NEAR(dx, 0.0, 1e-9);
          const double r = (piece.start.diameter + 1.0) / 2.0;
          steps = (line.first.x - inside.first.x) / r * 180.0 / std::numbers::pi / 15.0;
        }
        EXPECT_NEAR(steps, std::round(steps), 1e-6) << piece.name;
        EXPECT_NE(std::fmod(std::abs(std::round(steps)), 12.0), 0.0) << piece.name;
      }
    }
  }
}

// A weld gap takes each segment piece's second edge in, parallel to itself,
// by the gap, as it does a straight piece's: its ends lie the gap from the
// true edge's line and on their own cuts, the first edge stays, and what the
// gap takes is the area lost. Where a cut is an arc (the square ends), it
// comes out as long as the straight sector's arc as cut.
TEST(SegmentPieces, WeldGapTakesTheSecondEdgeInByTheGap) {
  const std::vector<SectionBend> bends = {{"header", 30.0, 2, 0.0},
                                          {"diffuser-cone-1", 90.0, 4, 0.0},
                                          {"baffle-cone", 40.0, 3, 0.0}};
  for (const double maxSweep : {180.0, 25.0}) {
    PieceOptions whole;
    whole.maxSweep = maxSweep;
    PieceOptions gapped = whole;
    gapped.weldGap = 1.0;
    const ChamberPieces plain = Cut(bends, whole);
    const ChamberPieces cut = Cut(bends, gapped);
    const ChamberPieces straight = CutChamber(Development(), gapped);
    ASSERT_EQ(plain.pieces.size(), cut.pieces.size());
    for (std::size_t i = 0; i < cut.pieces.size(); ++i) {
      const ChamberPiece& piece = cut.pieces[i];
      if (!piece.segment) continue;
      SCOPED_TRACE(piece.name);
      const SegmentOutline& s = *piece.segment;
      const SegmentOutline& t = *plain.pieces[i].segment;
      EXPECT_EQ(s.weldGap, 1.0);
      // The true second edge, and the inward normal to it.
      const FlatPoint a = t.startCurve.back(), b = t.endCurve.back();
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      FlatPoint n{(b.y - a.y) / length, -(b.x - a.x) / length};
      const FlatPoint c = t.startCurve.front();
      if ((c.x - a.x) * n.x + (c.y - a.y) * n.y < 0.0) n = {-n.x, -n.y};
      for (const FlatPoint p : {s.startCurve.back(), s.endCurve.back()}) {
        EXPECT_NEAR((p.x - a.x) * n.x + (p.y - a.y) * n.y, 1.0, 1e-9);
      }
      EXPECT_EQ(s.startCurve.front().x, t.startCurve.front().x);
      EXPECT_EQ(s.endCurve.front().y, t.endCurve.front().y);
      EXPECT_GT(piece.gapArea, 0.0);
      EXPECT_NEAR(piece.area + piece.gapArea, plain.pieces[i].area, 1e-6);
      EXPECT_EQ(s.startCurveLength, t.startCurveLength);
      EXPECT_LT(s.startCurveCutLength, s.startCurveLength);
      // Seams on the inside: its line on the second edge is cut away.
      EXPECT_EQ(s.insideLines.size() + (piece.part == piece.parts ? 1u : 0u), t.insideLines.size());
      // The square ends: the first segment's start, the last's end.
      const bool first = s.segment == 1;
      if (!first && s.segment != s.segments) continue;
      const double squareCut = first ? s.startCurveCutLength : s.endCurveCutLength;
      for (const ChamberPiece& other : straight.pieces) {
        if (other.section != piece.section || other.part != piece.part) continue;
        if (other.shape == PieceShape::kRectangle) {
          EXPECT_NEAR(squareCut, other.cutWidth, 1e-6);
          continue;
        }
        // The start is the outer arc where the cone narrows towards the outlet.
        const bool narrowing = other.start.diameter > other.end.diameter;
        EXPECT_NEAR(squareCut, (first == narrowing ? other.outer : other.inner).cutLength, 1e-6);
      }
    }
  }
}

}  // namespace
