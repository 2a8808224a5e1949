// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/design_findings.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// A figure for a sentence, locale-free: two decimals ("1813.96"), or three
// significant digits with an exponent where two decimals would run to
// dozens of digits ("3.22e+28"); "nan", "inf" and "-inf" as they are.
std::string Figure(double value) {
  if (std::isnan(value)) return "nan";  // whatever its sign bit
  char digits[64];
  const bool fixed = std::isfinite(value) && std::fabs(value) < 1e9;
  const auto end = fixed ? std::to_chars(std::begin(digits), std::end(digits), value,
                                         std::chars_format::fixed, 2)
                         : std::to_chars(std::begin(digits), std::end(digits), value,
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
      const auto end = std::to_chars(out, out + 64, value, std::chars_format::fixed, decimals);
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

struct Section {
  std::string_view name;  // as the sentences say it
  std::string_view slug;  // as the ids write it
  std::string_view lengthLabel;
  double ChamberDesign::*length;
};

constexpr Section kSections[] = {
    {"header", "header", "L01", &ChamberDesign::L01},
    {"diffuser cone 1", "diffuser-cone-1", "L12", &ChamberDesign::L12},
    {"diffuser cone 2", "diffuser-cone-2", "L23", &ChamberDesign::L23},
    {"diffuser cone 3", "diffuser-cone-3", "L34", &ChamberDesign::L34},
    {"belly", "belly", "L45", &ChamberDesign::L45},
    {"baffle cone", "baffle-cone", "L56", &ChamberDesign::L56},
    {"stinger", "stinger", "L67", &ChamberDesign::L67},
};

// Diffuser cone i (1 to 3) runs from the first diameter to the second.
struct Diameters {
  std::string_view startLabel;
  double ChamberDesign::*start;
  std::string_view endLabel;
  double ChamberDesign::*end;
};

constexpr Diameters kDiffuserCones[] = {
    {"D1", &ChamberDesign::D1, "D2", &ChamberDesign::D2},
    {"D2", &ChamberDesign::D2, "D3", &ChamberDesign::D3},
    {"D3", &ChamberDesign::D3, "D4", &ChamberDesign::D4},
};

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
void CheckDiffuserCone(const ChamberDesign& d, const Section& section, const Diameters& cone,
                       Findings& findings) {
  const double start = d.*cone.start, end = d.*cone.end;
  if (start < end) return;
  const bool narrows = start > end;
  findings.Add(section, "not-widening",
               std::string(section.name) + (narrows ? " narrows: " : " does not widen: ") +
                   Millimetres(cone.startLabel, start) + (narrows ? " > " : ", ") +
                   Millimetres(cone.endLabel, end));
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
  for (std::size_t i = 0; i < std::size(kSections); ++i) {
    const Section& section = kSections[i];
    CheckLength(design, section, findings);
    if (i >= 1 && i <= 3) CheckDiffuserCone(design, section, kDiffuserCones[i - 1], findings);
    if (section.slug == "belly") CheckBellyRatio(design, section, findings);
    if (section.slug == "baffle-cone") CheckBaffleCone(design, section, findings);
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
