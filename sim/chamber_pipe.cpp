// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chamber_pipe.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tubrix::sim {
namespace {

constexpr std::array<const char*, 8> kNames{"exhaust passage", "header",          "diffuser cone 1",
                                            "diffuser cone 2", "diffuser cone 3", "belly",
                                            "baffle cone",     "stinger"};

}  // namespace

std::vector<DuctSection> ChamberSections(const ChamberDesign& d) {
  const double port = std::sqrt(4.0 * d.portWidth * d.portHeight / std::numbers::pi);
  const double mm = 0.001;
  return {{d.exhaustInCylinder * mm, port * mm, d.D0 * mm},
          {d.L01 * mm, d.D0 * mm, d.D1 * mm},
          {d.L12 * mm, d.D1 * mm, d.D2 * mm},
          {d.L23 * mm, d.D2 * mm, d.D3 * mm},
          {d.L34 * mm, d.D3 * mm, d.D4 * mm},
          {d.L45 * mm, d.D4 * mm, d.D5 * mm},
          {d.L56 * mm, d.D5 * mm, d.D6 * mm},
          {d.L67 * mm, d.D6 * mm, d.D7 * mm}};
}

const char* ChamberSectionName(std::size_t index) {
  return index < kNames.size() ? kNames[index] : "section";
}

std::string CheckChamberSections(const ChamberDesign& design) {
  const std::vector<DuctSection> sections = ChamberSections(design);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const struct {
      const char* what;
      double value;
    } figures[] = {{"length", sections[i].length},
                   {"diameter at its start", sections[i].inletDiameter},
                   {"diameter at its end", sections[i].outletDiameter}};
    for (const auto& f : figures) {
      if (!(std::isfinite(f.value) && f.value > 0.0)) {
        char text[160];
        std::snprintf(text, sizeof text, "%s: %s %.6g mm is not a finite number > 0", kNames[i],
                      f.what, f.value * 1000.0);
        return text;
      }
    }
  }
  return {};
}

}  // namespace tubrix::sim
