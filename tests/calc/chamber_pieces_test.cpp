// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chamber_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/compute_chamber.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double Radians(double degrees) { return degrees * kPi / 180.0; }

// The area of the strip w wide along a radial edge of an annular sector of
// radii r < R, between the two circles, by Simpson's rule over the strip's
// width: the integral of sqrt(R^2 - y^2) - sqrt(r^2 - y^2) for y from 0 to w.
double StripBySimpson(double R, double r, double w) {
  constexpr int kSteps = 2000;
  const auto across = [R, r](double y) { return std::sqrt(R * R - y * y) - std::sqrt(r * r - y * y); };
  double sum = across(0.0) + across(w);
  for (int k = 1; k < kSteps; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * across(w * k / kSteps);
  return sum * w / kSteps / 3.0;
}

// The designs every rule is checked on.
struct Design {
  const char* name;
  void (*change)(ChamberDesign&);
  std::vector<std::string> pieces;  // the names of the pieces, header to stinger
  double area;                      // mm^2, every pattern, 0.8 mm sheet
};

void PrintTo(const Design& design, std::ostream* out) { *out << design.name; }

ChamberDesign Computed(const Design& design) {
  ChamberDesign chamber;
  if (design.change) design.change(chamber);
  ComputeChamber(chamber);
  return chamber;
}

const std::vector<std::string> kSevenWhole = {"Header",          "Diffuser cone 1", "Diffuser cone 2",
                                              "Diffuser cone 3", "Belly",           "Baffle cone",
                                              "Stinger"};

const Design kDesigns[] = {
    {"Default", nullptr, kSevenWhole, 179506.69},
    {"Power60",
     [](ChamberDesign& d) { d.power = 60.0; },
     {"Header", "Diffuser cone 1", "Diffuser cone 2, piece 1 of 2", "Diffuser cone 2, piece 2 of 2",
      "Diffuser cone 3, piece 1 of 2", "Diffuser cone 3, piece 2 of 2", "Belly",
      "Baffle cone, piece 1 of 2", "Baffle cone, piece 2 of 2", "Stinger"},
     5701035.51},
    {"HornCoefficient20", [](ChamberDesign& d) { d.hornCoefficient = 20.0; }, kSevenWhole,
     158309.87},
    {"Engine50cc",
     [](ChamberDesign& d) {
       d.displacement = 49.9, d.exhaustDuration = 185.0, d.portHeight = 16.0, d.portWidth = 28.0;
       d.exhaustInCylinder = 40.0, d.power = 10.0, d.rpm = 12000.0;
     },
     kSevenWhole, 88174.78},
    {"Engine500cc",
     [](ChamberDesign& d) {
       d.displacement = 499.0, d.exhaustDuration = 190.0, d.portHeight = 38.0, d.portWidth = 62.0;
       d.exhaustInCylinder = 60.0, d.power = 85.0, d.rpm = 7500.0;
     },
     kSevenWhole, 417415.77},
};

constexpr double kThickness = 0.8;

class EveryDesign : public testing::TestWithParam<Design> {
 protected:
  void SetUp() override {
    development_ = DevelopChamber(Computed(GetParam()), kThickness);
    ASSERT_TRUE(development_.MissingPatterns().empty());
  }
  ChamberDevelopment development_;
};

// The pieces of one section.
std::vector<const ChamberPiece*> PiecesOf(const ChamberPieces& pieces, std::size_t section) {
  std::vector<const ChamberPiece*> found;
  for (const ChamberPiece& piece : pieces.pieces) {
    if (piece.section == section) found.push_back(&piece);
  }
  return found;
}

}  // namespace

TEST_P(EveryDesign, PiecesAreNamedAndNumberedInChamberOrder) {
  const ChamberPieces pieces = CutChamber(development_);
  std::vector<std::string> names;
  for (const ChamberPiece& piece : pieces.pieces) names.push_back(piece.name);
  EXPECT_EQ(names, GetParam().pieces);
  for (std::size_t i = 0; i < pieces.pieces.size(); ++i) {
    EXPECT_EQ(pieces.pieces[i].number, static_cast<int>(i + 1));
  }
}

