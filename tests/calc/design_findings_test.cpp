// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/design_findings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/compute_chamber.h"

namespace {

struct Case {
  const char* name;
  void (*change)(ChamberDesign&);
  std::vector<std::string> ids;
};

std::vector<std::string> Ids(const std::vector<DesignFinding>& findings) {
  std::vector<std::string> ids;
  for (const DesignFinding& finding : findings) ids.push_back(finding.id);
  return ids;
}

ChamberDesign Computed(void (*change)(ChamberDesign&)) {
  ChamberDesign design;
  if (change != nullptr) change(design);
  ComputeChamber(design);
  return design;
}

const Case kCases[] = {
    {"Default", nullptr, {}},
    {"ReadmeExample", [](ChamberDesign& d) { d.rpm = 11500; d.power = 30; }, {}},
    // 60 hp from 125 cc: D3 1813.96 mm ahead of a D4 of 415.71 mm.
    {"Power60",
     [](ChamberDesign& d) { d.power = 60; },
     {"diffuser-cone-3-not-widening", "belly-ratio-outside-range"}},
    // A mean effective pressure of 97 bar: D3 3.25e28 mm.
    {"Rpm1000",
     [](ChamberDesign& d) { d.rpm = 1000; },
     {"diffuser-cone-3-not-widening", "belly-ratio-outside-range"}},
    // A 50 cc engine's belly only 1.38 times its header.
    {"LowPressure",
     [](ChamberDesign& d) { d.displacement = 49.9; d.power = 8; d.rpm = 12000; },
     {"belly-ratio-outside-range"}},
    // The header ends inside the cylinder.
    {"HeaderInsideCylinder",
     [](ChamberDesign& d) { d.exhaustInCylinder = 200; },
     {"header-length-not-positive"}},
    // Below 1 bar the belly is narrower than the header: no power of the
    // negative logarithm, so D2 and D3 are NaN and the baffle cone widens.
    {"NoPower",
     [](ChamberDesign& d) { d.power = 0; },
     {"diffuser-cone-1-not-widening", "diffuser-cone-2-not-widening",
      "diffuser-cone-3-not-widening", "belly-ratio-outside-range", "baffle-cone-not-narrowing"}},
    // A speed so low that every length overflows.
    {"LengthsInfinite",
     [](ChamberDesign& d) { d.rpm = 1e-320; d.power = 0; },
     {"header-length-not-finite", "diffuser-cone-1-length-not-finite",
      "diffuser-cone-1-not-widening", "diffuser-cone-2-length-not-finite",
      "diffuser-cone-2-not-widening", "diffuser-cone-3-length-not-finite",
      "diffuser-cone-3-not-widening", "belly-length-not-finite", "belly-ratio-outside-range",
      "baffle-cone-length-not-finite", "baffle-cone-not-narrowing", "stinger-length-not-finite"}},
};

class DesignFindings : public testing::TestWithParam<Case> {};

TEST_P(DesignFindings, NameTheRulesBroken) {
  const ChamberDesign design = Computed(GetParam().change);
  EXPECT_EQ(Ids(FindDesignProblems(design)), GetParam().ids)
      << "D1 " << design.D1 << " D2 " << design.D2 << " D3 " << design.D3 << " D4 " << design.D4
      << " D5 " << design.D5 << " D6 " << design.D6 << " L01 " << design.L01;
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignFindings, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(DesignFindingSentences, CarryTheFigures) {
  const std::vector<DesignFinding> findings =
      FindDesignProblems(Computed([](ChamberDesign& d) { d.power = 60; }));
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].section, "diffuser cone 3");
  EXPECT_EQ(findings[0].text, "diffuser cone 3 narrows: D3 1813.96 mm > D4 415.71 mm");
  EXPECT_EQ(findings[1].section, "belly");
  EXPECT_EQ(findings[1].text,
            "belly-to-header ratio D4/D1 22.41 (D4 415.71 mm, D1 18.55 mm) lies outside 2.00 "
            "to 3.10, the range the model was made for");
  EXPECT_EQ(FindingIds(findings), "diffuser-cone-3-not-widening;belly-ratio-outside-range");
  EXPECT_EQ(FindingIds({}), "");

  const std::vector<DesignFinding> huge =
      FindDesignProblems(Computed([](ChamberDesign& d) { d.rpm = 1000; }));
  ASSERT_FALSE(huge.empty());
  EXPECT_EQ(huge[0].text, "diffuser cone 3 narrows: D3 3.25e+28 mm > D4 4029149.80 mm");
}

// Exactly at the ends of the range the model was made for is within it;
// just past them is not.
TEST(DesignFindingSentences, BellyRatioRangeIncludesItsEnds) {
  ChamberDesign design;
  ComputeChamber(design);
  const auto ratioFound = [&](double d4) {
    design.D4 = d4;
    design.D3 = std::min(design.D3, d4 * 0.99);
    for (const DesignFinding& f : FindDesignProblems(design)) {
      if (f.id == "belly-ratio-outside-range") return true;
    }
    return false;
  };
  EXPECT_FALSE(ratioFound(design.D1 * kMinBellyRatio));
  EXPECT_FALSE(ratioFound(design.D1 * kMaxBellyRatio));
  EXPECT_TRUE(ratioFound(std::nextafter(design.D1 * kMinBellyRatio, 0.0)));
  EXPECT_TRUE(ratioFound(std::nextafter(design.D1 * kMaxBellyRatio, 1e9)));
  EXPECT_TRUE(ratioFound(std::numeric_limits<double>::quiet_NaN()));
}

// Just past an end, the sentence shows the digits that put it there.
TEST(DesignFindingSentences, RatioJustPastAnEndShowsWhy) {
  ChamberDesign design;
  ComputeChamber(design);
  design.D4 = design.D1 * 3.1004;
  design.D3 = design.D4 * 0.9;
  const std::vector<DesignFinding> findings = FindDesignProblems(design);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_NE(findings[0].text.find("D4/D1 3.1004 ("), std::string::npos) << findings[0].text;
}

}  // namespace
