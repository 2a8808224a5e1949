// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG as a viewer shows it: rsvg-convert's picture of what WriteSvg
// writes against cairo's picture of the same drawing (what the PDF shows,
// and what the SVG used to be), pixel by pixel. Text is drawn by two
// different engines, so single pixels along glyph edges may differ; a
// misplaced line, a wrong arc or a missing text changes many.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "draw/cairo_renderer.h"
#include "draw/chamber_svg.h"
#include "draw/svg_writer.h"
#include "draw/sweep_chart.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface CairoPicture(const Drawing& drawing, double pixelsPerMm) {
  Surface surface(cairo_image_surface_create(
                      CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(drawing.width * pixelsPerMm)),
                      static_cast<int>(std::ceil(drawing.height * pixelsPerMm))),
                  cairo_surface_destroy);
  cairo_t* cairo = cairo_create(surface.get());
  cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
  cairo_paint(cairo);
  cairo_scale(cairo, pixelsPerMm, pixelsPerMm);
  RenderDrawing(cairo, drawing);
  cairo_destroy(cairo);
  cairo_surface_flush(surface.get());
  return surface;
}

// At the same scale as cairo's picture: rsvg-convert gives its size from
// the document's millimetres.
Surface RsvgPicture(const std::string& svg, double pixelsPerMm) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tubrix-svg-picture-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path in = folder / "drawing.svg", out = folder / "drawing.png";
  std::ofstream(in, std::ios::binary) << svg;
  const std::string command = std::string(TUBRIX_RSVG_CONVERT) + " --background-color=white --dpi-x " +
                              std::to_string(pixelsPerMm * 25.4) + " --dpi-y " +
                              std::to_string(pixelsPerMm * 25.4) + " -o '" +
                              out.string() + "' '" + in.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Surface surface(cairo_image_surface_create_from_png(out.c_str()), cairo_surface_destroy);
  std::filesystem::remove_all(folder);
  return surface;
}

double Grey(cairo_surface_t* surface, int x, int y) {
  const unsigned char* pixel = cairo_image_surface_get_data(surface) +
                               y * cairo_image_surface_get_stride(surface) + 4 * x;
  return (pixel[0] + pixel[1] + pixel[2]) / 3.0;
}

// Whether the pixel of `a` has a pixel of nearly its grey (within a third
// of the range) in `b` at most two pixels away: two engines may put a
// glyph's or a line's edge a pixel or two apart (rsvg-convert hints text).
bool HasNearMatch(cairo_surface_t* a, cairo_surface_t* b, int x, int y, int width, int height) {
  const double grey = Grey(a, x, y);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u >= 0 && v >= 0 && u < width && v < height && std::abs(Grey(b, u, v) - grey) <= 85.0) {
        return true;
      }
    }
  }
  return false;
}

// The share of pixels of either picture that the other lacks; the two may
// differ by a pixel in size, as they round the sheet's size apart.
double DifferentShare(cairo_surface_t* a, cairo_surface_t* b) {
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  EXPECT_NEAR(cairo_image_surface_get_width(b), width, 1);
  EXPECT_NEAR(cairo_image_surface_get_height(b), height, 1);
  if (std::abs(cairo_image_surface_get_width(b) - width) > 1 ||
      std::abs(cairo_image_surface_get_height(b) - height) > 1) {
    return 1.0;
  }
  long different = 0;
  const int shared = std::min(width, cairo_image_surface_get_width(b));
  const int sharedHeight = std::min(height, cairo_image_surface_get_height(b));
  for (int y = 0; y < sharedHeight; ++y) {
    for (int x = 0; x < shared; ++x) {
      if (!HasNearMatch(a, b, x, y, shared, sharedHeight) ||
          !HasNearMatch(b, a, x, y, shared, sharedHeight)) {
        ++different;
      }
    }
  }
  return static_cast<double>(different) / (static_cast<double>(shared) * sharedHeight);
}

void ExpectSamePicture(const Drawing& drawing, const std::string& svg, double pixelsPerMm) {
  const Surface cairo = CairoPicture(drawing, pixelsPerMm);
  const Surface rsvg = RsvgPicture(svg, pixelsPerMm);
  ASSERT_EQ(cairo_surface_status(rsvg.get()), CAIRO_STATUS_SUCCESS);
  const double share = DifferentShare(cairo.get(), rsvg.get());
  EXPECT_LT(share, 0.001);
}

TEST(SvgPicture, ChamberSheetLooksAsCairoDrawsIt) {
  ChamberDesign design;
  ComputeChamber(design);
  const PatternSet set(DevelopChamber(design));
  ExpectSamePicture(ChamberSheet(design, set), RenderChamberSvg(design, set).value_or(""), 2.0);
}

TEST(SvgPicture, SweepChartLooksAsCairoDrawsIt) {
  SweepRange range;
  range.input = FindDesignInput("rpm");
  // A range inside the model's: the picture of the chart's lines and
  // texts alone, without the findings' box.
  range.from = 9000.0;
  range.to = 11000.0;
  range.step = 100.0;
  std::vector<double> values;
  ASSERT_FALSE(SweepValues(range, values));
  std::string why;
  const std::optional<SweepChart> chart =
      BuildSweepChart(range, ComputeSweep(ChamberDesign{}, *range.input, values), 9800.0, why);
  ASSERT_TRUE(chart) << why;
  ExpectSamePicture(chart->drawing, RenderSweepChartSvg(*chart).value_or(""), 4.0);
}

}  // namespace
