// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// cairo's write callback for stream surfaces: appends to the std::string
// that closure points to, so that a document is built in memory and only
// written to disk once it is complete.
cairo_status_t AppendCairoBytes(void* closure, const unsigned char* data, unsigned int length);

// A one-page PDF document of width x height mm in which one user unit is
// 1 mm: calls draw on a fresh context, and returns the document's bytes, or
// nothing when cairo fails (out of memory) or the drawings' font file cannot
// be read.
std::optional<std::string> RenderPdfPage(double width, double height,
                                         const std::function<void(cairo_t*)>& draw);

// A PDF document of the pages draw shows on the surface it is given, each
// sized by draw (cairo_pdf_surface_set_size, in points) before it is drawn;
// its bytes, or nothing as for RenderPdfPage.
std::optional<std::string> RenderPdfDocument(
    const std::function<void(cairo_surface_t*, cairo_t*)>& draw);
