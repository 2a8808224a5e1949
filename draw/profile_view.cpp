// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/profile_view.h"

#include <algorithm>

#include "draw/label_rows.h"
#include "draw/pattern_set.h"

namespace {

constexpr const char* kLengthNames[] = {"L01", "L12", "L23", "L34", "L45", "L56", "L67"};

double RowHeight(double text) { return text * 1.3 + 2.5; }

}  // namespace

ProfileView::ProfileView(const ChamberDesign& design, double scale, double textSize,
                         LengthUnit unit, bool spreadDiameters)
    : scale_(scale), text_(textSize) {
  diameters_ = {design.D0, design.D1, design.D2, design.D3,
                design.D4, design.D5, design.D6, design.D7};
  lengths_ = {design.L01, design.L12, design.L23, design.L34, design.L45, design.L56, design.L67};
  for (std::size_t i = 0; i < lengths_.size(); ++i) stations_[i + 1] = stations_[i] + lengths_[i];
  unit_ = unit;
  totalLength_ = design.TotalLength();
  totalLabel_ = "LT " + Length(totalLength_, unit);
  for (int i = 0; i < 8; ++i) maxHalf_ = std::max(maxHalf_, HalfHeight(i));
  width_ = X(7);
  PlaceDiameterLabels();
  if (spreadDiameters && diameterRows_ > 1) SpreadDiameterLabels();
  PlaceLengthLabels();
  const double above = diameterRows_ * (labelLength_ + 3.0) + leaderBend_;
  axisY_ = above + maxHalf_;
  lengthsTop_ = axisY_ + maxHalf_ + 2.0;
  height_ = lengthsTop_ + (lengthRows_ + 1) * RowHeight(text_);
}

void ProfileView::PlaceDiameterLabels() {
  LabelRows rows(0.8);
  for (int i = 0; i < 8; ++i) {
    // Not "D" + std::to_string(i): GCC 12 sees a false overlap (-Wrestrict) there.
    Label label{std::string("D")
                    .append(std::to_string(i))
                    .append(" ")
                    .append(Length(diameters_[i], unit_)),
                X(i), 0};
    labelLength_ = std::max(labelLength_, Sketch::TextWidth(label.text, text_));
    label.x = std::clamp(label.x, text_ / 2.0, width_ - text_ / 2.0);
    label.row = rows.Place(label.x - text_ / 2.0, label.x + text_ / 2.0);
    diameterLabels_.push_back(label);
  }
  diameterRows_ = rows.RowCount();
}

// One row: each label at least its width and 0.8 mm from the next, in the
// stations' order, a crowd of them centred on their stations as far as the
// view's left edge allows; the view grows to the right to hold them.
void ProfileView::SpreadDiameterLabels() {
  const double pitch = text_ + 0.8;
  struct Cluster {
    double first;  // the first label's position
    int from, count;
  };
  std::vector<Cluster> clusters;
  for (int i = 0; i < 8; ++i) {
    clusters.push_back({X(i), i, 1});
    // Merged with the cluster before while they crowd, centred on the
    // mean of their stations.
    while (clusters.size() > 1) {
      Cluster& last = clusters.back();
      const Cluster& before = clusters[clusters.size() - 2];
      if (before.first + before.count * pitch <= last.first) break;
      Cluster merged{0.0, before.from, before.count + last.count};
      double sum = 0.0;
      for (int k = merged.from; k < merged.from + merged.count; ++k) sum += X(k);
      merged.first = sum / merged.count - (merged.count - 1) * pitch / 2.0;
      clusters.pop_back();
      clusters.back() = merged;
    }
  }
  double low = text_ / 2.0;
  for (const Cluster& cluster : clusters) {
    const double first = std::max(cluster.first, low);
    for (int k = 0; k < cluster.count; ++k) {
      diameterLabels_[static_cast<std::size_t>(cluster.from + k)].x = first + k * pitch;
      diameterLabels_[static_cast<std::size_t>(cluster.from + k)].row = 0;
    }
    low = first + cluster.count * pitch;
  }
  diameterRows_ = 1;
  leaderBend_ = 4.0;
  labelsRight_ = diameterLabels_.back().x + text_ / 2.0;
}

