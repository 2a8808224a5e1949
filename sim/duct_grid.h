// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The pipe as the finite-volume scheme sees it: a straight axis cut into
// cells of equal length, each face with the duct's cross-section there and
// each cell with the volume of the duct between its faces. A section is a
// cone (or a cylinder) from one diameter to another; the duct's area is
// pi D^2 / 4 with D linear in x along each section, and a cell's volume is
// the sum of the exact frustum volumes pi h (D1^2 + D1 D2 + D2^2) / 12 of
// the parts of sections it holds, so that a sudden change of diameter
// between two sections lies inside one cell, whose volume has both areas.

namespace tubrix::sim {

struct DuctSection {
  double length = 0.0;          // m, > 0
  double inletDiameter = 0.0;   // m, > 0
  double outletDiameter = 0.0;  // m, > 0
};

class DuctGrid {
 public:
  // cells > 0; every section's length and diameters finite and > 0 (checked
  // by DuctProblem before; here they are trusted).
  DuctGrid(const std::vector<DuctSection>& sections, int cells);

  int Cells() const { return static_cast<int>(volume_.size()); }
  double Length() const { return length_; }
  double Dx() const { return dx_; }
  double FaceArea(int face) const { return faceArea_[face]; }  // face 0 .. Cells()
  double Volume(int cell) const { return volume_[cell]; }
  // The cell's mean cross-section, V / dx (m2).
  double MeanArea(int cell) const { return meanArea_[cell]; }
  // The cell's hydraulic diameter, from its volume: sqrt(4 V / (pi dx)).
  double Diameter(int cell) const { return diameter_[cell]; }
  double CellCentre(int cell) const { return (cell + 0.5) * dx_; }
  // The cell holding x (m from the inlet), clamped to the pipe.
  int CellAt(double x) const;

 private:
  double length_ = 0.0;
  double dx_ = 0.0;
  std::vector<double> faceArea_;
  std::vector<double> volume_;
  std::vector<double> meanArea_;
  std::vector<double> diameter_;
};

// A one-line refusal naming the first section with a length or diameter
// not finite and > 0 ("section 2: outlet diameter -0.01 m is not > 0"), or
// an empty text.
std::string CheckSections(const std::vector<DuctSection>& sections);

}  // namespace tubrix::sim
