// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bent_chamber.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calc/compute_chamber.h"

// Every figure here is checked against geometry written out in the test
// itself: 3x3 rotation matrices for the centreline, the cone's own surface
// and the joint planes as normal vectors for the cut curves.

namespace {

constexpr double kPi = std::numbers::pi;
double Radians(double degrees) { return degrees * kPi / 180.0; }

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

Vec Of(Vector3 v) { return {v.x, v.y, v.z}; }
Vec Add(Vec a, Vec b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Scale(Vec a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
double Dot(Vec a, Vec b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(Vec a, Vec b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec Unit(Vec a) { return Scale(a, 1.0 / std::sqrt(Dot(a, a))); }

// The rotation by `degrees` about the unit axis u (Rodrigues' formula as a matrix).
Matrix Rotation(Vec u, double degrees) {
  const double c = std::cos(Radians(degrees));
  const double s = std::sin(Radians(degrees));
  const double t = 1.0 - c;
  return {{{t * u[0] * u[0] + c, t * u[0] * u[1] - s * u[2], t * u[0] * u[2] + s * u[1]},
           {t * u[0] * u[1] + s * u[2], t * u[1] * u[1] + c, t * u[1] * u[2] - s * u[0]},
           {t * u[0] * u[2] - s * u[1], t * u[1] * u[2] + s * u[0], t * u[2] * u[2] + c}}};
}
Vec Apply(const Matrix& m, Vec v) { return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)}; }

ChamberDevelopment Development(double sheet = 1.0) {
  ChamberDesign design;
  ComputeChamber(design);
  return DevelopChamber(design, sheet);
}

ChamberBends Bent(const std::vector<SectionBend>& bends, SeamPlace seam = SeamPlace::kInside,
                  double sheet = 1.0, BendMethod method = BendMethod::kCutAndTurn) {
  return BendChamber(Development(sheet), {bends, seam, method});
}

// The plane section of a cone, from the cone's half-angle alpha, the
// distance z0 along the axis from the apex to where the plane crosses it
// and the plane's angle phi to the axis (textbook conics): the plane meets
// the two generators in the plane of the axis at z0 sin(alpha) /
// sin(phi -+ alpha) from the axis, the semi-major axis is half their sum,
// the step half-turned pieces leave between their axes their difference,
// and the eccentricity is cos(phi) / cos(alpha).
struct ConeSection {
  double major;  // semi-axes, mm
  double minor;
  double step;   // mm
};
ConeSection SectionOfCone(double alpha, double z0, double phi) {
  const double near = z0 * std::sin(alpha) / std::sin(phi - alpha);
  const double far = z0 * std::sin(alpha) / std::sin(phi + alpha);
  const double major = (near + far) / 2.0;
  const double e = std::cos(phi) / std::cos(alpha);
  return {major, major * std::sqrt(1.0 - e * e), near - far};
}

// The section's joint at s cut by a plane leaning h from square, in the
// terms of SectionOfCone (the mid-surface cone of slope k, radius r0 there).
ConeSection JointSection(double r0, double k, double h) {
  const double alpha = std::atan(std::abs(k));
  return SectionOfCone(alpha, r0 / std::abs(k), kPi / 2.0 - h);
}

struct Centreline {
  Vec end;
  Vec direction;
};

// The centreline walked with rotation matrices: straight along the
// direction, and at each joint the direction and the inside turned about
// their common normal; each bend's inside first rolled about the direction.
// Cut and turned, each joint of a cone also moves the axis along the joint
// plane, away from the bisected insides, by the step of SectionOfCone.
Centreline Walk(const ChamberDevelopment& development, const std::vector<SectionBend>& bends,
                BendMethod method = BendMethod::kCutAndTurn, double sheet = 1.0) {
  Vec point{0, 0, 0};
  Vec direction{1, 0, 0};
  Vec inside{0, 0, -1};
  for (const SectionDevelopment& section : development.sections) {
    const SectionBend* bend = nullptr;
    for (const SectionBend& b : bends) {
      if (b.section == section.id) bend = &b;
    }
    if (bend == nullptr) {
      point = Add(point, Scale(direction, section.length));
      continue;
    }
    inside = Apply(Rotation(direction, bend->roll), inside);
    const double joint = bend->angle / (bend->segments - 1);
    const double r1 = (section.startDiameter + sheet) / 2.0;
    const double r2 = (section.endDiameter + sheet) / 2.0;
    const bool cone = section.kind == SectionKind::kCone && r1 != r2;
    for (int j = 0; j < bend->segments; ++j) {
      point = Add(point, Scale(direction, section.length / bend->segments));
      if (j + 1 == bend->segments) break;
      const Matrix turn = Rotation(Cross(direction, inside), joint);
      const Vec before = inside;
      direction = Apply(turn, direction);
      inside = Apply(turn, inside);
      if (cone && method == BendMethod::kCutAndTurn) {
        const double r0 = r1 + (r2 - r1) * (j + 1) / bend->segments;
        const double k = (r2 - r1) / section.length;
        const double step = JointSection(r0, k, Radians(joint / 2.0)).step;
        point = Add(point, Scale(Unit(Add(before, inside)), k > 0.0 ? -step : step));
      }
    }
  }
  return {point, direction};
}

const std::vector<std::vector<SectionBend>> kBendTables = {
    {{"header", 30.0, 2, 0.0}},
    {{"diffuser-cone-1", 90.0, 4, 90.0}},
    {{"header", 40.0, 3, 30.0}, {"diffuser-cone-1", 45.0, 3, 90.0}},
    {{"diffuser-cone-2", 30.0, 2, -45.0}, {"belly", 60.0, 4, 180.0}},
    {{"diffuser-cone-3", 60.0, 5, 0.0}, {"baffle-cone", 40.0, 3, 270.0},
     {"stinger", 90.0, 6, 10.0}},
};

TEST(BentChamber, CentrelineEndsWhereTheRotationsLeadIt) {
  const ChamberDevelopment development = Development();
  for (const BendMethod method : {BendMethod::kCutAndTurn, BendMethod::kExactAxis}) {
    for (const auto& bends : kBendTables) {
      SCOPED_TRACE(bends.front().section + " " + BendMethodName(method));
      const ChamberBends bent = BendChamber(development, {bends, SeamPlace::kInside, method});
      ASSERT_EQ(bent.refusal, "");
      const Centreline expected = Walk(development, bends, method);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Of(bent.endPoint)[i], expected.end[i], 1e-9);
        EXPECT_NEAR(Of(bent.endDirection)[i], expected.direction[i], 1e-12);
      }
    }
  }
}

TEST(BentChamber, NinetyDegreesInFourTurnDownOrSidewaysByRoll) {
  struct Case {
    double roll;
    Vec direction;
  };
  // Rolls past a whole turn, either way and however far, turn as their rest.
  for (const Case& c : {Case{0.0, {0, 0, -1}}, Case{90.0, {0, 1, 0}}, Case{180.0, {0, 0, 1}},
                        Case{450.0, {0, 1, 0}}, Case{-270.0, {0, 1, 0}},
                        Case{360.0 * 0x1p60, {0, 0, -1}}}) {
    const ChamberBends bent = Bent({{"diffuser-cone-1", 90.0, 4, c.roll}});
    ASSERT_EQ(bent.refusal, "");
    const BentSection& cone = bent.sections.at(0);
    EXPECT_EQ(cone.segments.size(), 4u);
    EXPECT_DOUBLE_EQ(cone.jointAngle, 30.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Of(cone.endDirection)[i], c.direction[i], 1e-15);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Of(bent.endDirection)[i], c.direction[i], 1e-15);
  }
  // A second 90 degree bend rolled by 90 turns the flow from down to +y.
  const ChamberBends both = Bent({{"diffuser-cone-1", 90.0, 4, 0.0}, {"stinger", 90.0, 4, 90.0}});
  ASSERT_EQ(both.refusal, "");
  EXPECT_NEAR(both.endDirection.x, 0.0, 1e-15);
  EXPECT_NEAR(both.endDirection.y, 1.0, 1e-15);
  EXPECT_NEAR(both.endDirection.z, 0.0, 1e-15);
}

