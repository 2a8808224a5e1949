// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/cairo_bytes.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <new>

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

std::optional<std::string> RenderSvgDocument(double width, double height,
                                             const std::function<void(cairo_t*)>& draw) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(AppendCairoBytes, &bytes, width, height);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
  return Finish(surface, bytes, draw, 1.0);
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
