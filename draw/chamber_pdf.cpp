// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_pdf.h"

#include <cairo-pdf.h>

#include <utility>

#include "draw/cairo_bytes.h"
#include "draw/cairo_renderer.h"
#include "draw/pdf_preferences.h"

namespace {

// 72 points to the inch over 25.4 mm to the inch, about 2.835 points a millimetre: the factor from
// the layout's millimetres to cairo's PDF points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// The pages on a cairo PDF surface, one user unit a millimetre.
class CairoPages final : public PageSink {
 public:
  // The context is made on the caller's surface and destroyed with these pages; the surface itself
  // stays the caller's to finish and destroy.
  explicit CairoPages(cairo_surface_t* surface)
      : surface_(surface), cairo_(cairo_create(surface)) {}
  ~CairoPages() override { cairo_destroy(cairo_); }
  CairoPages(const CairoPages&) = delete;
  CairoPages& operator=(const CairoPages&) = delete;

  bool Ok() const { return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS; }

  void BeginPage(double width, double height) override {
    // Each page sets its own size before anything is drawn on it, so landscape and portrait pages
    // can share one PDF: 297 by 210 mm becomes about 841.9 by 595.3 points.
    cairo_pdf_surface_set_size(surface_, width * kPointsPerMm, height * kPointsPerMm);
    // Saved so that EndPage's restore undoes this page's scale; without it the scales would
    // compound from page to page.
    cairo_save(cairo_);
    cairo_scale(cairo_, kPointsPerMm, kPointsPerMm);
  }
  void Draw(const Drawing& drawing, Point offset, const std::optional<PageClip>& clip) override {
    if (!clip) {
      RenderDrawing(cairo_, drawing, offset);
      return;
    }
    // The clip lives only between this save and restore, so later drawings on the page are not
    // clipped by it.
    cairo_save(cairo_);
    cairo_rectangle(cairo_, clip->left, clip->top, clip->width, clip->height);
    cairo_clip(cairo_);
    RenderDrawing(cairo_, drawing, offset);
    cairo_restore(cairo_);
  }
  void EndPage() override {
    // The page is emitted first, then the state saved in BeginPage is restored.
    cairo_show_page(cairo_);
    cairo_restore(cairo_);
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cairo_;
};

}  // namespace

DrawingOutcome RenderChamberPdf(const ChamberDesign& design, const PatternSet& set,
                                const Paper& paper) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendCairoBytes, &bytes, paper.height * kPointsPerMm, paper.width * kPointsPerMm);
  std::optional<std::string> refused;
  bool ok = true;
  {
    CairoPages pages(surface);
    refused = LayOutChamberPages(design, set, paper, pages);
    ok = pages.Ok();
  }
  // Finishing flushes the last output into `bytes` through AppendCairoBytes, so the bytes are
  // complete, and write errors show in the status, only after this.
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // A refusal is reported even when cairo succeeded.
  if (refused) return DrawingOutcome::Refused(std::move(*refused));
  // When cairo failed at any step the bytes are dropped and the outcome is drawn with no document.
  return DrawingOutcome::Drawn(ok ? std::optional(WithoutPrintScaling(bytes)) : std::nullopt,
                               "drawing");
}
