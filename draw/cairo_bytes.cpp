// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/cairo_bytes.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// Draws on a fresh context of the surface, finishes and releases it: the
// bytes it wrote, or nothing when cairo failed.
std::optional<std::string> Finish(cairo_surface_t* surface, const std::string& bytes,
                                  const std::function<void(cairo_t*)>& draw, double scale) {
  cairo_t* cairo = cairo_create(surface);
  cairo_scale(cairo, scale, scale);
  draw(cairo);
  const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cairo);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!drawn || !finished) return std::nullopt;
  return bytes;
}

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

cairo_status_t AppendCairoBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

namespace {

// cairo names the groups of an SVG after its surfaces' serial numbers
// ("surface2"), which count every surface the process has made: a second
// drawing made in the same process (the desktop program saving twice)
// would come out with other names than the same drawing made by a fresh
// tubrix-draw. Numbers them as a fresh process does, where the first
// group of a document is "surface2", keeping their order and gaps.
constexpr std::string_view kSurfaceName = "surface";
constexpr unsigned long kFreshFirstSurface = 2;

std::string WithFreshSurfaceNames(const std::string& svg) {
  std::vector<std::pair<std::size_t, std::size_t>> numbers;  // where, how long
  unsigned long first = 0;
  bool any = false;
  for (std::size_t at = svg.find(kSurfaceName); at != svg.npos;
       at = svg.find(kSurfaceName, at + 1)) {
    const std::size_t digits = at + kSurfaceName.size();
    std::size_t end = digits;
    while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
    if (end == digits || end - digits > 9) continue;
    const unsigned long number = std::stoul(svg.substr(digits, end - digits));
    first = any ? std::min(first, number) : number;
    any = true;
    numbers.emplace_back(digits, end - digits);
  }
  if (!any || first <= kFreshFirstSurface) return svg;
  std::string fresh;
  fresh.reserve(svg.size());
  std::size_t copied = 0;
  for (const auto& [at, length] : numbers) {
    fresh.append(svg, copied, at - copied);
    const unsigned long number = std::stoul(svg.substr(at, length));
    fresh += std::to_string(number - first + kFreshFirstSurface);
    copied = at + length;
  }
  fresh.append(svg, copied, svg.npos);
  return fresh;
}

}  // namespace

std::optional<std::string> RenderSvgDocument(double width, double height,
                                             const std::function<void(cairo_t*)>& draw) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(AppendCairoBytes, &bytes, width, height);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
  std::optional<std::string> document = Finish(surface, bytes, draw, 1.0);
  if (document) document = WithFreshSurfaceNames(*document);
  return document;
}

std::optional<std::string> RenderPdfPage(double width, double height,
                                         const std::function<void(cairo_t*)>& draw) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendCairoBytes, &bytes, width * kPointsPerMm, height * kPointsPerMm);
  return Finish(surface, bytes, draw, kPointsPerMm);
}

std::string WithSvgTitle(std::string svg, std::string_view title, std::string_view description) {
  const std::size_t root = svg.find("<svg");
  const std::size_t inside = root == svg.npos ? svg.npos : svg.find('>', root);
  if (inside == svg.npos) return svg;
  svg.insert(inside + 1, "\n<title>" + XmlEscaped(title) + "</title>\n<desc>" +
                             XmlEscaped(description) + "</desc>");
  return svg;
}
