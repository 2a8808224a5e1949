// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_development.h"
#include "calc/design_findings.h"

// Bent chambers: a section is bent by cutting it into segments with oblique
// ("mitred", "pie cut") ends and turning each against the one before. The
// geometry here is exact: every cut is the intersection of the section's
// own cone (or pipe) with the joint plane, in closed form.
//
// The section's frame. A section runs along its axis from its header-side
// end; `s` is the distance along the axis from there (mm), r(s) = r0 + k s
// the mid-surface radius with the signed slope k = (r_end - r_start) / L
// (k = tan a for a cone of half-angle a that widens towards the outlet,
// negative for one that narrows, 0 for a pipe). A generator is named by its
// azimuth psi about the axis, measured from the inside of the bend (the
// direction the bend turns towards) and growing right-handed about the
// direction of flow.
//
// A cut. A plane through the axis point s0 whose normal leans from the axis
// by the angle h towards the inside (-) or the outside (+) of the bend
// contains the points with (s - s0) = tau * r(s) * cos psi, tau = +-tan h:
// the downstream end of a segment leans with tau = -tan h (its inside
// generator ends first), the upstream end of the next with tau = +tan h.
// With r(s) = r0 + k (s - s0), r0 = r(s0), that solves to
//
//     s - s0 = r0 tau cos psi / (1 - k tau cos psi),    r = r0 / (1 - k tau cos psi)
//
// which exists for every psi while |k tau| < 1 (the plane is less steep than
// the cone's far generator). For a cone with its apex at distance z0 from
// the axis point this is the textbook z0 / (cos a - sin a tan b sin t) along
// the generator, with t = psi - 90 degrees; for a pipe (k = 0) it is the
// sine curve s - s0 = r0 tau cos psi.
//
// The flat. A cone develops about its apex: the point at radius r lies at
// rho = r / sin a from the apex, and the generator psi at the angle
// (psi - psi_seam) sin a from the seam's generator, sin a = |k| / sqrt(1 + k^2).
// A pipe develops to x = r0 (psi - psi_seam), y = s. See FlatPointOf.
//
// The joint gap. The two sides of a joint are cut from their own cones by the
// same plane. On that plane both cut curves are ellipses symmetric about the
// bend's plane, with their far points on the bend's plane at distances
// r0 sqrt(1 + tau^2) / (1 -+ k |tau|) from the axis point; the upstream
// side's inside vertex is the downstream side's outside one mirrored, so
// the two ellipses are congruent and one is the other moved along the bend's
// plane by
//
//     gap = r0 sqrt(1 + tan^2 h) |1 / (1 - k tan h) - 1 / (1 + k tan h)|
//
// which is the largest distance between them (at both vertices); 0 on a pipe.
//
// Two ways to build a bend. Exact axis: every segment's axis runs through
// the joint's axis point, so the bent centreline is the straight section's
// folded, and the two sides of a cone's joint are those two ellipses, one
// the gap away from the other: a step in the wall. Cut and turn, as the
// builders do: one plane cuts the cone at each joint and the next piece is
// turned half a turn about the plane's normal through the ellipse's centre,
// so both sides of the joint are the same ellipse. A segment's own cuts, and
// so its flat pattern, are the same either way (each is the stretch of the
// cone between a +tan h and a -tan h cut); only where it lies changes: the
// next segment's axis crosses the joint plane the gap above from the
// previous one's, along the plane and in the bend's plane, towards the
// outside of the bend on a cone that widens along the flow and towards the
// inside on one that narrows (the signed offset
//
//     offset = r0 sqrt(1 + tan^2 h) (1 / (1 - k tan h) - 1 / (1 + k tan h))
//
// positive outwards). On a pipe both ways are one.
//
// The chamber's frame. The centreline starts at the origin heading along +x
// (towards the outlet), +z up; the side view looks along +y, the top view
// down -z. The first bend with ROLL 0 turns downwards (towards -z); ROLL
// turns a bend's plane right-handed about the direction of flow from the
// previous bend's plane (its inside direction carried along the
// centreline), so ROLL 90 turns the first bend towards +y (to the left,
// seen looking along the flow) and ROLL 180 upwards.