// The fewest equal pieces: each within the limit, one fewer would not be,
// and together they sweep the whole cone.
TEST_P(EveryDesign, SplitPiecesSweepTheWholeCone) {
  for (const double maxSweep : {180.0, 90.0, 20.0, 7.5}) {
    const ChamberPieces pieces = CutChamber(development_, {0.0, maxSweep});
    for (std::size_t s = 0; s < development_.sections.size(); ++s) {
      const SectionDevelopment& section = development_.sections[s];
      const std::vector<const ChamberPiece*> parts = PiecesOf(pieces, s);
      ASSERT_FALSE(parts.empty()) << section.name;
      if (section.kind == SectionKind::kPipe) {
        EXPECT_EQ(parts.size(), 1u) << section.name;
        continue;
      }
      const double n = static_cast<double>(parts.size());
      double sweep = 0.0;
      for (const ChamberPiece* part : parts) {
        EXPECT_LE(part->sweepDegrees, maxSweep) << part->name;
        EXPECT_EQ(part->sweepDegrees, parts[0]->sweepDegrees) << part->name;
        EXPECT_EQ(part->parts, static_cast<int>(parts.size()));
        sweep += part->sweepDegrees;
      }
      EXPECT_NEAR(sweep, section.sweepDegrees, 1e-9) << section.name;
      if (n > 1) {
        EXPECT_GT(section.sweepDegrees / (n - 1.0), maxSweep) << section.name;
      }
    }
  }
}

// Lateral area of each frustum, pi (D + d) / 2 times its slant, or of each
// pipe, its circumference times its length, on the mid-surface: the pieces
// of a section share it out between them.
TEST_P(EveryDesign, AreaIsTheSurfaceOfEachFrustum) {
  const ChamberPieces pieces = CutChamber(development_, {6.0, 180.0});
  double total = 0.0, withAllowances = 0.0;
  for (std::size_t s = 0; s < development_.sections.size(); ++s) {
    const SectionDevelopment& section = development_.sections[s];
    const double surface = section.kind == SectionKind::kCone
                               ? kPi * (section.largeDiameter + section.smallDiameter) / 2.0 *
                                     section.slantLength
                               : kPi * section.largeDiameter * section.length;
    // The strip along a cone's edge ends on the arcs' circles.
    const double strip = section.kind == SectionKind::kCone
                             ? StripBySimpson(section.outerRadius, section.innerRadius, 6.0)
                             : 6.0 * section.length;
    double area = 0.0;
    for (const ChamberPiece* part : PiecesOf(pieces, s)) {
      area += part->area;
      EXPECT_NEAR(part->allowanceArea, strip, 1e-9 * strip) << part->name;
      withAllowances += strip;
    }
    EXPECT_NEAR(area, surface, surface * 1e-12) << section.name;
    total += surface;
    withAllowances += surface;
  }
  EXPECT_NEAR(pieces.area, total, total * 1e-12);
  EXPECT_NEAR(pieces.areaWithAllowances, withAllowances, withAllowances * 1e-12);
  EXPECT_NEAR(pieces.area, GetParam().area, 0.005);
}

// Chord and rise against the right triangle of the half chord: rise is
// R - sqrt(R^2 - (c / 2)^2), the chord 2 R sin(half the sweep).
TEST_P(EveryDesign, ChordAndRiseOfEveryArc) {
  const ChamberPieces pieces = CutChamber(development_);
  for (const ChamberPiece& piece : pieces.pieces) {
    if (piece.shape != PieceShape::kSector) continue;
    EXPECT_EQ(piece.longArcs, piece.outer.radius > 1000.0) << piece.name;
    for (const PieceArc& arc : {piece.outer, piece.inner}) {
      const double half = arc.chord / 2.0;
      EXPECT_NEAR(arc.chord, 2.0 * arc.radius * std::sin(Radians(piece.sweepDegrees) / 2.0),
                  1e-9 * arc.radius)
          << piece.name;
      EXPECT_NEAR(arc.rise, arc.radius - std::sqrt(arc.radius * arc.radius - half * half),
                  1e-6)
          << piece.name;
    }
  }
}

