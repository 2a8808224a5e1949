// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/cairo_renderer.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <numbers>
#include <string>
#include <variant>

#include "draw/font_metrics.h"

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The face made from the very font file the drawings were measured with,
// not whatever fontconfig would pick for the family's name. Made once and
// kept for the program's life, as cairo keeps using the FreeType face;
// nothing when the file cannot be read.
cairo_font_face_t* NewDrawingFace() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, std::string(DrawingFontFile()).c_str(), 0, &face) != 0) {
    FT_Done_FreeType(library);
    return nullptr;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return nullptr;
  }
  return cairoFace;
}

cairo_font_face_t* DrawingFace() {
  static cairo_font_face_t* const face = NewDrawingFace();
  return face;
}

void UseFont(cairo_t* cairo, double size) {
  cairo_set_font_face(cairo, DrawingFace());
  cairo_set_font_size(cairo, size);
  // The advances as the font gives them, not rounded to a device's pixels:
  // the widths the layout was made with.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cairo, options);
  cairo_font_options_destroy(options);
}

void UseInk(cairo_t* cairo, Ink ink) {
  static const double dash[] = {3.0, 2.0};
  const InkLook look = LookOf(ink);
  cairo_set_source_rgb(cairo, look.red, look.green, look.blue);
  cairo_set_line_width(cairo, look.width);
  cairo_set_dash(cairo, look.dashed ? dash : nullptr, look.dashed ? 2 : 0, 0.0);
  cairo_set_line_cap(cairo, look.round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cairo, look.round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
}

// Adds the arc to the current path; cairo's angles grow clockwise on paper.
void AddArc(cairo_t* cairo, const Arc& arc) {
  const double start = -Radians(arc.startDegrees), end = -Radians(arc.endDegrees);
  if (arc.reversed) {
    cairo_arc(cairo, arc.centre.x, arc.centre.y, arc.radius, end, start);
  } else {
    cairo_arc_negative(cairo, arc.centre.x, arc.centre.y, arc.radius, start, end);
  }
}

struct Painter {
  cairo_t* cairo;

  void operator()(const Line& line) const {
    cairo_move_to(cairo, line.from.x, line.from.y);
    cairo_line_to(cairo, line.to.x, line.to.y);
    cairo_stroke(cairo);
  }
  void operator()(const Arc& arc) const {
    cairo_new_path(cairo);
    AddArc(cairo, arc);
    cairo_stroke(cairo);
  }
  void operator()(const Path& path) const {
    cairo_new_path(cairo);
    for (const auto& segment : path.segments) {
      if (const Line* line = std::get_if<Line>(&segment)) {
        if (!cairo_has_current_point(cairo)) cairo_move_to(cairo, line->from.x, line->from.y);
        cairo_line_to(cairo, line->to.x, line->to.y);
      } else {
        AddArc(cairo, std::get<Arc>(segment));
      }
    }
    if (path.closed) cairo_close_path(cairo);
    if (path.filled) {
      cairo_fill(cairo);
    } else {
      cairo_stroke(cairo);
    }
  }
  void operator()(const Text& text) const {
    // Malformed UTF-8 would put the context in an error state: each such
    // byte is shown as U+FFFD, as it was measured.
    std::string owned;
    for (const char32_t codePoint : CodePoints(text.text)) AppendUtf8(owned, codePoint);
    const double advance = TextAdvance(text.text, text.size);
    cairo_save(cairo);
    UseFont(cairo, text.size);
    cairo_translate(cairo, text.at.x, text.at.y);
    cairo_rotate(cairo, -Radians(text.rotationDegrees));
    double x = 0.0;
    if (text.align == Align::kCentre) x -= advance / 2.0;
    if (text.align == Align::kRight) x -= advance;
    if (text.halo) {
      cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
      cairo_rectangle(cairo, x - 0.5, -text.size * 0.8, advance + 1.0, text.size);
      cairo_fill(cairo);
    }
    cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
    cairo_move_to(cairo, x, 0.0);
    cairo_show_text(cairo, owned.c_str());
    cairo_new_path(cairo);
    cairo_restore(cairo);
  }
};

}  // namespace

void RenderDrawing(cairo_t* cairo, const Drawing& drawing, Point offset) {
  cairo_save(cairo);
  cairo_translate(cairo, offset.x, offset.y);
  for (const Shape& shape : drawing.Shapes()) {
    UseInk(cairo, shape.ink);
    std::visit(Painter{cairo}, shape.geometry);
  }
  cairo_restore(cairo);
}

bool DrawingFontReadable() { return DrawingFace() != nullptr; }
