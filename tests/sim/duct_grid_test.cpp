// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/duct_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tubrix::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The cells' volumes add up to the sections' exact frustum volumes, a joint
// inside a cell included, and the faces carry the duct's area there.
TEST(DuctGrid, VolumesAndAreasFollowTheSections) {
  const DuctGrid grid({{0.1, 0.04, 0.04}, {0.25, 0.04, 0.1}, {0.05, 0.02, 0.02}}, 7);
  double total = 0.0;
  for (int i = 0; i < grid.Cells(); ++i) total += grid.Volume(i);
  const double exact = kPi * 0.1 * 0.04 * 0.04 / 4.0 +
                       kPi * 0.25 * (0.04 * 0.04 + 0.04 * 0.1 + 0.1 * 0.1) / 12.0 +
                       kPi * 0.05 * 0.02 * 0.02 / 4.0;
  EXPECT_NEAR(total, exact, 1e-15);
  EXPECT_DOUBLE_EQ(grid.Length(), 0.4);
  EXPECT_DOUBLE_EQ(grid.FaceArea(0), kPi * 0.04 * 0.04 / 4.0);
  EXPECT_DOUBLE_EQ(grid.FaceArea(7), kPi * 0.02 * 0.02 / 4.0);
  const double d = 0.04 + 0.06 * (2.0 * 0.4 / 7.0 - 0.1) / 0.25;
  EXPECT_NEAR(grid.FaceArea(2), kPi * d * d / 4.0, 1e-15);
  EXPECT_EQ(grid.CellAt(-1.0), 0);
  EXPECT_EQ(grid.CellAt(0.39), 6);
}

struct BadSection {
  const char* name;
  DuctSection section;
  const char* message;
};

TEST(DuctGrid, RefusesSectionsOutOfRange) {
  const BadSection cases[] = {
      {"negative length",
       {-0.1, 0.04, 0.04},
       "section 2: length -0.1 m is not a finite number > 0"},
      {"zero inlet", {0.1, 0.0, 0.04}, "section 2: inlet diameter 0 m is not a finite number > 0"},
      {"nan outlet",
       {0.1, 0.04, std::nan("")},
       "section 2: outlet diameter nan m is not a finite number > 0"},
      {"infinite length",
       {INFINITY, 0.04, 0.04},
       "section 2: length inf m is not a finite number > 0"},
  };
  for (const BadSection& c : cases) {
    EXPECT_EQ(CheckSections({{0.1, 0.04, 0.04}, c.section}), c.message) << c.name;
  }
  EXPECT_EQ(CheckSections({}), "the pipe has no sections");
  EXPECT_EQ(CheckSections({{0.1, 0.04, 0.04}}), "");
}

}  // namespace
}  // namespace tubrix::sim