// The box of a sector sweeping 2a up to 180 degrees: 2 R sin a wide, R -
// r cos a high. A strip w wide along its left edge, its ends on the circles,
// has its far corners at sqrt(rho^2 - w^2) along the edge and w out from it
// (a point of the outer circle beyond 90 degrees reaching out to -R); a
// rectangle grows by w in width.
TEST_P(EveryDesign, BoxesWithAndWithoutAllowance) {
  const double w = 8.0;
  const ChamberPieces pieces = CutChamber(development_, {w, 180.0});
  for (const ChamberPiece& piece : pieces.pieces) {
    if (piece.shape == PieceShape::kRectangle) {
      EXPECT_EQ(piece.box.width, piece.width);
      EXPECT_EQ(piece.box.height, piece.height);
      EXPECT_EQ(piece.boxWithAllowance.width, piece.width + w);
      EXPECT_EQ(piece.boxWithAllowance.height, piece.height);
      continue;
    }
    const double a = Radians(piece.sweepDegrees) / 2.0;
    const double R = piece.outer.radius, r = piece.inner.radius;
    EXPECT_NEAR(piece.box.width, 2.0 * R * std::sin(a), 1e-9) << piece.name;
    EXPECT_NEAR(piece.box.height, R - r * std::cos(a), 1e-9) << piece.name;
    // Far corners: u (-sin a, cos a) + w (-cos a, -sin a), u = sqrt(rho^2 - w^2).
    const auto corner = [a, w](double rho) {
      const double u = std::sqrt(rho * rho - w * w);
      return std::pair{-u * std::sin(a) - w * std::cos(a), u * std::cos(a) - w * std::sin(a)};
    };
    const auto [outerX, outerY] = corner(R);
    const auto [innerX, innerY] = corner(r);
    // The outer circle passes straight left where the far corner lies
    // below the apex.
    const double left = outerY < 0.0 ? -R : outerX;
    EXPECT_NEAR(piece.boxWithAllowance.width, R * std::sin(a) - std::min(left, innerX), 1e-9)
        << piece.name;
    EXPECT_NEAR(piece.boxWithAllowance.height,
                R - std::min({r * std::cos(a), innerY, outerY}), 1e-9)
        << piece.name;
  }
}

// A weld gap g moves the left edge in by g: each arc as cut ends where its
// circle is g from the true edge (rho sin(sweep - cut) = g), the area loses
// the strip between the circles, and a pipe is g narrower. The marks lie
// on the true pattern, on the same grid as without the gap.
TEST_P(EveryDesign, WeldGapTakesTheLeftEdgeIn) {
  const double g = 1.0;
  PieceOptions options;
  options.weldGap = g;
  ASSERT_EQ(PieceOptionsProblem(development_, options), "");
  const ChamberPieces whole = CutChamber(development_);
  const ChamberPieces pieces = CutChamber(development_, options);
  ASSERT_EQ(pieces.pieces.size(), whole.pieces.size());
  EXPECT_EQ(pieces.options.weldGap, g);
  for (std::size_t i = 0; i < pieces.pieces.size(); ++i) {
    const ChamberPiece& piece = pieces.pieces[i];
    const ChamberPiece& full = whole.pieces[i];
    if (piece.shape == PieceShape::kRectangle) {
      EXPECT_EQ(piece.cutWidth, piece.width - g);
      EXPECT_NEAR(piece.area, full.area - g * piece.height, 1e-9 * full.area);
      EXPECT_EQ(piece.box.width, piece.width - g);
      continue;
    }
    for (const PieceArc& arc : {piece.outer, piece.inner}) {
      EXPECT_NEAR(arc.radius * std::sin(Radians(piece.sweepDegrees - arc.cutDegrees)), g, 1e-9)
          << piece.name;
      EXPECT_NEAR(arc.cutLength, arc.radius * Radians(arc.cutDegrees), 1e-9) << piece.name;
    }
    EXPECT_NEAR(piece.area,
                full.area - StripBySimpson(piece.outer.radius, piece.inner.radius, g),
                1e-9 * full.area)
        << piece.name;
    EXPECT_EQ(RollingLines(piece), RollingLines(full));
  }
}

