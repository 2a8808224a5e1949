// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "draw/drawing.h"

// A rectangle on a page that a drawing is cut off at, in mm from the page's
// top-left corner.
struct PageClip {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// Where laid-out pages go: a document format that renders drawings on pages
// of a size in mm (y downwards, the origin at the page's top-left corner).
// The layout calls BeginPage, then Draw any number of times, then EndPage,
// for each page in turn; the format computes no geometry of its own.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // A new page of width x height mm.
  virtual void BeginPage(double width, double height) = 0;
  // Every shape of the drawing, moved by `offset` mm, over what the page
  // holds so far; nothing of it outside `clip` when one is given.
  virtual void Draw(const Drawing& drawing, Point offset, const std::optional<PageClip>& clip) = 0;
  virtual void EndPage() = 0;
};
