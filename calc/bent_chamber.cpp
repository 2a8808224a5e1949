// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bent_chamber.h"
#include "calc/portable_math.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180.0;

Vector3 Plus(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Times(Vector3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }
Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// a cos(angle) + b sin(angle): a turned by `angle` radians towards b.
Vector3 Turned(Vector3 a, Vector3 b, double angle) {
  return Plus(Times(a, tubrix::Cos(angle)), Times(b, tubrix::Sin(angle)));
}

// A figure for a sentence: up to six significant digits, no trailing zeros.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A length for a sentence, to the hundredth of a millimetre.
double Rounded(double mm) { return std::round(mm * 100.0) / 100.0; }

// The frame carried along the centreline.
struct Frame {
  Vector3 point;
  Vector3 direction{1.0, 0.0, 0.0};
  Vector3 inside{0.0, 0.0, -1.0};
};

// The seam's azimuth (radians from the inside) on a segment heading along
// `direction` with its inside towards `inside`.
double SeamAzimuth(SeamPlace place, Vector3 direction, Vector3 inside) {
  if (place == SeamPlace::kInside) return 0.0;
  if (place == SeamPlace::kOutside) return kPi;
  const Vector3 side = Cross(direction, inside);
  const double sign = place == SeamPlace::kTop ? 1.0 : -1.0;
  const double along = sign * inside.z;
  const double across = sign * side.z;
  if (tubrix::Hypot(along, across) < 1e-9) return 0.0;
  return tubrix::Atan2(across, along);
}

// The cut at s0 leaning by tau meets generator psi where, see the header.
CutPoint Cut(double r0, double k, const SegmentCut& cut, double psi) {
  const double c = cut.tau * tubrix::Cos(psi);
  const double denominator = 1.0 - k * c;
  return {cut.axial + r0 * c / denominator, r0 / denominator};
}

// Splits [from, to] of the curve until every chord lies within tolerance.
template <typename Curve>
void Refine(const Curve& curve, double from, double to, FlatPoint a, FlatPoint b, double tolerance,
            int depth, std::vector<FlatPoint>& points) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double chord = tubrix::Hypot(dx, dy);
  double worst = 0.0;
  for (const double f : {0.25, 0.5, 0.75}) {
    const FlatPoint p = curve(from + (to - from) * f);
    const double off = chord > 0.0 ? std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / chord
                                   : tubrix::Hypot(p.x - a.x, p.y - a.y);
    worst = std::max(worst, off);
  }
  if (worst <= tolerance || depth >= 20) {
    points.push_back(b);
    return;
  }
  const double middle = (from + to) / 2.0;
  const FlatPoint m = curve(middle);
  Refine(curve, from, middle, a, m, tolerance, depth + 1, points);
  Refine(curve, middle, to, m, b, tolerance, depth + 1, points);
}

class Bender {
 public:
  Bender(const ChamberDevelopment& development, const BendOptions& options)
      : development_(development), options_(options) {}

  ChamberBends Run() {
    result_.seam = options_.seam;
    result_.method = options_.method;
    if (!CheckRequests()) return std::move(result_);
    result_.centreline.push_back(frame_.point);
    for (std::size_t index = 0; index < development_.sections.size(); ++index) {
      const SectionDevelopment& section = development_.sections[index];
      const SectionBend* bend = BendOf(section.id);
      if (bend == nullptr) {
        frame_.point = Plus(frame_.point, Times(frame_.direction, section.length));
        result_.centreline.push_back(frame_.point);
        continue;
      }
      if (!Bend(index, section, *bend)) return std::move(result_);
    }
    result_.endPoint = frame_.point;
    result_.endDirection = frame_.direction;
    return std::move(result_);
  }

 private:
  const SectionBend* BendOf(const std::string& id) const {
    for (const SectionBend& bend : options_.bends) {
      if (bend.section == id) return &bend;
    }
    return nullptr;
  }

  bool Refuse(std::string reason) {
    result_.refusal = std::move(reason);
    result_.sections.clear();
    return false;
  }

  bool CheckRequests() {
    for (std::size_t i = 0; i < options_.bends.size(); ++i) {
      const SectionBend& bend = options_.bends[i];
      bool known = false;
      for (const SectionDevelopment& section : development_.sections) {
        if (section.id != bend.section) continue;
        known = true;
        if (!section.hasPattern) return Refuse(section.name + " has no pattern to bend");
      }
      if (!known) return Refuse("there is no section " + bend.section + " to bend");
      for (std::size_t j = 0; j < i; ++j) {
        if (options_.bends[j].section == bend.section) {
          return Refuse(bend.section + " is bent twice; give one --bend for it");
        }
      }
      if (!(bend.angle > 0.0 && bend.angle <= kMaxBendAngle) ||
          bend.segments < kMinBendSegments || bend.segments > kMaxBendSegments ||
          !std::isfinite(bend.roll)) {
        return Refuse(bend.section + ": the bend is out of range");
      }
    }
    return true;
  }