TEST(BentChamber, SegmentsAddUpToTheSectionLength) {
  const ChamberDevelopment development = Development();
  for (const SectionDevelopment& section : development.sections) {
    for (const int segments : {2, 3, 7, 36}) {
      const ChamberBends bent =
          BendChamber(development, {{{section.id, 20.0, segments, 0.0}}, SeamPlace::kInside});
      // Too many segments for a short section leave slivers, refused.
      if (section.length / segments < 4.0) {
        EXPECT_NE(bent.refusal.find("mm long on the inside of the bend"), std::string::npos)
            << section.id << " " << segments;
        continue;
      }
      ASSERT_EQ(bent.refusal, "") << section.id << " " << segments;
      double sum = 0.0;
      for (const BentSegment& segment : bent.sections.at(0).segments) sum += segment.axisLength;
      EXPECT_NEAR(sum, section.length, 1e-9) << section.id << " " << segments;
    }
  }
}

// The generator of a bent section at (s, psi), placed in the chamber's frame
// through the segment's own axis.
Vec OnSegment(const BentSegment& segment, double s, double r, double psi) {
  const Vec along = Of(segment.direction);
  const Vec inside = Of(segment.inside);
  const Vec side = Cross(along, inside);
  const Vec radial = Add(Scale(inside, std::cos(psi)), Scale(side, std::sin(psi)));
  return Add(Add(Of(segment.startPoint), Scale(along, s - segment.start.axial)), Scale(radial, r));
}

