// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/label_rows.h"

namespace {

// Two spans clash when they come within `gap` of each other: with gap 2, an existing [10, 20]
// refuses a new [21, 30], since 21 < 20 + 2.
template <typename Row>
bool Fits(const Row& row, double left, double right, double gap) {
  for (const auto& span : row) {
    if (left < span.right + gap && span.left < right + gap) return false;
  }
  return true;
}

}  // namespace

int LabelRows::Place(double left, double right) {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (Fits(rows_[row], left, right, gap_)) {
      rows_[row].push_back({left, right});
      return static_cast<int>(row);
    }
  }
  // When no row has room, a new outermost row starts with this label alone.
  rows_.push_back({{left, right}});
  return static_cast<int>(rows_.size()) - 1;
}
