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
     {"diffuser-taper-outside-range", "diffuser-cone-2-too-steep", "diffuser-cone-3-not-widening",
      "diffuser-cone-3-too-steep", "belly-ratio-outside-range", "baffle-cone-too-steep"}},
    // A mean effective pressure of 97 bar: D3 3.25e28 mm.
    {"Rpm1000",
     [](ChamberDesign& d) { d.rpm = 1000; },
     {"header-too-small", "diffuser-taper-outside-range", "diffuser-cone-1-too-steep",
      "diffuser-cone-1-too-small", "diffuser-cone-2-too-steep", "diffuser-cone-3-not-widening",
      "diffuser-cone-3-too-steep", "belly-ratio-outside-range", "baffle-cone-too-steep",
      "baffle-cone-too-small", "stinger-ratio-outside-range", "stinger-too-small"}},
    // A 50 cc engine's belly only 1.38 times its header.
    {"LowPressure",
     [](ChamberDesign& d) { d.displacement = 49.9; d.power = 8; d.rpm = 12000; },
     {"diffuser-taper-outside-range", "belly-ratio-outside-range"}},
    // The header ends inside the cylinder.
    {"HeaderInsideCylinder",
     [](ChamberDesign& d) { d.exhaustInCylinder = 200; },
     {"header-length-not-positive"}},
    // Below 1 bar the belly is narrower than the header: no power of the
    // negative logarithm, so D2 and D3 are NaN and the baffle cone widens.
    {"NoPower",
     [](ChamberDesign& d) { d.power = 0; },
     {"diffuser-taper-outside-range", "diffuser-cone-1-not-widening",
      "diffuser-cone-2-not-widening", "diffuser-cone-3-not-widening", "belly-ratio-outside-range",
      "baffle-cone-not-narrowing"}},
    // A speed so low that every length overflows.
    {"LengthsInfinite",
     [](ChamberDesign& d) { d.rpm = 1e-320; d.power = 0; },
     {"header-length-not-finite", "diffuser-cone-1-length-not-finite",
      "diffuser-cone-1-not-widening", "diffuser-cone-2-length-not-finite",
      "diffuser-cone-2-not-widening", "diffuser-cone-3-length-not-finite",
      "diffuser-cone-3-not-widening", "belly-length-not-finite", "belly-ratio-outside-range",
      "baffle-cone-length-not-finite", "baffle-cone-not-narrowing", "stinger-length-not-finite"}},
    // Real engines lie within every range: a 125 cc enduro engine (30 hp at
    // 10,000 rpm, a 188 degree exhaust) and a 250 cc one (45 hp at 8,000).
    {"Enduro125",
     [](ChamberDesign& d) {
       d.exhaustDuration = 188; d.portHeight = 28; d.portWidth = 40; d.exhaustInCylinder = 50;
       d.power = 30; d.rpm = 10000;
     },
     {}},
    {"Enduro250",
     [](ChamberDesign& d) {
       d.displacement = 249; d.exhaustDuration = 186; d.portHeight = 30; d.portWidth = 52;
       d.exhaustInCylinder = 60; d.power = 45; d.rpm = 8000;
     },
     {}},
    // A port open for two turns, and a chamber four times as long whose
    // diffuser then widens by 1.6 degrees.
    {"DurationWholeTurn",
     [](ChamberDesign& d) { d.exhaustDuration = 720; },
     {"exhaust-port-duration-whole-turn", "diffuser-taper-outside-range"}},
    {"DurationShort",
     [](ChamberDesign& d) { d.exhaustDuration = 140; },
     {"exhaust-port-duration-outside-range"}},
    // 5 m of exhaust passage ahead of a piston: a 5 m header.
    {"PassageNegative",
     [](ChamberDesign& d) { d.exhaustInCylinder = -5000; },
     {"header-exhaust-passage-negative"}},
    {"HornCoefficientHigh",
     [](ChamberDesign& d) { d.hornCoefficient = 2.5; },
     {"diffuser-horn-coefficient-outside-range"}},
    // A port of 1e-300 mm: every diameter about 1e-150 mm.
    {"PortVanishing",
     [](ChamberDesign& d) { d.portWidth = 1e-300; },
     {"header-too-small", "diffuser-taper-outside-range", "diffuser-cone-1-too-small",
      "diffuser-cone-2-too-small", "diffuser-cone-3-too-small", "belly-too-small",
      "baffle-cone-too-small", "stinger-too-small"}},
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
  ASSERT_EQ(findings.size(), 6u);
  const auto text = [&](const std::string& id) {
    for (const DesignFinding& f : findings) {
      if (f.id == id) return f.section + ": " + f.text;
    }
    return std::string("(none)");
  };
  EXPECT_EQ(text("diffuser-cone-3-not-widening"),
            "diffuser cone 3: diffuser cone 3 narrows: D3 1813.96 mm > D4 415.71 mm");
  EXPECT_EQ(text("belly-ratio-outside-range"),
            "belly: belly-to-header ratio D4/D1 22.41 (D4 415.71 mm, D1 18.55 mm) lies outside "
            "2.00 to 3.10, the range the model was made for");
  EXPECT_EQ(FindingIds({}), "");

  const std::vector<DesignFinding> huge =
      FindDesignProblems(Computed([](ChamberDesign& d) { d.rpm = 1000; }));
  ASSERT_GE(huge.size(), 6u);
  EXPECT_EQ(huge[0].text,
            "header is too small to make from sheet: D0 0.24 mm, D1 0.24 mm (the smallest: "
            "diameter 5.00 mm, length 1.00 mm)");
  EXPECT_EQ(huge[5].text, "diffuser cone 3 narrows: D3 3.25e+28 mm > D4 4029149.80 mm");

  const std::vector<DesignFinding> turn =
      FindDesignProblems(Computed([](ChamberDesign& d) { d.exhaustDuration = 720; }));
  ASSERT_EQ(turn.size(), 2u);
  EXPECT_EQ(turn[0].section, "exhaust port");
  EXPECT_EQ(turn[0].text,
            "the exhaust port is open for 720.00 degrees, a whole turn of the crank or more");
}