// The flat point rolled back onto the section's surface: the inverse of the
// development, written from the section's inner diameters and length.
struct Rolled {
  double s;
  double r;
  double psi;
};
Rolled RollBack(const SectionDevelopment& development, double sheet, const BentSegment& segment,
                FlatPoint p) {
  const double seam = Radians(segment.seamAzimuth);
  const double r1 = (development.startDiameter + sheet) / 2.0;
  const double r2 = (development.endDiameter + sheet) / 2.0;
  if (development.kind == SectionKind::kPipe) {
    const double r = development.smallDiameter / 2.0;
    return {p.y, r, seam + (p.x + kPi * r) / r};
  }
  const double sine = std::abs(r2 - r1) / std::hypot(development.length, r2 - r1);
  const double rho = std::hypot(p.x, p.y);
  const double r = rho * sine;
  double angle = std::atan2(p.y, p.x) - (kPi / 2.0 - kPi * sine);
  if (angle < -1e-9) angle += 2.0 * kPi;
  return {(r - r1) / (r2 - r1) * development.length, r, seam + angle / sine};
}

// Each point of each cut curve, rolled back onto its cone and placed in the
// chamber, lies on its joint plane: through the joint's axis point, square
// to the sum of the two segments' directions.
void ExpectCutsOnJointPlanes(const std::vector<SectionBend>& bends, SeamPlace seam, double sheet,
                             BendMethod method = BendMethod::kCutAndTurn) {
  const ChamberDevelopment development = Development(sheet);
  const ChamberBends bent = BendChamber(development, {bends, seam, method});
  ASSERT_EQ(bent.refusal, "");
  for (const BentSection& section : bent.sections) {
    const SectionDevelopment& flat = development.sections[section.section];
    for (std::size_t j = 0; j < section.segments.size(); ++j) {
      const BentSegment& segment = section.segments[j];
      const Vec before = j == 0 ? Of(segment.direction) : Of(section.segments[j - 1].direction);
      const Vec after = j + 1 == section.segments.size() ? Of(segment.direction)
                                                           : Of(section.segments[j + 1].direction);
      struct End {
        const SegmentCut& cut;
        Vec point;
        Vec normal;
      };
      for (const End& end : {End{segment.start, Of(segment.startPoint),
                                 Unit(Add(before, Of(segment.direction)))},
                             End{segment.end, Of(segment.endPoint),
                                 Unit(Add(Of(segment.direction), after))}}) {
        const std::vector<FlatPoint> curve = FlatCutCurve(section, segment, end.cut, 0.01);
        ASSERT_GT(curve.size(), 72u);
        double worst = 0.0;
        for (const FlatPoint p : curve) {
          const Rolled rolled = RollBack(flat, sheet, segment, p);
          const Vec q = OnSegment(segment, rolled.s, rolled.r, rolled.psi);
          worst = std::max(worst, std::abs(Dot(Add(q, Scale(end.point, -1.0)), end.normal)));
        }
        EXPECT_LT(worst, 1e-6) << section.id << " segment " << segment.number;
      }
    }
  }
}

TEST(BentChamber, CutCurvesRolledBackLieOnTheirJointPlanes) {
  ExpectCutsOnJointPlanes(kBendTables[2], SeamPlace::kInside, 1.0);
  ExpectCutsOnJointPlanes(kBendTables[3], SeamPlace::kOutside, 0.0);
  ExpectCutsOnJointPlanes(kBendTables[4], SeamPlace::kTop, 1.5);
  ExpectCutsOnJointPlanes(kBendTables[4], SeamPlace::kBottom, 1.5);
  ExpectCutsOnJointPlanes(kBendTables[2], SeamPlace::kInside, 1.0, BendMethod::kExactAxis);
  ExpectCutsOnJointPlanes(kBendTables[4], SeamPlace::kTop, 0.0, BendMethod::kExactAxis);
}