// A direction or point in the chamber's frame, mm.
struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Where the seam (the generator along which a segment's sheet is closed)
// lies on every bent segment. Top and bottom are the generators facing most
// up (+z) and down; on a segment whose axis is vertical they fall back to
// the inside.
enum class SeamPlace { kInside, kOutside, kTop, kBottom };

// How the segments of a bend are put together, see above.
enum class BendMethod { kCutAndTurn, kExactAxis };

// One --bend: SECTION=ANGLE/SEGMENTS[@ROLL].
struct SectionBend {
  std::string section;  // the section's id ("diffuser-cone-1")
  double angle = 0.0;   // degrees the centreline turns, more than 0, at most 180
  int segments = 2;     // kMinBendSegments..kMaxBendSegments
  double roll = 0.0;    // degrees, finite
};

inline constexpr double kMaxBendAngle = 180.0;  // degrees
inline constexpr int kMinBendSegments = 2;
inline constexpr int kMaxBendSegments = 36;

struct BendOptions {
  std::vector<SectionBend> bends;  // at most one per section
  SeamPlace seam = SeamPlace::kInside;
  BendMethod method = BendMethod::kCutAndTurn;
};

// The shortest a segment may be along its inside generator: so many sheet
// thicknesses, and at least so many millimetres for a sheet of 0 (the
// inner diameter's development), since a torch, a tack and a bead need that
// much metal between two joints.
inline constexpr double kShortestSegmentSheets = 3.0;
inline constexpr double kShortestSegmentFloor = 3.0;  // mm

// A joint whose step passes this share of the sheet thickness is reported.
inline constexpr double kJointStepShare = 0.25;

// The shortest inside generator allowed on sheet of `sheet` mm.
double ShortestSegment(double sheet);

// A point of a segment's flat pattern, mm. Cones: the apex at the origin,
// the sector symmetric about +y (y upwards), the seam's generator on the
// right of the apex at the angle 90 - sweep / 2 and the generators following
// counter-clockwise. Pipes: x from -pi r0 (the seam) to +pi r0, y = s.
struct FlatPoint {
  double x = 0.0;
  double y = 0.0;
};

// One end of a segment: where its plane crosses the axis and how it leans.
struct SegmentCut {
  double axial = 0.0;  // s0, mm from the section's start along its axis
  double tau = 0.0;    // the lean, see above: -tan h downstream, +tan h upstream, 0 square
};

struct BentSegment {
  int number = 1;  // 1 to count, in flow order
  int count = 1;
  SegmentCut start;  // the header-side end
  SegmentCut end;    // the outlet-side end
  double axisLength = 0.0;  // mm along the centreline, end.axial - start.axial
  // Degrees the axis turns at the joint at either end (0 at a square end).
  double startJoint = 0.0;
  double endJoint = 0.0;
  double seamAzimuth = 0.0;  // psi of the seam, degrees from the inside
  // Along the sheet (slant), mm: the generator on the inside of the bend
  // and the one on the outside.
  double shortestGenerator = 0.0;
  double longestGenerator = 0.0;
  // The ends of the cut curves in the flat: each curve runs from the seam's
  // first edge (psi_seam) to its second (psi_seam + 360).
  FlatPoint startCurveFirst, startCurveLast, endCurveFirst, endCurveLast;
  // The chamber's frame: where its axis starts and ends, which way it runs
  // and the direction of the inside of the bend.
  Vector3 startPoint, endPoint, direction, inside;
};

struct BentSection {
  std::size_t section = 0;  // index into ChamberDevelopment::sections
  std::string id;
  std::string name;
  SectionBend bend;
  double jointAngle = 0.0;   // degrees, angle / (segments - 1)
  double startRadius = 0.0;  // mid-surface, mm
  double endRadius = 0.0;
  double length = 0.0;  // axial, mm
  double slope = 0.0;   // k
  bool cone = false;
  double sweepDegrees = 0.0;  // cones: the whole cone's sweep in the flat
  std::vector<BentSegment> segments;
  // mm, joint j between segments j+1 and j+2: the step between the two
  // sides (0 when cut and turned), and how far the centreline moves along
  // the joint plane, signed, positive towards the outside (0 on the exact
  // axis), see above.
  std::vector<double> jointGaps;
  std::vector<double> jointOffsets;
  Vector3 startPoint, startDirection, endPoint, endDirection;

  // The mid-surface radius at s.
  double RadiusAt(double axial) const { return startRadius + slope * axial; }
};

struct ChamberBends {
  SeamPlace seam = SeamPlace::kInside;
  BendMethod method = BendMethod::kCutAndTurn;
  std::vector<BentSection> sections;  // the bent ones, in chamber order
  // The centreline: its start, every joint and every section's end.
  std::vector<Vector3> centreline;
  Vector3 endPoint, endDirection;
  // Empty when every bend can be made; otherwise a sentence that names the
  // section and says what is wrong, and the figures above are meaningless.
  std::string refusal;

  // The bend of section `index`, or nullptr when it is straight.
  const BentSection* Find(std::size_t index) const;
};

// Bends the sections of a development as asked. A bend of a section that
// does not exist or has no pattern, or one whose joints would cross inside
// the bend (the shortest generator not longer than 0) or whose joint plane
// is as steep as the cone, or with a segment shorter on the inside than
// ShortestSegment, is refused in `refusal`. Straight sections keep their
// axis; the segments' axis lengths are equal and add up to the section's
// length, so every length of the design is unchanged (cut and turned, the
// centreline also moves sideways by the joints' offsets).
ChamberBends BendChamber(const ChamberDevelopment& development, const BendOptions& options);

// "cut-and-turn" or "exact-axis", and back (nothing for other words).
const char* BendMethodName(BendMethod method);
std::optional<BendMethod> FindBendMethod(std::string_view name);

// The joints whose step passes kJointStepShare of the sheet, one finding
// each ("<section>-joint-N-step"), in chamber order.
std::vector<DesignFinding> FindBendProblems(const ChamberBends& bends, double sheet);

// Where the cut meets the generator psi (radians from the inside): s and r.
struct CutPoint {
  double axial = 0.0;
  double radius = 0.0;
};
CutPoint PointOnCut(const BentSection& section, const SegmentCut& cut, double psi);

// The flat point of the segment's surface at (s, psi), psi in radians from
// the inside, taken within [seam, seam + 2 pi) as `turn` says: turn is the
// angle in radians from the seam, 0 to 2 pi.
FlatPoint FlatPointOf(const BentSection& section, const BentSegment& segment, double axial,
                      double turn);

// The cut curve in the flat from the seam round to the seam, as a polyline
// whose every point lies on the true curve and which stays within
// `tolerance` mm of it.
std::vector<FlatPoint> FlatCutCurve(const BentSection& section, const BentSegment& segment,
                                    const SegmentCut& cut, double tolerance);

// The chord error FlatCutCurve is asked to keep within, in mm.
inline constexpr double kCurveTolerance = 0.01;