void ProfileView::PlaceLengthLabels() {
  LabelRows rows(2.0);
  for (int i = 0; i < 7; ++i) {
    Label label{std::string(kLengthNames[i]) + " " + Length(lengths_[i], unit_), 0.0, 0};
    const double textWidth = Sketch::TextWidth(label.text, text_);
    const double centre = (X(i) + X(i + 1)) / 2.0;
    label.x = std::clamp(centre - textWidth / 2.0, 0.0, std::max(0.0, width_ - textWidth));
    // The dimension line spans the section; the label must not run over
    // another one's line in the same row.
    label.row = rows.Place(std::min(label.x, X(i)), std::max(label.x + textWidth, X(i + 1)));
    lengthLabels_.push_back(label);
  }
  lengthRows_ = rows.RowCount();
}

void ProfileView::Draw(Sketch& sketch, Point topLeft) const {
  DrawOutline(sketch, topLeft);
  DrawDiameters(sketch, topLeft);
  DrawLengths(sketch, topLeft);
}

void ProfileView::DrawOutline(Sketch& sketch, Point origin) const {
  const double axis = origin.y + axisY_;
  sketch.SetInk(Ink::kGuide);
  sketch.Line({origin.x - 3.0, axis}, {origin.x + width_ + 3.0, axis});
  sketch.SetInk(Ink::kOutline);
  std::vector<Point> outline;
  for (int i = 0; i < 8; ++i) outline.push_back({origin.x + X(i), axis - HalfHeight(i)});
  for (int i = 7; i >= 0; --i) outline.push_back({origin.x + X(i), axis + HalfHeight(i)});
  sketch.Add(Path::Through(outline, true));
  // The joints between sections, where the builder welds.
  for (int i = 1; i < 7; ++i) {
    sketch.Line({origin.x + X(i), axis - HalfHeight(i)}, {origin.x + X(i), axis + HalfHeight(i)});
  }
}

void ProfileView::DrawDiameters(Sketch& sketch, Point origin) const {
  const double axis = origin.y + axisY_;
  const double rowPitch = labelLength_ + 3.0;
  for (int i = 0; i < 8; ++i) {
    const Label& label = diameterLabels_[i];
    const double bottom = axis - maxHalf_ - 1.5 - leaderBend_ - label.row * rowPitch;
    sketch.SetInk(Ink::kDimension);
    if (leaderBend_ > 0.0) {
      // Up from the station, then slanting to the label.
      const double bend = bottom + 0.5 + leaderBend_;
      sketch.Line({origin.x + X(i), axis - HalfHeight(i)}, {origin.x + X(i), bend});
      sketch.Line({origin.x + X(i), bend}, {origin.x + label.x, bottom + 0.5});
      sketch.TextUp({origin.x + label.x + text_ * 0.36, bottom}, label.text, text_);
      continue;
    }
    sketch.Line({origin.x + X(i), axis - HalfHeight(i)}, {origin.x + X(i), bottom + 0.5});
    if (label.x != X(i)) {
      sketch.Line({origin.x + X(i), bottom + 0.5}, {origin.x + label.x, bottom + 0.5});
    }
    sketch.TextUp({origin.x + label.x + text_ * 0.36, bottom}, label.text, text_);
  }
}

void ProfileView::DrawLengths(Sketch& sketch, Point origin) const {
  const double rowH = RowHeight(text_);
  auto lineY = [&](int row) { return origin.y + lengthsTop_ + row * rowH + text_ * 1.3 + 0.5; };
  for (int i = 0; i < 8; ++i) {
    int deepest = lengthRows_;  // the total-length row reaches the two ends
    if (i > 0 && i < 7) {
      deepest = std::max(lengthLabels_[i - 1].row, lengthLabels_[i].row);
    }
    sketch.SetInk(Ink::kDimension);
    sketch.Line({origin.x + X(i), origin.y + axisY_ + HalfHeight(i) + 1.0},
                {origin.x + X(i), lineY(deepest) + 1.5});
  }
  for (int i = 0; i < 7; ++i) {
    const Label& label = lengthLabels_[i];
    const double y = lineY(label.row);
    sketch.Dimension(origin.x + X(i), origin.x + X(i + 1), y);
    sketch.Text({origin.x + label.x, y - 0.8}, label.text, text_, Align::kLeft, true);
  }
  const double y = lineY(lengthRows_);
  sketch.Dimension(origin.x + X(0), origin.x + X(7), y);
  sketch.Text({origin.x + width_ / 2.0, y - 0.8}, totalLabel_, text_,
              Align::kCentre, true);
}