// On a pipe the cut is the sine curve y = s0 -+ r tan(h) cos(x / r) round
// the developed circumference, and its end points lie on the seam.
TEST(BentChamber, PipeCutIsTheSineCurve) {
  const ChamberBends bent = Bent({{"stinger", 90.0, 4, 0.0}}, SeamPlace::kOutside, 1.0);
  ASSERT_EQ(bent.refusal, "");
  const BentSection& stinger = bent.sections.at(0);
  const BentSegment& second = stinger.segments.at(1);
  const double r = stinger.startRadius;
  const double lean = std::tan(Radians(15.0));
  for (const FlatPoint p : FlatCutCurve(stinger, second, second.end, 0.01)) {
    const double psi = kPi + (p.x + kPi * r) / r;  // seam outside
    EXPECT_NEAR(p.y, second.end.axial - r * lean * std::cos(psi), 1e-9);
  }
  EXPECT_NEAR(second.shortestGenerator, stinger.length / 4.0 - 2.0 * r * lean, 1e-9);
  EXPECT_NEAR(second.longestGenerator, stinger.length / 4.0 + 2.0 * r * lean, 1e-9);
  EXPECT_NEAR(second.endCurveFirst.x, -kPi * r, 1e-9);
  EXPECT_NEAR(second.endCurveLast.x, kPi * r, 1e-9);
  for (const double gap : stinger.jointGaps) EXPECT_EQ(gap, 0.0);
}

// The polyline stays within the tolerance of the true curve, sampled densely
// between its own points.
TEST(BentChamber, CutPolylineKeepsWithinTheTolerance) {
  const ChamberBends bent = Bent({{"diffuser-cone-3", 60.0, 3, 0.0}});
  ASSERT_EQ(bent.refusal, "");
  const BentSection& section = bent.sections.at(0);
  const BentSegment& segment = section.segments.at(1);
  const std::vector<FlatPoint> line = FlatCutCurve(section, segment, segment.end, 0.01);
  const double seam = Radians(segment.seamAzimuth);
  double worst = 0.0;
  for (int i = 0; i <= 20000; ++i) {
    const double u = 2.0 * kPi * i / 20000;
    const FlatPoint p =
        FlatPointOf(section, segment, PointOnCut(section, segment.end, seam + u).axial, u);
    double nearest = 1e9;
    for (std::size_t k = 1; k < line.size(); ++k) {
      const FlatPoint a = line[k - 1];
      const FlatPoint b = line[k];
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double t =
          std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    worst = std::max(worst, nearest);
  }
  EXPECT_LT(worst, 0.01);
  EXPECT_GT(worst, 0.0005);  // not oversampled beyond use
}

// The joint gap: the largest distance from either side's cut curve to the
// other's, both placed on the joint plane of the chamber.
TEST(BentChamber, JointGapIsTheLargestDistanceBetweenTheTwoEllipses) {
  const double sheet = 1.0;
  const ChamberDevelopment development = Development(sheet);
  const ChamberBends bent = BendChamber(development, {{{"diffuser-cone-3", 60.0, 3, 0.0}},
                                                      SeamPlace::kInside, BendMethod::kExactAxis});
  ASSERT_EQ(bent.refusal, "");
  const BentSection& section = bent.sections.at(0);
  ASSERT_EQ(section.jointGaps.size(), 2u);
  for (std::size_t j = 0; j < 2; ++j) {
    const BentSegment& a = section.segments[j];
    const BentSegment& b = section.segments[j + 1];
    std::vector<Vec> sideA;
    std::vector<Vec> sideB;
    for (int i = 0; i < 2000; ++i) {
      const double psi = 2.0 * kPi * i / 2000;
      const CutPoint pa = PointOnCut(section, a.end, psi);
      const CutPoint pb = PointOnCut(section, b.start, psi);
      sideA.push_back(OnSegment(a, pa.axial, pa.radius, psi));
      sideB.push_back(OnSegment(b, pb.axial, pb.radius, psi));
    }
    double worst = 0.0;
    for (const Vec& p : sideA) {
      double nearest = 1e9;
      for (const Vec& q : sideB) {
        const Vec d = Add(p, Scale(q, -1.0));
        nearest = std::min(nearest, std::sqrt(Dot(d, d)));
      }
      worst = std::max(worst, nearest);
    }
    EXPECT_GT(section.jointGaps[j], 0.1);
    EXPECT_NEAR(section.jointGaps[j], worst, 2e-3);
  }
}

TEST(BentChamber, RefusesWhatCannotBeBuilt) {
  struct Case {
    std::vector<SectionBend> bends;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {{{"header", 180.0, 2, 0.0}},
       "Header: a 180 degree bend in 2 segments has joints as steep as the cone itself; use more "
       "segments"},
      {{{"belly", 180.0, 19, 0.0}},
       "Belly: a 180 degree bend in 19 segments is too tight for its length: its joints cross "
       "on the inside of the bend; use fewer segments or a smaller angle"},
      {{{"exhaust", 10.0, 2, 0.0}}, "there is no section exhaust to bend"},
      {{{"belly", 10.0, 2, 0.0}, {"belly", 20.0, 2, 0.0}},
       "belly is bent twice; give one --bend for it"},
      {{{"belly", 0.0, 2, 0.0}}, "belly: the bend is out of range"},
      {{{"belly", 10.0, 37, 0.0}}, "belly: the bend is out of range"},
  };
  for (const Case& c : cases) {
    const ChamberBends bent = Bent(c.bends);
    EXPECT_EQ(bent.refusal, c.refusal);
    EXPECT_TRUE(bent.sections.empty());
  }
}

}  // namespace

