// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "draw/page_sink.h"

// A PDF document (PDF 1.4) of drawings, written by hand with no library: the
// one PDF writer of every build, so that the web page, tubrix-draw and the
// desktop program write the same bytes for the same pages. Each ink in the
// colour, width and dash that the SVG takes from LookOf too, arcs as cubic Bézier curves within 1 µm of
// the circle, texts in the font they were measured with, embedded (a subset
// of DejaVu Sans made when Tubrix is built, with each glyph's width and a
// ToUnicode map so that its text can be searched and copied), placed and
// aligned on their measured advances. A character the subset lacks prints as the
// missing glyph's box. One user unit is 1 mm (y downwards); pages are sized
// in points (1 mm = 72 / 25.4 pt). The catalogue asks viewers to print at
// the true size (/ViewerPreferences << /PrintScaling /None >>). The same
// pages give the same bytes: no dates and no document ID. Content streams
// are compressed with our own deflate encoder (draw/deflate.h), the same in
// WebAssembly as natively.
class PdfDocument final : public PageSink {
 public:
  PdfDocument();

  void BeginPage(double width, double height) override;
  // A page of width x height mm of drawing shown `scale` times its size:
  // the page is width * scale by height * scale mm.
  void BeginPage(double width, double height, double scale);
  void Draw(const Drawing& drawing, Point offset, const std::optional<PageClip>& clip) override;
  void EndPage() override;

  // The document's bytes, with the pages ended so far.
  std::string Bytes() const;

 private:
  struct Page {
    double width = 0.0;   // mm
    double height = 0.0;  // mm
    std::string content;
  };
  void Shape(const ::Shape& shape);
  void Text(const ::Text& text, Point offset, const std::optional<PageClip>& clip);

  std::vector<Page> pages_;
  // The code point each glyph used shows (what ToUnicode says of it), by glyph.
  std::map<int, char32_t> used_;
};

// The drawing alone as a one-page PDF of its own size (a chart).
std::string WritePdfPage(const Drawing& drawing);