// A hand-made design: every section a plain pipe of 40 mm, the diffuser and
// the baffle cone then set to the figures a case needs.
ChamberDesign Pipes() {
  ChamberDesign d;
  for (double ChamberDesign::*diameter :
       {&ChamberDesign::D0, &ChamberDesign::D1, &ChamberDesign::D2, &ChamberDesign::D3,
        &ChamberDesign::D4, &ChamberDesign::D5, &ChamberDesign::D6, &ChamberDesign::D7}) {
    d.*diameter = 40.0;
  }
  for (double ChamberDesign::*length :
       {&ChamberDesign::L01, &ChamberDesign::L12, &ChamberDesign::L23, &ChamberDesign::L34,
        &ChamberDesign::L45, &ChamberDesign::L56, &ChamberDesign::L67}) {
    d.*length = 100.0;
  }
  return d;
}

bool Has(const ChamberDesign& d, const std::string& id) {
  for (const DesignFinding& f : FindDesignProblems(d)) {
    if (f.id == id) return true;
  }
  return false;
}

// The length over which a cone from diameter a to b has the included angle
// `degrees`, from the C library's tangent.
double LengthFor(double a, double b, double degrees) {
  return std::fabs(b - a) / 2.0 / std::tan(degrees / 2.0 * 3.141592653589793 / 180.0);
}

// Each range holds just inside its ends and fails just outside them,
// measured with figures worked out here independently of the code.
TEST(DesignFindingSentences, RangesHoldToTheirEnds) {
  // The baffle cone, 100 mm to 20 mm: 59.9 degrees rolls, 60.1 does not.
  ChamberDesign baffle = Pipes();
  baffle.D5 = 100.0;
  baffle.D6 = baffle.D7 = 20.0;
  baffle.L56 = LengthFor(100.0, 20.0, 59.9);
  EXPECT_FALSE(Has(baffle, "baffle-cone-too-steep"));
  baffle.L56 = LengthFor(100.0, 20.0, 60.1);
  EXPECT_TRUE(Has(baffle, "baffle-cone-too-steep"));

  // The diffuser, 40 mm to 100 mm over its three cones' lengths: 5 to 10
  // degrees included.
  ChamberDesign diffuser = Pipes();
  diffuser.D2 = 60.0;
  diffuser.D3 = 80.0;
  diffuser.D4 = diffuser.D5 = 100.0;
  diffuser.D6 = diffuser.D7 = 24.0;
  const auto taperOutside = [&](double degrees) {
    const double third = LengthFor(40.0, 100.0, degrees) / 3.0;
    diffuser.L12 = diffuser.L23 = diffuser.L34 = third;
    return Has(diffuser, "diffuser-taper-outside-range");
  };
  EXPECT_TRUE(taperOutside(4.99));
  EXPECT_FALSE(taperOutside(5.01));
  EXPECT_FALSE(taperOutside(9.99));
  EXPECT_TRUE(taperOutside(10.01));

  // The stinger against the header: D6/D1 from 0.5 to 0.7.
  ChamberDesign stinger = diffuser;
  stinger.L12 = stinger.L23 = stinger.L34 = LengthFor(40.0, 100.0, 8.0) / 3.0;
  for (const auto& [d6, outside] : {std::pair{19.9, true}, std::pair{20.0, false},
                                    std::pair{28.0, false}, std::pair{28.1, true}}) {
    stinger.D6 = stinger.D7 = d6;
    EXPECT_EQ(Has(stinger, "stinger-ratio-outside-range"), outside) << "D6 " << d6;
  }
  stinger.D6 = stinger.D7 = 24.0;
  EXPECT_TRUE(FindDesignProblems(stinger).empty());

  // Sheet metal: a diameter of 5 mm and a length of 1 mm are the least.
  ChamberDesign small = Pipes();
  small.D6 = small.D7 = 5.0;
  small.L67 = 1.0;
  EXPECT_FALSE(Has(small, "stinger-too-small"));
  small.L67 = 0.99;
  EXPECT_TRUE(Has(small, "stinger-too-small"));
  small.L67 = 1.0;
  small.D7 = 4.99;
  EXPECT_TRUE(Has(small, "stinger-too-small"));

  // The exhaust duration of real engines, 150 to 215 degrees, and less
  // than a turn.
  for (const auto& [duration, id] :
       {std::pair{149.9, "exhaust-port-duration-outside-range"},
        std::pair{215.1, "exhaust-port-duration-outside-range"},
        std::pair{359.9, "exhaust-port-duration-outside-range"},
        std::pair{360.0, "exhaust-port-duration-whole-turn"}}) {
    ChamberDesign d = Pipes();
    d.exhaustDuration = duration;
    EXPECT_TRUE(Has(d, id)) << duration;
  }
  ChamberDesign inside = Pipes();
  inside.exhaustDuration = 150.0;
  EXPECT_FALSE(Has(inside, "exhaust-port-duration-outside-range"));
  inside.exhaustDuration = 215.0;
  EXPECT_FALSE(Has(inside, "exhaust-port-duration-outside-range"));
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