// Both sides of every joint of a cone, placed in the chamber: the ellipse
// of SectionOfCone, the same one on both sides when cut and turned (each
// point of the one side on the other side's cone) and moved by the step
// along the bend's plane on the exact axis; the offset of the centreline
// the step, outwards on a widening cone, inwards on a narrowing one.
TEST(BentChamber, JointEllipsesMatchThePlaneSectionOfTheCone) {
  struct Case {
    SectionBend bend;
    double sheet;
  };
  const std::vector<Case> cases = {
      {{"diffuser-cone-3", 30.0, 2, 0.0}, 1.0},  {{"diffuser-cone-1", 90.0, 4, 90.0}, 1.5},
      {{"baffle-cone", 60.0, 3, 0.0}, 1.0},      {{"baffle-cone", 90.0, 4, 30.0}, 0.0},
      {{"diffuser-cone-2", 45.0, 3, 180.0}, 2.0},
  };
  for (const Case& c : cases) {
    for (const BendMethod method : {BendMethod::kCutAndTurn, BendMethod::kExactAxis}) {
      SCOPED_TRACE(c.bend.section + " " + BendMethodName(method));
      const ChamberBends bent = Bent({c.bend}, SeamPlace::kInside, c.sheet, method);
      ASSERT_EQ(bent.refusal, "");
      const BentSection& section = bent.sections.at(0);
      const double h = Radians(section.jointAngle / 2.0);
      for (std::size_t j = 0; j + 1 < section.segments.size(); ++j) {
        const BentSegment& a = section.segments[j];
        const BentSegment& b = section.segments[j + 1];
        const ConeSection expected =
            JointSection(section.RadiusAt(a.end.axial), section.slope, h);
        const Vec side = Cross(Of(a.direction), Of(a.inside));
        const auto vertex = [&](const BentSegment& s, const SegmentCut& cut, double psi) {
          const CutPoint p = PointOnCut(section, cut, psi);
          return OnSegment(s, p.axial, p.radius, psi);
        };
        const auto distance = [](Vec p, Vec q) {
          const Vec d = Add(p, Scale(q, -1.0));
          return std::sqrt(Dot(d, d));
        };
        // Each side's own axes: the vertices at psi 0 and pi, the widest
        // point across the bend's plane.
        for (const auto& [segment, cut] : {std::pair{&a, &a.end}, std::pair{&b, &b.start}}) {
          const Vec inner = vertex(*segment, *cut, 0.0);
          const Vec outer = vertex(*segment, *cut, kPi);
          EXPECT_NEAR(distance(inner, outer) / 2.0, expected.major, 1e-9);
          const Vec centre = Scale(Add(inner, outer), 0.5);
          double widest = 0.0;
          for (int i = 0; i < 4000; ++i) {
            const Vec p = vertex(*segment, *cut, 2.0 * kPi * i / 4000);
            widest = std::max(widest, std::abs(Dot(Add(p, Scale(centre, -1.0)), side)));
          }
          EXPECT_NEAR(widest, expected.minor, 1e-5);
        }
        const double step = distance(vertex(a, a.end, 0.0), vertex(b, b.start, 0.0));
        EXPECT_NEAR(distance(vertex(a, a.end, kPi), vertex(b, b.start, kPi)), step, 1e-9);
        const double offset = distance(Of(a.endPoint), Of(b.startPoint));
        if (method == BendMethod::kExactAxis) {
          EXPECT_NEAR(step, std::abs(expected.step), 1e-9);
          EXPECT_NEAR(section.jointGaps[j], std::abs(expected.step), 1e-9);
          EXPECT_EQ(section.jointOffsets[j], 0.0);
          EXPECT_EQ(offset, 0.0);
          continue;
        }
        EXPECT_LT(step, 1e-9);
        EXPECT_EQ(section.jointGaps[j], 0.0);
        EXPECT_NEAR(section.jointOffsets[j], section.slope > 0.0 ? expected.step : -expected.step,
                    1e-9);
        EXPECT_NEAR(offset, std::abs(expected.step), 1e-9);
        // Outwards on a widening cone: against the first segment's inside.
        const double outwards = -Dot(Add(Of(b.startPoint), Scale(Of(a.endPoint), -1.0)),
                                     Of(a.inside));
        EXPECT_EQ(outwards > 0.0, section.slope > 0.0);
        // Every point of the one side lies on the other side's cone.
        const Vec axis = Of(b.direction);
        double worst = 0.0;
        for (int i = 0; i < 720; ++i) {
          const Vec p = Add(vertex(a, a.end, 2.0 * kPi * i / 720), Scale(Of(b.startPoint), -1.0));
          const double along = Dot(p, axis);
          const Vec radial = Add(p, Scale(axis, -along));
          const double r = section.RadiusAt(b.start.axial + along);
          worst = std::max(worst, std::abs(std::sqrt(Dot(radial, radial)) - r));
        }
        EXPECT_LT(worst, 1e-9);
      }
    }
  }
}