  bool Bend(std::size_t index, const SectionDevelopment& development, const SectionBend& bend) {
    BentSection section;
    section.section = index;
    section.id = development.id;
    section.name = development.name;
    section.bend = bend;
    section.length = development.length;
    const double t = development_.sheetThickness;
    section.cone = development.kind == SectionKind::kCone;
    if (section.cone) {
      section.startRadius = (development.startDiameter + t) / 2.0;
      section.endRadius = (development.endDiameter + t) / 2.0;
    } else {
      section.startRadius = section.endRadius = development.smallDiameter / 2.0;
    }
    section.slope = (section.endRadius - section.startRadius) / section.length;
    const double k = section.slope;
    if (section.cone) section.sweepDegrees = 360.0 * std::abs(k) / std::sqrt(1.0 + k * k);

    const int count = bend.segments;
    section.jointAngle = bend.angle / (count - 1);
    const double h = section.jointAngle / 2.0 * kRadiansPerDegree;
    const double lean = tubrix::Tan(h);
    const std::string what = section.name + ": a " + Figure(bend.angle) + " degree bend in " +
                             std::to_string(count) + " segments";
    if (section.jointAngle >= 180.0 || std::abs(k) * lean >= 1.0) {
      return Refuse(what + " has joints as steep as the cone itself; use more segments");
    }

    // The bend's plane: the inside carried along, turned by ROLL about the axis.
    // Whole turns taken off first (exactly): a roll of any size then turns
    // by an angle the trigonometry keeps its precision on.
    const double roll = std::fmod(bend.roll, 360.0) * kRadiansPerDegree;
    frame_.inside = Turned(frame_.inside, Cross(frame_.direction, frame_.inside), roll);
    section.startPoint = frame_.point;
    section.startDirection = frame_.direction;
    const Vector3 direction0 = frame_.direction;
    const Vector3 inside0 = frame_.inside;
    const double turn = section.jointAngle * kRadiansPerDegree;
    std::string sliver;

    for (int j = 0; j < count; ++j) {
      BentSegment segment;
      segment.number = j + 1;
      segment.count = count;
      segment.start = {section.length * j / count, j == 0 ? 0.0 : lean};
      segment.end = {j + 1 == count ? section.length : section.length * (j + 1) / count,
                     j + 1 == count ? 0.0 : -lean};
      segment.axisLength = segment.end.axial - segment.start.axial;
      segment.startJoint = j == 0 ? 0.0 : section.jointAngle;
      segment.endJoint = j + 1 == count ? 0.0 : section.jointAngle;
      segment.direction = Turned(direction0, inside0, turn * j);
      segment.inside = Turned(inside0, Times(direction0, -1.0), turn * j);
      const double seam = SeamAzimuth(options_.seam, segment.direction, segment.inside);
      segment.seamAzimuth = seam / kRadiansPerDegree;
      const double slant = std::sqrt(1.0 + k * k);
      segment.shortestGenerator = (PointOnCut(section, segment.end, 0.0).axial -
                                   PointOnCut(section, segment.start, 0.0).axial) *
                                  slant;
      segment.longestGenerator = (PointOnCut(section, segment.end, kPi).axial -
                                  PointOnCut(section, segment.start, kPi).axial) *
                                 slant;
      if (!(segment.shortestGenerator > 0.0)) {
        return Refuse(what + " is too tight for its length: its joints cross on the inside of "
                             "the bend; use fewer segments or a smaller angle");
      }
      const double shortest = ShortestSegment(t);
      if (segment.shortestGenerator < shortest && sliver.empty()) {
        sliver = (section.name + ", segment " + std::to_string(j + 1) + " of " +
                      std::to_string(count) + ": " + Figure(Rounded(segment.shortestGenerator)) +
                      " mm long on the inside of the bend, shorter than " +
                      Figure(kShortestSegmentSheets) + " sheet thicknesses (" +
                  Figure(shortest) + " mm); use fewer segments or a smaller angle");
      }
      const auto flat = [&](const SegmentCut& cut, double u) {
        return FlatPointOf(section, segment, PointOnCut(section, cut, seam + u).axial, u);
      };
      segment.startCurveFirst = flat(segment.start, 0.0);
      segment.startCurveLast = flat(segment.start, 2.0 * kPi);
      segment.endCurveFirst = flat(segment.end, 0.0);
      segment.endCurveLast = flat(segment.end, 2.0 * kPi);
      segment.startPoint = frame_.point;
      frame_.point = Plus(frame_.point, Times(segment.direction, segment.axisLength));
      segment.endPoint = frame_.point;
      result_.centreline.push_back(frame_.point);
      if (j + 1 < count) {
        const double r0 = section.RadiusAt(segment.end.axial);
        const double offset = r0 * std::sqrt(1.0 + lean * lean) *
                              (1.0 / (1.0 - k * lean) - 1.0 / (1.0 + k * lean));
        if (options_.method == BendMethod::kExactAxis) {
          section.jointGaps.push_back(std::abs(offset));
          section.jointOffsets.push_back(0.0);
        } else {
          // Along the joint plane, away from the inside: the two segments'
          // insides bisected point inwards within it.
          const Vector3 nextInside = Turned(inside0, Times(direction0, -1.0), turn * (j + 1));
          const Vector3 inward = Plus(segment.inside, nextInside);
          const double norm = std::sqrt(inward.x * inward.x + inward.y * inward.y +
                                        inward.z * inward.z);
          frame_.point = Plus(frame_.point, Times(inward, -offset / norm));
          result_.centreline.push_back(frame_.point);
          section.jointGaps.push_back(0.0);
          section.jointOffsets.push_back(offset);
        }
      }
      section.segments.push_back(segment);
    }
    // Joints that cross are the worse news: said before a short segment.
    if (!sliver.empty()) return Refuse(sliver);
    frame_.direction = Turned(direction0, inside0, turn * (count - 1));
    frame_.inside = Turned(inside0, Times(direction0, -1.0), turn * (count - 1));
    section.endPoint = frame_.point;
    section.endDirection = frame_.direction;
    result_.sections.push_back(std::move(section));
    return true;
  }

