// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chamber_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "calc/compute_chamber.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double Radians(double degrees) { return degrees * kPi / 180.0; }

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
    const double edge = section.kind == SectionKind::kCone ? section.slantLength : section.length;
    double area = 0.0;
    for (const ChamberPiece* part : PiecesOf(pieces, s)) {
      area += part->area;
      EXPECT_NEAR(part->allowanceArea, 6.0 * edge, 1e-9 * edge) << part->name;
      withAllowances += 6.0 * edge;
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

// The box of a sector sweeping 2a up to 180 degrees, strip w on its left:
// 2 R sin a + w cos a wide, R - r cos a + w sin a high; without the strip
// w is 0. A rectangle grows by w in width.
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
    EXPECT_NEAR(piece.boxWithAllowance.width, 2.0 * R * std::sin(a) + w * std::cos(a), 1e-9);
    EXPECT_NEAR(piece.boxWithAllowance.height, R - r * std::cos(a) + w * std::sin(a), 1e-9);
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
  EXPECT_NEAR(pieces.areaWithAllowances, 187554.16, 0.005);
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

TEST(CutChamber, SectionsWithoutAPatternGiveNoPiece) {
  ChamberDesign design;
  design.power = 12.0;  // D2 and D3 NaN
  ComputeChamber(design);
  const ChamberPieces pieces = CutChamber(DevelopChamber(design));
  ASSERT_EQ(pieces.pieces.size(), 4u);
  EXPECT_EQ(pieces.pieces[1].name, "Belly");
  EXPECT_EQ(pieces.pieces[1].number, 2);
}
