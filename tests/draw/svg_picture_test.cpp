// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG as a viewer shows it against the PDF of the same drawing, pixel
// by pixel: rsvg-convert's rendering of what WriteSvg writes and our own
// PDF writer's pages, both turned into pixels by poppler's pdftoppm (the
// SVG through the PDF rsvg-convert makes of it). Text is drawn by two
// different engines, so single pixels along glyph edges may differ; a
// misplaced line, a wrong arc or a missing text changes many.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "draw/chamber_svg.h"
#include "draw/pdf_document.h"
#include "draw/svg_writer.h"
#include "draw/sweep_chart.h"

namespace {

// An RGB picture as pdftoppm writes it (binary PPM); empty when unread.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

Picture ReadPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  Picture picture;
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return picture;
  picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(picture.rgb.data()),
          static_cast<std::streamsize>(picture.rgb.size()));
  if (!in) return {};
  picture.width = width;
  picture.height = height;
  return picture;
}

int Run(const std::string& command) {
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
  return status;
}

// The PDF's one page in pixels, `pixelsPerMm` to the mm, on white.
Picture PdfPicture(const std::filesystem::path& pdf, double pixelsPerMm) {
  const std::filesystem::path out = pdf.parent_path() / (pdf.stem().string() + "-picture");
  Run("pdftoppm -singlefile -r " + std::to_string(pixelsPerMm * 25.4) + " '" + pdf.string() +
      "' '" + out.string() + "'");
  return ReadPpm(out.string() + ".ppm");
}

struct Pictures {
  Picture svg;
  Picture pdf;
};

// The SVG's and the drawing's PDF's pictures at the same scale.
Pictures PicturesOf(const Drawing& drawing, const std::string& svg, double pixelsPerMm) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tubrix-svg-picture-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path in = folder / "drawing.svg", svgPdf = folder / "svg.pdf",
                              ownPdf = folder / "own.pdf";
  std::ofstream(in, std::ios::binary) << svg;
  std::ofstream(ownPdf, std::ios::binary) << WritePdfPage(drawing);
  Run(std::string(TUBRIX_RSVG_CONVERT) + " -f pdf --background-color=white -o '" +
      svgPdf.string() + "' '" + in.string() + "'");
  Pictures pictures{PdfPicture(svgPdf, pixelsPerMm), PdfPicture(ownPdf, pixelsPerMm)};
  std::filesystem::remove_all(folder);
  return pictures;
}

double Grey(const Picture& picture, int x, int y) {
  const unsigned char* pixel =
      picture.rgb.data() + (static_cast<std::size_t>(y) * picture.width + x) * 3;
  return (pixel[0] + pixel[1] + pixel[2]) / 3.0;
}

// Whether the pixel of `a` has a pixel of nearly its grey (within a third
// of the range) in `b` at most two pixels away: two engines may put a
// glyph's or a line's edge a pixel or two apart (rsvg-convert hints text).
bool HasNearMatch(const Picture& a, const Picture& b, int x, int y, int width, int height) {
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
double DifferentShare(const Picture& a, const Picture& b) {
  const int width = a.width, height = a.height;
  EXPECT_NEAR(b.width, width, 1);
  EXPECT_NEAR(b.height, height, 1);
  if (std::abs(b.width - width) > 1 || std::abs(b.height - height) > 1) return 1.0;
  long different = 0;
  const int shared = std::min(width, b.width);
  const int sharedHeight = std::min(height, b.height);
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
  const Pictures pictures = PicturesOf(drawing, svg, pixelsPerMm);
  ASSERT_GT(pictures.svg.width, 0);
  ASSERT_GT(pictures.pdf.width, 0);
  const double share = DifferentShare(pictures.pdf, pictures.svg);
  EXPECT_LT(share, 0.001);
}

TEST(SvgPicture, ChamberSheetLooksAsItsPdf) {
  ChamberDesign design;
  ComputeChamber(design);
  const PatternSet set(DevelopChamber(design));
  ExpectSamePicture(ChamberSheet(design, set), RenderChamberSvg(design, set).value_or(""), 2.0);
}

TEST(SvgPicture, SweepChartLooksAsItsPdf) {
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
