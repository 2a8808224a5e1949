// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/duct_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tubrix::sim {
namespace {

constexpr double kPi = std::numbers::pi;

double DiameterAt(const DuctSection& s, double t) {
  return s.inletDiameter + (s.outletDiameter - s.inletDiameter) * t;
}

double Frustum(double h, double d1, double d2) {
  return kPi * h * (d1 * d1 + d1 * d2 + d2 * d2) / 12.0;
}

std::string Refusal(std::size_t index, const char* what, double value) {
  char text[128];
  std::snprintf(text, sizeof text, "section %zu: %s %.6g m is not a finite number > 0", index + 1,
                what, value);
  return text;
}

}  // namespace

std::string CheckSections(const std::vector<DuctSection>& sections) {
  if (sections.empty()) return "the pipe has no sections";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const DuctSection& s = sections[i];
    if (!(std::isfinite(s.length) && s.length > 0.0)) return Refusal(i, "length", s.length);
    if (!(std::isfinite(s.inletDiameter) && s.inletDiameter > 0.0))
      return Refusal(i, "inlet diameter", s.inletDiameter);
    if (!(std::isfinite(s.outletDiameter) && s.outletDiameter > 0.0)) {
      return Refusal(i, "outlet diameter", s.outletDiameter);
    }
  }
  return {};
}

DuctGrid::DuctGrid(const std::vector<DuctSection>& sections, int cells) {
  for (const DuctSection& s : sections) length_ += s.length;
  dx_ = length_ / cells;
  faceArea_.assign(cells + 1, 0.0);
  volume_.assign(cells, 0.0);
  diameter_.assign(cells, 0.0);
  meanArea_.assign(cells, 0.0);
  // Section start positions.
  std::vector<double> start(sections.size() + 1, 0.0);
  for (std::size_t i = 0; i < sections.size(); ++i) start[i + 1] = start[i] + sections[i].length;
  auto diameterAt = [&](double x, bool fromLeft) {
    // The section that holds x; at a joint, the one on the side asked for.
    std::size_t i = 0;
    while (i + 1 < sections.size() && (fromLeft ? x > start[i + 1] : x >= start[i + 1])) ++i;
    const double t = std::clamp((x - start[i]) / sections[i].length, 0.0, 1.0);
    return DiameterAt(sections[i], t);
  };
  for (int f = 0; f <= cells; ++f) {
    const double x = f == cells ? length_ : f * dx_;
    const double d = diameterAt(x, f == cells);
    faceArea_[f] = kPi * d * d / 4.0;
  }
  for (int c = 0; c < cells; ++c) {
    const double x0 = c * dx_;
    const double x1 = c + 1 == cells ? length_ : (c + 1) * dx_;
    // The cell's span cut at every joint inside it.
    double volume = 0.0;
    double a = x0;
    while (a < x1) {
      double b = x1;
      for (double joint : start) {
        if (joint > a && joint < b) b = joint;
      }
      volume += Frustum(b - a, diameterAt(a, false), diameterAt(b, true));
      a = b;
    }
    volume_[c] = volume;
    meanArea_[c] = volume / (x1 - x0);
    diameter_[c] = std::sqrt(4.0 * volume / (kPi * (x1 - x0)));
  }
}

int DuctGrid::CellAt(double x) const {
  const int cell = static_cast<int>(std::floor(x / dx_));
  return std::clamp(cell, 0, Cells() - 1);
}

}  // namespace tubrix::sim
