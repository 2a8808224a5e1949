// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/length_unit.h"
#include "draw/sketch.h"

// The chamber's side profile: its outline from the header to the stinger
// outlet drawn to a given scale, each diameter D0..D7 labelled above its
// station and each length L01..L67 and the total length LT dimensioned
// below. Labels keep their size whatever the scale and are stacked into
// rows so that none overlaps another; with spreadDiameters the diameters'
// labels instead stand side by side in one row, moved apart along it where
// their stations crowd, each joined to its station by a bent leader, so that
// a small profile does not pile them up. Needs finite, positive dimensions.
class ProfileView {
 public:
  // scale: drawing mm per chamber mm (1 = true size); textSize in mm.
  // Labels in `unit` (the drawing itself is in mm whatever the unit).
  ProfileView(const ChamberDesign& design, double scale, double textSize,
              LengthUnit unit = LengthUnit::kMillimetre, bool spreadDiameters = false);

  double Width() const { return std::max(width_, labelsRight_); }
  double Height() const { return height_; }
  // Adds the view to the sketch's drawing, its bounding box's top-left
  // corner at topLeft.
  void Draw(Sketch& sketch, Point topLeft) const;

 private:
  struct Label {
    std::string text;
    double x = 0.0;  // label centre (diameters) or left edge (lengths)
    int row = 0;
  };

  void PlaceDiameterLabels();
  void SpreadDiameterLabels();
  void PlaceLengthLabels();
  void DrawOutline(Sketch& sketch, Point origin) const;
  void DrawDiameters(Sketch& sketch, Point origin) const;
  void DrawLengths(Sketch& sketch, Point origin) const;
  double X(int station) const { return stations_[station] * scale_; }
  double HalfHeight(int station) const { return diameters_[station] * scale_ / 2.0; }

  double scale_;
  double text_;
  std::array<double, 8> stations_{};   // chamber mm from the header start
  std::array<double, 8> diameters_{};  // D0..D7
  std::array<double, 7> lengths_{};    // L01..L67
  double totalLength_ = 0.0;
  std::string totalLabel_;  // "LT 1070.62"
  LengthUnit unit_ = LengthUnit::kMillimetre;
  double maxHalf_ = 0.0;
  std::vector<Label> diameterLabels_;
  std::vector<Label> lengthLabels_;
  int diameterRows_ = 1;
  int lengthRows_ = 1;
  double labelLength_ = 0.0;  // longest diameter label, mm
  double leaderBend_ = 0.0;   // height of the leaders' slanted part, mm
  double width_ = 0.0;
  double labelsRight_ = 0.0;  // where spread labels end
  double height_ = 0.0;
  double axisY_ = 0.0;       // from the top of the view
  double lengthsTop_ = 0.0;  // from the top of the view
};
