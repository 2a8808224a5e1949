// SPDX-License-Identifier: GPL-3.0-or-later
// Our own PDF writer's content read back: arcs as Bézier curves that stay
// on their circle and run the way the model says, and texts whose
// characters the embedded font lacks (or malformed bytes) printed safely,
// where the layout measured them, and extracted as U+FFFD. The pages as a
// whole are read back next to tubrix-draw's in
// written_pdf_readback_test.py.

#include "draw/pdf_document.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "draw/font_metrics.h"

namespace {

// The one page's content stream of a document of one page, inflated by
// the system's zlib (empty when it is not a whole zlib stream).
std::string PageContent(const std::string& pdf) {
  const std::size_t end = pdf.rfind("\nendstream");
  const std::size_t start = pdf.rfind("stream\n", end) + 7;
  const std::string stream = pdf.substr(start, end - start);
  std::string content(stream.size() * 64 + 1024, '\0');
  uLongf size = static_cast<uLongf>(content.size());
  if (uncompress(reinterpret_cast<Bytef*>(content.data()), &size,
                 reinterpret_cast<const Bytef*>(stream.data()),
                 static_cast<uLong>(stream.size())) != Z_OK) {
    return "";
  }
  content.resize(size);
  return content;
}

std::string OnePage(const Drawing& drawing) {
  PdfDocument document;
  document.BeginPage(200.0, 200.0);
  document.Draw(drawing, {}, std::nullopt);
  document.EndPage();
  return document.Bytes();
}

// The path operators of the content, each with its operands.
struct Operation {
  std::string op;
  std::vector<double> operands;
};
std::vector<Operation> Operations(const std::string& content) {
  std::vector<Operation> operations;
  std::istringstream in(content);
  std::vector<double> operands;
  std::string token;
  while (in >> token) {
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    if (end != token.c_str() && *end == '\0') {
      operands.push_back(value);
      continue;
    }
    operations.push_back({token, operands});
    operands.clear();
  }
  return operations;
}

Point Bezier(Point p0, Point c1, Point c2, Point p1, double t) {
  const double u = 1.0 - t;
  return {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p1.x,
          u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p1.y};
}

TEST(PdfDocument, ArcsStayOnTheirCircleAndRunTheirWay) {
  const std::vector<Arc> arcs = {
      {{100.0, 100.0}, 50.0, 0.0, 90.0, false},
      {{100.0, 100.0}, 50.0, 10.0, 350.0, false},
      {{100.0, 100.0}, 80.0, 0.0, 360.0, false},
      {{100.0, 100.0}, 50.0, 30.0, 120.0, true},
      {{-900.0, 100.0}, 1000.0, -5.0, 8.0, true},
      {{100.0, 5100.0}, 5000.0, 88.0, 92.0, false},
  };
  for (const Arc& arc : arcs) {
    Drawing drawing;
    drawing.Add(Ink::kCut, arc);
    const std::vector<Operation> operations = Operations(PageContent(OnePage(drawing)));
    Point at;
    double turned = 0.0;  // degrees, counter-clockwise on the sheet
    double previous = std::nan("");
    int curves = 0;
    for (const Operation& operation : operations) {
      const std::vector<double>& v = operation.operands;
      if (operation.op == "m") {
        at = {v[0], v[1]};
        const Point start = StartOf(arc);
        EXPECT_NEAR(at.x, start.x, 1e-3);
        EXPECT_NEAR(at.y, start.y, 1e-3);
      } else if (operation.op == "c") {
        const Point c1{v[0], v[1]}, c2{v[2], v[3]}, p1{v[4], v[5]};
        for (int step = 0; step <= 16; ++step) {
          const Point p = Bezier(at, c1, c2, p1, step / 16.0);
          const double off = std::hypot(p.x - arc.centre.x, p.y - arc.centre.y) - arc.radius;
          EXPECT_LT(std::fabs(off), 0.0012) << arc.radius << " " << step;
          // The angle on the sheet (y downwards), unwrapped as it turns.
          const double angle =
              std::atan2(arc.centre.y - p.y, p.x - arc.centre.x) * 180.0 / std::numbers::pi;
          if (!std::isnan(previous)) {
            turned += std::remainder(angle - previous, 360.0);
          }
          previous = angle;
        }
        at = p1;
        ++curves;
      }
    }
    const double sweep = arc.endDegrees - arc.startDegrees;
    EXPECT_NEAR(turned, arc.reversed ? -sweep : sweep, 1e-3) << arc.startDegrees;
    EXPECT_GE(curves, static_cast<int>(std::ceil(sweep / 90.0 - 1e-9)));
    const Point end = EndOf(arc);
    EXPECT_NEAR(at.x, end.x, 1e-3);
    EXPECT_NEAR(at.y, end.y, 1e-3);
  }
}

TEST(PdfDocument, CharactersTheFontLacksPrintAsItsMissingGlyphWhereMeasured) {
  Drawing drawing;
  // A CJK character the embedded subset has no glyph for, and a byte that
  // is no UTF-8 (measured as U+FFFD, which the subset has).
  drawing.Add(Text{{20.0, 50.0}, "A\xE4\xB8\xADZ\xFFQ", 10.0});
  const std::string pdf = OnePage(drawing);
  const std::string content = PageContent(pdf);
  // "A" and the missing glyph (0), then "Z", U+FFFD and "Q" from where the
  // layout measured the CJK character to end.
  const double afterMissing = TextAdvance("A\xE4\xB8\xAD", 10.0);
  std::ostringstream second;
  second << "1 0 0 -1 " << std::round(afterMissing * 1000.0) / 1000.0 << " 0 Tm";
  EXPECT_TRUE(std::regex_search(content, std::regex("1 0 0 -1 0 0 Tm\n<[0-9A-F]{4}0000> Tj\n")))
      << content;
  EXPECT_NE(content.find(second.str()), std::string::npos) << content;
  // Extracted as the replacement character, never as a wrong letter.
  EXPECT_NE(pdf.find("<0000> <FFFD>"), std::string::npos);
  EXPECT_NE(pdf.find("> <0041>"), std::string::npos);
  EXPECT_NE(pdf.find("> <FFFD>"), std::string::npos);
}

}  // namespace