// Segments shorter on the inside than three sheet thicknesses (3 mm at
// least) are refused by name; a step past a quarter of the sheet is found.
TEST(BentChamber, RefusesSliversAndFindsSteps) {
  struct Case {
    SectionBend bend;
    double sheet;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {{"header", 60.0, 3, 0.0}, 1.0,
       "Header, segment 2 of 3: 2.55 mm long on the inside of the bend, shorter than 3 sheet "
       "thicknesses (3 mm); use fewer segments or a smaller angle"},
      {{"header", 72.0, 3, 0.0}, 0.0,
       "Header, segment 2 of 3: 0.69 mm long on the inside of the bend, shorter than 3 sheet "
       "thicknesses (3 mm); use fewer segments or a smaller angle"},
      {{"header", 50.0, 3, 0.0}, 2.0,
       "Header, segment 2 of 3: 4.11 mm long on the inside of the bend, shorter than 3 sheet "
       "thicknesses (6 mm); use fewer segments or a smaller angle"},
      {{"header", 50.0, 3, 0.0}, 1.0, ""},
  };
  for (const Case& c : cases) {
    const ChamberBends bent = Bent({c.bend}, SeamPlace::kInside, c.sheet);
    EXPECT_EQ(bent.refusal, c.refusal);
  }
  const ChamberBends exact =
      Bent({{"baffle-cone", 60.0, 3, 0.0}}, SeamPlace::kInside, 1.0, BendMethod::kExactAxis);
  ASSERT_EQ(exact.refusal, "");
  const std::vector<DesignFinding> findings = FindBendProblems(exact, 1.0);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].id, "baffle-cone-joint-1-step");
  EXPECT_EQ(findings[1].id, "baffle-cone-joint-2-step");
  EXPECT_EQ(findings[0].section, "baffle cone");
  EXPECT_NE(findings[0].text.find("joint 1 (segments 1 and 2) steps 3.34 mm"), std::string::npos)
      << findings[0].text;
  // Cut and turned, no joint steps; a step under a quarter sheet passes.
  EXPECT_TRUE(FindBendProblems(Bent({{"baffle-cone", 60.0, 3, 0.0}}), 1.0).empty());
  EXPECT_TRUE(FindBendProblems(exact, 4.0 * exact.sections[0].jointGaps[0] + 1.0).size() < 2u);
}
