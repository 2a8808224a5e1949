// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/cairo_bytes.h"

#include <cairo-pdf.h>

#include <new>

#include "draw/cairo_renderer.h"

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

}  // namespace

cairo_status_t AppendCairoBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> RenderPdfPage(double width, double height,
                                         const std::function<void(cairo_t*)>& draw) {
  // A page whose texts fell back to another face would not be the page
  // that was laid out.
  if (!DrawingFontReadable()) return std::nullopt;
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendCairoBytes, &bytes, width * kPointsPerMm, height * kPointsPerMm);
  return Finish(surface, bytes, draw, kPointsPerMm);
}

std::optional<std::string> RenderPdfDocument(
    const std::function<void(cairo_surface_t*, cairo_t*)>& draw) {
  if (!DrawingFontReadable()) return std::nullopt;
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendCairoBytes, &bytes, 100.0, 100.0);
  return Finish(
      surface, bytes, [&](cairo_t* cairo) { draw(surface, cairo); }, 1.0);
}