// Rolling lines every 15 degrees round the section, strictly inside the
// piece, or four evenly spaced where that gives fewer; clocking marks at
// 0, 90, 180 and 270 degrees, every one of them on some piece of each
// section. A piece k of n spans 180 + (k - 1 + f) 360 / n degrees.
TEST_P(EveryDesign, RollingLinesAndClockMarksFollowTheCircumference) {
  for (const double maxSweep : {180.0, 10.0}) {
    const ChamberPieces pieces = CutChamber(development_, {0.0, maxSweep});
    std::vector<std::vector<int>> clocks(development_.sections.size());
    for (const ChamberPiece& piece : pieces.pieces) {
      const double span = 360.0 / piece.parts;
      const auto round = [&piece, span](double f) {
        return std::fmod(180.0 + (piece.part - 1 + f) * span, 360.0);
      };
      const std::vector<double> lines = RollingLines(piece);
      const double left = 180.0 + (piece.part - 1) * span;
      int onGrid = 0;
      for (double c = 15.0 * std::floor(left / 15.0); c < left + span; c += 15.0) {
        onGrid += c > left + 1e-6 && c < left + span - 1e-6 ? 1 : 0;
      }
      if (onGrid >= 4) {
        ASSERT_EQ(static_cast<int>(lines.size()), onGrid) << piece.name;
        for (const double f : lines) {
          EXPECT_NEAR(std::remainder(round(f), 15.0), 0.0, 1e-9) << piece.name;
        }
      } else {
        EXPECT_EQ(lines, (std::vector<double>{0.2, 0.4, 0.6, 0.8})) << piece.name;
      }
      for (const ClockMark& mark : ClockMarks(piece)) {
        EXPECT_NEAR(std::remainder(round(mark.fraction) - mark.degrees, 360.0), 0.0, 1e-9)
            << piece.name;
        clocks[piece.section].push_back(mark.degrees);
      }
      if (piece.parts == 1) {
        EXPECT_EQ(ClockMarks(piece).size(), 5u) << piece.name;
      }
    }
    for (std::size_t s = 0; s < clocks.size(); ++s) {
      for (const int degrees : {0, 90, 180, 270}) {
        EXPECT_NE(std::count(clocks[s].begin(), clocks[s].end(), degrees), 0)
            << development_.sections[s].name << " " << degrees << " at " << maxSweep;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, EveryDesign, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<Design>& p) {
                           return std::string(p.param.name);
                         });

TEST(CutChamber, DefaultDesignFigures) {
  const ChamberPieces pieces = CutChamber(DevelopChamber(Computed(kDesigns[0])), {10.0, 180.0});
  ASSERT_EQ(pieces.pieces.size(), 7u);
  const ChamberPiece& header = pieces.pieces[0];
  EXPECT_EQ(header.shape, PieceShape::kRectangle);
  EXPECT_NEAR(header.width, 117.53, 0.005);
  EXPECT_NEAR(header.height, 38.53, 0.005);
  EXPECT_NEAR(header.area, 4528.79, 0.005);
  EXPECT_NEAR(header.allowanceArea, 385.34, 0.005);
  const ChamberPiece& cone1 = pieces.pieces[1];
  EXPECT_NEAR(cone1.outer.radius, 982.10, 0.005);
  EXPECT_NEAR(cone1.outer.chord, 157.29, 0.005);
  EXPECT_NEAR(cone1.outer.rise, 3.15, 0.005);
  EXPECT_NEAR(cone1.inner.chord, 117.40, 0.005);
  EXPECT_NEAR(cone1.inner.rise, 2.35, 0.005);
  EXPECT_FALSE(cone1.longArcs);
  const ChamberPiece& baffle = pieces.pieces[5];
  EXPECT_NEAR(baffle.area, 40032.09, 0.005);
  EXPECT_NEAR(baffle.box.width, 283.73, 0.005);
  EXPECT_NEAR(baffle.box.height, 228.84, 0.005);
  EXPECT_NEAR(pieces.area, 176805.18, 0.005);
  EXPECT_NEAR(pieces.areaWithAllowances, 187556.56, 0.005);
}

TEST(CutChamber, EachEndNamesItsNeighbour) {
  const ChamberPieces pieces =
      CutChamber(DevelopChamber(Computed(kDesigns[1])), {0.0, 180.0});  // --power 60
  const auto ends = [&](std::size_t i) {
    const ChamberPiece& p = pieces.pieces[i];
    return std::string(p.SmallEnd().label) + " " + p.SmallEnd().neighbour + " | " +
           std::string(p.LargeEnd().label) + " " + p.LargeEnd().neighbour;
  };
  EXPECT_EQ(ends(0), "D0 exhaust port | D0 diffuser cone 1");
  EXPECT_EQ(ends(2), "D2 diffuser cone 1 | D3 diffuser cone 3");
  EXPECT_EQ(ends(3), "D2 diffuser cone 1 | D3 diffuser cone 3");
  // The baffle cone narrows towards the outlet: its small end joins the
  // stinger.
  EXPECT_EQ(ends(7), "D6 stinger | D5 belly");
  EXPECT_EQ(ends(9), "D6 baffle cone | D6 outlet");
  EXPECT_EQ(pieces.pieces[3].id, "diffuser-cone-2-piece-2");
  EXPECT_EQ(pieces.pieces[3].part, 2);
}

TEST(CutChamber, HornCoefficient20HasAStraightenedConeAndLongArcs) {
  const ChamberDevelopment development = DevelopChamber(Computed(kDesigns[2]));
  const ChamberPieces pieces = CutChamber(development);
  const ChamberPiece& cone1 = pieces.pieces[1];
  EXPECT_EQ(cone1.shape, PieceShape::kRectangle);
  EXPECT_NEAR(cone1.width, kPi * (development.sections[1].startDiameter +
                                  development.sections[1].endDiameter) / 2.0,
              1e-12);
  // Cone 2 tapers 0.21 mm over 166 mm: a true cone of a 29 m radius, laid
  // out by chord and rise.
  const ChamberPiece& cone2 = pieces.pieces[2];
  EXPECT_EQ(cone2.shape, PieceShape::kSector);
  EXPECT_TRUE(cone2.longArcs);
  EXPECT_NEAR(cone2.outer.radius, 29087.54, 0.005);
  EXPECT_NEAR(cone2.outer.chord, 118.20, 0.005);
  EXPECT_NEAR(cone2.outer.rise, 0.06, 0.005);
}

struct CountCase {
  const char* name;
  double sweep, maxSweep;
  int count;
};

class PieceCountOf : public testing::TestWithParam<CountCase> {};

TEST_P(PieceCountOf, FewestWithinTheLimit) {
  EXPECT_EQ(PieceCount(GetParam().sweep, GetParam().maxSweep), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, PieceCountOf,
    testing::Values(CountCase{"Under", 60.05, 180.0, 1}, CountCase{"AtTheLimit", 180.0, 180.0, 1},
                    CountCase{"JustOver", 180.00000000001, 180.0, 2},
                    CountCase{"Power60Cone3", 354.895, 180.0, 2},
                    CountCase{"ExactThirds", 90.0, 30.0, 3}, CountCase{"Thirds", 60.05, 20.0, 4},
                    CountCase{"Tenths", 0.7, 0.07, 10},
                    // 2.1 / 0.3 rounds to just over 7, yet seven pieces of
                    // 2.1 / 7 are within 0.3; ten of 1.1 / 10 are not
                    // within 0.11, though 1.1 / 0.11 rounds to 10.
                    CountCase{"QuotientRoundedUp", 2.1, 0.3, 7},
                    CountCase{"QuotientRoundedDown", 1.1, 0.11, 11}, CountCase{"NaNSweep", kNaN, 180.0, 1},
                    CountCase{"InfiniteSweep", kInf, 180.0, 1},
                    CountCase{"ZeroLimit", 60.0, 0.0, 1}),
    [](const testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

TEST(CutChamber, OptionsOutOfRangeAreClamped) {
  const ChamberDevelopment development = DevelopChamber(Computed(kDesigns[0]));
  for (const PieceOptions bad : {PieceOptions{-1.0, kNaN}, PieceOptions{kInf, 180.0},
                                 PieceOptions{kNaN, 180.0}}) {
    const ChamberPieces pieces = CutChamber(development, bad);
    EXPECT_EQ(pieces.options.seamAllowance, 0.0);
    EXPECT_EQ(pieces.options.maxSweep, 180.0);
    EXPECT_EQ(pieces.area, pieces.areaWithAllowances);
  }
  // A limit below 1 degree would cut a cone into thousands of slivers.
  const ChamberPieces tiny = CutChamber(development, {0.0, 1e-9});
  EXPECT_EQ(tiny.options.maxSweep, 1.0);
  EXPECT_EQ(tiny.pieces.size(), 3u + 10u + 25u + 48u + 61u);
}

TEST(CutChamber, WeldGapsThatCannotBeCutAreNamed) {
  const ChamberDevelopment development = DevelopChamber(Computed(kDesigns[0]));
  PieceOptions both;
  both.seamAllowance = 6.0;
  both.weldGap = 1.0;
  // The pair is the options' rules' to refuse (tests/options); the pieces
  // themselves can be cut.
  EXPECT_EQ(PieceOptionsProblem(development, both), "");
  // Cut anyway, the allowance is kept and the gap dropped.
  EXPECT_EQ(CutChamber(development, both).options.weldGap, 0.0);
  // Slivers of a degree leave a gap of 2 mm no edge at the small end.
  PieceOptions slivers;
  slivers.maxSweep = 1.0;
  slivers.weldGap = 2.0;
  EXPECT_EQ(PieceOptionsProblem(development, slivers),
            "a weld gap of 2 mm leaves no edge on the baffle cone (its pieces sweep too "
            "little at its small end)");
  for (const ChamberPiece& piece : CutChamber(development, slivers).pieces) {
    if (piece.shape == PieceShape::kSector) {
      EXPECT_LE(piece.inner.cutDegrees, piece.sweepDegrees) << piece.name;
      EXPECT_GT(piece.inner.cutDegrees, 0.0) << piece.name;
    }
  }
  EXPECT_EQ(PieceOptionsProblem(development, PieceOptions{}), "");
}

TEST(CutChamber, SectionsWithoutAPatternGiveNoPiece) {
  ChamberDesign design;
  design.power = 12.0;  // D2 and D3 NaN
  ComputeChamber(design);
  const ChamberPieces pieces = CutChamber(DevelopChamber(design));
  ASSERT_EQ(pieces.pieces.size(), 4u);
  EXPECT_EQ(pieces.pieces[1].name, "Belly");
  EXPECT_EQ(pieces.pieces[1].number, 2);
}