  const ChamberDevelopment& development_;
  const BendOptions& options_;
  Frame frame_;
  ChamberBends result_;
};

}  // namespace

const BentSection* ChamberBends::Find(std::size_t index) const {
  for (const BentSection& section : sections) {
    if (section.section == index) return &section;
  }
  return nullptr;
}

ChamberBends BendChamber(const ChamberDevelopment& development, const BendOptions& options) {
  return Bender(development, options).Run();
}

double ShortestSegment(double sheet) {
  return std::max(kShortestSegmentSheets * sheet, kShortestSegmentFloor);
}

const char* BendMethodName(BendMethod method) {
  return method == BendMethod::kExactAxis ? "exact-axis" : "cut-and-turn";
}

std::optional<BendMethod> FindBendMethod(std::string_view name) {
  if (name == "cut-and-turn") return BendMethod::kCutAndTurn;
  if (name == "exact-axis") return BendMethod::kExactAxis;
  return std::nullopt;
}

std::vector<DesignFinding> FindBendProblems(const ChamberBends& bends, double sheet) {
  std::vector<DesignFinding> findings;
  for (const BentSection& section : bends.sections) {
    std::string name = section.name;
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    for (std::size_t j = 0; j < section.jointGaps.size(); ++j) {
      const double step = section.jointGaps[j];
      if (!(step > kJointStepShare * sheet)) continue;
      const std::string joint = "joint " + std::to_string(j + 1);
      findings.push_back(
          {section.id + "-joint-" + std::to_string(j + 1) + "-step", name,
           name + " " + joint + " (segments " + std::to_string(j + 1) + " and " +
               std::to_string(j + 2) + ") steps " + Figure(Rounded(step)) +
               " mm, more than a quarter of " +
               (sheet > 0.0 ? "the " + Figure(sheet) + " mm sheet" : "a sheet of 0 mm") +
               "; use --bend-method cut-and-turn"});
    }
  }
  return findings;
}

CutPoint PointOnCut(const BentSection& section, const SegmentCut& cut, double psi) {
  return Cut(section.RadiusAt(cut.axial), section.slope, cut, psi);
}

FlatPoint FlatPointOf(const BentSection& section, const BentSegment& /*segment*/, double axial,
                      double turn) {
  const double k = section.slope;
  const double r = section.RadiusAt(axial);
  if (!section.cone) return {r * turn - kPi * r, axial};
  const double sine = std::abs(k) / std::sqrt(1.0 + k * k);  // sin a
  const double rho = r / sine;
  const double angle = kPi / 2.0 - kPi * sine + turn * sine;
  return {rho * tubrix::Cos(angle), rho * tubrix::Sin(angle)};
}

std::vector<FlatPoint> FlatCutCurve(const BentSection& section, const BentSegment& segment,
                                    const SegmentCut& cut, double tolerance) {
  const double seam = segment.seamAzimuth * kRadiansPerDegree;
  const auto curve = [&](double u) {
    return FlatPointOf(section, segment, PointOnCut(section, cut, seam + u).axial, u);
  };
  // Start from enough chords that each spans a smooth, nearly parabolic
  // stretch, where the chord's largest distance from the curve is found at
  // its quarter and middle points; then halve wherever that exceeds half
  // the tolerance, which leaves the other half as margin.
  constexpr int kStart = 72;
  std::vector<FlatPoint> points{curve(0.0)};
  for (int i = 0; i < kStart; ++i) {
    const double from = 2.0 * kPi * i / kStart;
    const double to = 2.0 * kPi * (i + 1) / kStart;
    Refine(curve, from, to, points.back(), curve(to), tolerance / 2.0, 0, points);
  }
  return points;
}
