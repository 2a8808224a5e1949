// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/design_findings.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "calc/char_conv.h"
#include "calc/portable_math.h"

namespace {

// A figure for a sentence, locale-free: two decimals ("1813.96"), or three
// significant digits with an exponent where two decimals would run to
// dozens of digits ("3.22e+28"); "nan", "inf" and "-inf" as they are.
std::string Figure(double value) {
  if (std::isnan(value)) return "nan";  // whatever its sign bit
  char digits[64];
  const bool fixed = std::isfinite(value) && std::fabs(value) < 1e9;
  const auto end = fixed ? tubrix::ToChars(std::begin(digits), std::end(digits), value,
                                         std::chars_format::fixed, 2)
                         : tubrix::ToChars(std::begin(digits), std::end(digits), value,
                                         std::chars_format::general, 3);
  return std::string(digits, end.ptr);
}

// The ratio with as many decimals (two at least) as it takes to tell it
// from the ends of the range, which a ratio of 3.1004 would otherwise seem
// to equal ("3.10 lies outside 2.00 to 3.10").
std::string RatioFigure(double ratio) {
  for (int decimals = 2; decimals < 17 && std::isfinite(ratio) && std::fabs(ratio) < 1e9;
       ++decimals) {
    char digits[64], low[64], high[64];
    const auto text = [&](char* out, double value) {
      const auto end = tubrix::ToChars(out, out + 64, value, std::chars_format::fixed, decimals);
      return std::string(out, end.ptr);
    };
    const std::string figure = text(digits, ratio);
    if (figure != text(low, kMinBellyRatio) && figure != text(high, kMaxBellyRatio)) {
      return figure;
    }
  }
  return Figure(ratio);
}

std::string Millimetres(std::string_view label, double value) {
  return std::string(label) + " " + Figure(value) + " mm";
}

std::string Degrees(double value) { return Figure(value) + " degrees"; }

struct Section {
  std::string_view name;  // as the sentences say it
  std::string_view slug;  // as the ids write it
  std::string_view lengthLabel;
  double ChamberDesign::*length;
  // The diameters at its ends.
  std::string_view startLabel;
  double ChamberDesign::*start;
  std::string_view endLabel;
  double ChamberDesign::*end;
  bool cone;
};

constexpr Section kSections[] = {
    {"header", "header", "L01", &ChamberDesign::L01, "D0", &ChamberDesign::D0, "D1",
     &ChamberDesign::D1, false},
    {"diffuser cone 1", "diffuser-cone-1", "L12", &ChamberDesign::L12, "D1", &ChamberDesign::D1,
     "D2", &ChamberDesign::D2, true},
    {"diffuser cone 2", "diffuser-cone-2", "L23", &ChamberDesign::L23, "D2", &ChamberDesign::D2,
     "D3", &ChamberDesign::D3, true},
    {"diffuser cone 3", "diffuser-cone-3", "L34", &ChamberDesign::L34, "D3", &ChamberDesign::D3,
     "D4", &ChamberDesign::D4, true},
    {"belly", "belly", "L45", &ChamberDesign::L45, "D4", &ChamberDesign::D4, "D5",
     &ChamberDesign::D5, false},
    {"baffle cone", "baffle-cone", "L56", &ChamberDesign::L56, "D5", &ChamberDesign::D5, "D6",
     &ChamberDesign::D6, true},
    {"stinger", "stinger", "L67", &ChamberDesign::L67, "D6", &ChamberDesign::D6, "D7",
     &ChamberDesign::D7, false},
};

// The parts that inputs size rather than sections of the chamber.
constexpr Section kExhaustPort{"exhaust port", "exhaust-port", {}, nullptr, {}, nullptr,
                               {}, nullptr, false};
constexpr Section kDiffuser{"diffuser", "diffuser", {}, nullptr, {}, nullptr, {}, nullptr, false};

// The included angle of a cone from diameter a to diameter b, length
// apart, in degrees: twice the angle of its wall to its axis, negative where
// it narrows.
double IncludedAngle(double a, double b, double length) {
  constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;
  return 2.0 * tubrix::Atan((b - a) / (2.0 * length)) * kDegreesPerRadian;
}

bool FiniteCone(double start, double end, double length) {
  return std::isfinite(start) && std::isfinite(end) && std::isfinite(length) && length > 0.0;
}

bool Within(double value, double low, double high) { return value >= low && value <= high; }

class Findings {
 public:
  void Add(const Section& section, std::string_view what, std::string text) {
    list_.push_back({std::string(section.slug) + "-" + std::string(what),
                     std::string(section.name), std::move(text)});
  }
  std::vector<DesignFinding> Take() { return std::move(list_); }

 private:
  std::vector<DesignFinding> list_;
};

void CheckLength(const ChamberDesign& d, const Section& section, Findings& findings) {
  const double length = d.*section.length;
  if (!std::isfinite(length)) {
    findings.Add(section, "length-not-finite",
                 std::string(section.name) + " length is not finite: " +
                     Millimetres(section.lengthLabel, length));
  } else if (length <= 0.0) {
    findings.Add(section, "length-not-positive",
                 std::string(section.name) + " length is not positive: " +
                     Millimetres(section.lengthLabel, length));
  }
}

// "narrows" where the end is the smaller, "does not widen" where the two
// are equal or either is not a number.
void CheckDiffuserCone(const ChamberDesign& d, const Section& section, Findings& findings) {
  const double start = d.*section.start, end = d.*section.end;
  if (start < end) return;
  const bool narrows = start > end;
  findings.Add(section, "not-widening",
               std::string(section.name) + (narrows ? " narrows: " : " does not widen: ") +
                   Millimetres(section.startLabel, start) + (narrows ? " > " : ", ") +
                   Millimetres(section.endLabel, end));
}

void CheckExhaustDuration(const ChamberDesign& d, Findings& findings) {
  const double duration = d.exhaustDuration;
  if (duration >= 360.0) {
    findings.Add(kExhaustPort, "duration-whole-turn",
                 "the exhaust port is open for " + Degrees(duration) +
                     ", a whole turn of the crank or more");
  } else if (!Within(duration, kMinExhaustDuration, kMaxExhaustDuration)) {
    findings.Add(kExhaustPort, "duration-outside-range",
                 "exhaust duration " + Degrees(duration) + " lies outside " +
                     Figure(kMinExhaustDuration) + " to " + Figure(kMaxExhaustDuration) +
                     ", the range of real engines");
  }
}

void CheckExhaustPassage(const ChamberDesign& d, const Section& header, Findings& findings) {
  if (!(d.exhaustInCylinder < 0.0)) return;
  findings.Add(header, "exhaust-passage-negative",
               "the exhaust passage in the cylinder is negative: " +
                   Millimetres("exhaust in cylinder", d.exhaustInCylinder));
}

// The whole diffuser, D1 to D4, as the textbooks give its taper (of finite
// figures: the others are named already), and the horn law that shapes it.
void CheckDiffuser(const ChamberDesign& d, Findings& findings) {
  const double length = (d.L12 + d.L23) + d.L34;
  const double taper = IncludedAngle(d.D1, d.D4, length);
  if (FiniteCone(d.D1, d.D4, length) && !Within(taper, kMinDiffuserTaper, kMaxDiffuserTaper)) {
    findings.Add(kDiffuser, "taper-outside-range",
                 "diffuser's included taper " + Degrees(taper) + " (" + Millimetres("D1", d.D1) +
                     " to " + Millimetres("D4", d.D4) + " over " + Figure(length) +
                     " mm) lies outside " + Figure(kMinDiffuserTaper) + " to " +
                     Figure(kMaxDiffuserTaper) + ", the textbooks' range");
  }
  if (!Within(d.hornCoefficient, kMinHornCoefficient, kMaxHornCoefficient)) {
    findings.Add(kDiffuser, "horn-coefficient-outside-range",
                 "horn coefficient " + Figure(d.hornCoefficient) + " lies outside " +
                     Figure(kMinHornCoefficient) + " to " + Figure(kMaxHornCoefficient) +
                     ", the textbooks' range");
  }
}

// A cone steeper than a builder can roll; its figures must be finite, a
// cone of NaN or infinite figures being named by the other checks.
void CheckSteepness(const ChamberDesign& d, const Section& section, Findings& findings) {
  const double start = d.*section.start, end = d.*section.end, length = d.*section.length;
  if (!section.cone || !FiniteCone(start, end, length)) return;
  const double angle = std::fabs(IncludedAngle(start, end, length));
  if (angle <= kMaxIncludedAngle) return;
  findings.Add(section, "too-steep",
               std::string(section.name) + " is steeper than a builder can roll: included angle " +
                   Degrees(angle) + " (" + Millimetres(section.startLabel, start) + ", " +
                   Millimetres(section.endLabel, end) + ", " +
                   Millimetres(section.lengthLabel, length) + ") over " +
                   Figure(kMaxIncludedAngle));
}

// Too small to be a piece of sheet metal; non-positive and non-finite
// figures are named by the other checks.
void CheckSize(const ChamberDesign& d, const Section& section, Findings& findings) {
  std::string figures;
  const auto add = [&](std::string_view label, double value) {
    if (!figures.empty()) figures += ", ";
    figures += Millimetres(label, value);
  };
  const double start = d.*section.start, end = d.*section.end, length = d.*section.length;
  if (start >= 0.0 && start < kSmallestDiameter) add(section.startLabel, start);
  if (end >= 0.0 && end < kSmallestDiameter) add(section.endLabel, end);
  if (length > 0.0 && length < kShortestLength) add(section.lengthLabel, length);
  if (figures.empty()) return;
  findings.Add(section, "too-small",
               std::string(section.name) + " is too small to make from sheet: " + figures +
                   " (the smallest: " + Millimetres("diameter", kSmallestDiameter) + ", " +
                   Millimetres("length", kShortestLength) + ")");
}

void CheckStingerRatio(const ChamberDesign& d, const Section& stinger, Findings& findings) {
  const double ratio = d.D6 / d.D1;
  if (Within(ratio, kMinStingerRatio, kMaxStingerRatio)) return;
  findings.Add(stinger, "ratio-outside-range",
               "stinger-to-header ratio D6/D1 " + Figure(ratio) + " (" + Millimetres("D6", d.D6) +
                   ", " + Millimetres("D1", d.D1) + ") lies outside " +
                   Figure(kMinStingerRatio) + " to " + Figure(kMaxStingerRatio) +
                   ", the textbooks' range");
}

void CheckBellyRatio(const ChamberDesign& d, const Section& belly, Findings& findings) {
  const double ratio = d.D4 / d.D1;
  if (ratio >= kMinBellyRatio && ratio <= kMaxBellyRatio) return;
  findings.Add(belly, "ratio-outside-range",
               "belly-to-header ratio D4/D1 " + RatioFigure(ratio) + " (" +
                   Millimetres("D4", d.D4) + ", " + Millimetres("D1", d.D1) +
                   ") lies outside " + Figure(kMinBellyRatio) + " to " +
                   Figure(kMaxBellyRatio) + ", the range the model was made for");
}

void CheckBaffleCone(const ChamberDesign& d, const Section& section, Findings& findings) {
  if (d.D6 < d.D5) return;
  findings.Add(section, "not-narrowing",
               std::string(section.name) + " does not narrow: " + Millimetres("D6", d.D6) +
                   (d.D6 > d.D5 ? " > " : ", ") + Millimetres("D5", d.D5));
}

}  // namespace

std::vector<DesignFinding> FindDesignProblems(const ChamberDesign& design) {
  Findings findings;
  CheckExhaustDuration(design, findings);
  for (std::size_t i = 0; i < std::size(kSections); ++i) {
    const Section& section = kSections[i];
    if (section.slug == "header") CheckExhaustPassage(design, section, findings);
    if (section.slug == "diffuser-cone-1") CheckDiffuser(design, findings);
    CheckLength(design, section, findings);
    if (i >= 1 && i <= 3) CheckDiffuserCone(design, section, findings);
    if (section.slug == "belly") CheckBellyRatio(design, section, findings);
    if (section.slug == "baffle-cone") CheckBaffleCone(design, section, findings);
    if (section.slug == "stinger") CheckStingerRatio(design, section, findings);
    CheckSteepness(design, section, findings);
    CheckSize(design, section, findings);
  }
  return findings.Take();
}

std::string FindingIds(const std::vector<DesignFinding>& findings) {
  std::string ids;
  for (const DesignFinding& finding : findings) {
    if (!ids.empty()) ids += ';';
    ids += finding.id;
  }
  return ids;
}
