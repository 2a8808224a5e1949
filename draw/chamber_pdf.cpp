// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_pdf.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "draw/cairo_bytes.h"
#include "draw/cairo_renderer.h"
#include "draw/chamber_views.h"
#include "draw/pattern_view.h"
#include "draw/pdf_preferences.h"
#include "draw/profile_view.h"
#include "draw/sketch.h"
#include "draw/tile_grid.h"
#include "draw/title_block.h"

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMargin = 10.0;     // kept clear for the printer's own margin
constexpr double kLabelBand = 12.0;  // above the tile: section, row and column
constexpr double kBarBand = 16.0;    // below the tile: the scale bar
constexpr double kOverlap = 10.0;
constexpr double kText = 4.0;
// Kept clear round every pattern on its pages, so that no cut line runs
// along a tile's outer frame.
constexpr double kClear = 5.0;
// The part of page 1's width for drawings that a bent chamber's views take
// from the profile, and the space between them.
constexpr double kViewsShare = 0.45;
constexpr double kViewsGap = 4.0;

std::string BarLabel(LengthUnit unit) {
  return std::string("Print at 100 % (no fitting to the page): this bar must measure ") +
         (unit == LengthUnit::kInch ? "4 in." : "100 mm.");
}

// One piece's pattern as it goes onto pages.
struct PatternPages {
  const ChamberPiece* piece;
  PatternView view;
  bool turned;  // a quarter turn clockwise takes fewer pages
  TileGrid grid;
  Drawing onPage;  // the view as it goes onto the pages, turned or not
  int firstPage = 0;
};

double TileWidth(const Paper& paper) { return paper.width - 2.0 * kMargin; }
double TileHeight(const Paper& paper) {
  return paper.height - 2.0 * kMargin - kLabelBand - kBarBand;
}

// Moves a drawing along one axis within its tiles, by as little as will do
// and no further than the slack the plan leaves (so that it stays covered
// and its cut lines clear of the outer frames), until the band from..to
// of its extent lies on one tile. Leaves it where no tile can hold the band.
void KeepOnOneTile(double from, double to, int count, double step, double tile, double extent,
                   double& offset) {
  const double slack = (count - 1) * step + tile - extent;
  double best = offset, moved = -1.0;
  for (int k = 0; k < count; ++k) {
    // Tile k shows k * step - offset to k * step - offset + tile.
    const double low = std::max(0.0, k * step - from);
    const double high = std::min(slack, k * step + tile - to);
    if (low > high) continue;
    const double chosen = std::clamp(offset, low, high);
    if (moved < 0.0 || std::fabs(chosen - offset) < moved) {
      best = chosen;
      moved = std::fabs(chosen - offset);
    }
  }
  offset = best;
}

// Slides a caption `length` mm long along one axis of a view `extent` mm
// long (its centre kept within the view) and the view within its tiles
// (offset within the slack the plan leaves, so that it stays covered and
// its cut lines clear of the outer frames) until the caption lies on one
// tile with 2 mm to spare, moving the caption as little as will do. Tile
// k shows view coordinates from k * step - offset - kClear for `tile` mm.
// Leaves both where no tile can hold the caption.
void CentreOnOneTile(double length, double extent, int count, double step, double tile,
                     double& centre, double& offset) {
  const double half = length / 2.0;
  const double slack = (count - 1) * step + tile - (extent + 2.0 * kClear);
  double bestCentre = centre, bestOffset = offset, moved = -1.0;
  for (int k = 0; k < count; ++k) {
    // The tile's start u = k * step - kClear - offset, with offset in
    // 0..slack; the caption fits when u + 2 + half <= c <= u + tile - 2 - half.
    const double lowest = k * step - kClear - slack, highest = k * step - kClear;
    const double low = std::max(half, lowest + 2.0 + half);
    const double high = std::min(extent - half, highest + tile - 2.0 - half);
    if (low > high || tile - 4.0 < length) continue;
    const double c = std::clamp(centre, low, high);
    const double current = k * step - kClear - offset;
    const double u = std::clamp(std::clamp(current, c - tile + 2.0 + half, c - 2.0 - half),
                                lowest, highest);
    if (moved < 0.0 || std::fabs(c - centre) < moved) {
      bestCentre = c;
      bestOffset = k * step - kClear - u;
      moved = std::fabs(c - centre);
    }
  }
  centre = bestCentre;
  offset = bestOffset;
}

PatternPages Plan(const PatternSet& set, const ChamberPiece& piece, const Paper& paper) {
  PatternView view(set, piece, kText);
  const double width = view.Width() + 2.0 * kClear, height = view.Height() + 2.0 * kClear;
  const TileGrid upright = PlanTiles(width, height, TileWidth(paper), TileHeight(paper), kOverlap);
  const TileGrid turned = PlanTiles(height, width, TileWidth(paper), TileHeight(paper), kOverlap);
  const bool turn = turned.Count() < upright.Count();
  TileGrid grid = turn ? turned : upright;
  // The figures beneath a pattern go on one page, not half on each of two:
  // slid along their lines within the view, and the view moved across the
  // lines within the tiles. Turned clockwise, the view's (x, y) goes to the
  // page's (height - y, x).
  const PatternView::Box c = view.Caption();
  double along = (c.left + c.right) / 2.0;
  if (turn) {
    CentreOnOneTile(c.right - c.left, view.Width(), grid.rows, grid.stepY, grid.tileHeight, along,
                    grid.offsetY);
  } else {
    CentreOnOneTile(c.right - c.left, view.Width(), grid.columns, grid.stepX, grid.tileWidth,
                    along, grid.offsetX);
  }
  view = PatternView(set, piece, kText, along);
  if (turn) {
    KeepOnOneTile(kClear + view.Height() - c.bottom, kClear + view.Height() - c.top, grid.columns,
                  grid.stepX, grid.tileWidth, width, grid.offsetX);
  } else {
    KeepOnOneTile(kClear + c.top, kClear + c.bottom, grid.rows, grid.stepY, grid.tileHeight,
                  height, grid.offsetY);
  }
  Drawing onPage;
  onPage.Append(turn ? TurnedClockwise(view.Geometry()) : view.Geometry(), {kClear, kClear});
  onPage.width = (turn ? height : width);
  onPage.height = (turn ? width : height);
  return {&piece, std::move(view), turn, grid, std::move(onPage)};
}

class PdfBook {
 public:
  PdfBook(cairo_surface_t* surface, const Paper& paper, LengthUnit unit)
      : surface_(surface), cairo_(cairo_create(surface)), sketch_(page_), paper_(paper),
        unit_(unit) {}
  ~PdfBook() { cairo_destroy(cairo_); }
  PdfBook(const PdfBook&) = delete;
  PdfBook& operator=(const PdfBook&) = delete;

  bool Ok() const { return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS; }
  void OverviewPage(const ChamberDesign& design, const PatternSet& set,
                    const std::vector<PatternPages>& patterns);
  void Tiles(const PatternPages& pages, int lastPage);

 private:
  void BeginPage(double width, double height);
  // Draws what the page has so far, and starts it afresh.
  void Flush() {
    RenderDrawing(cairo_, page_);
    page_ = Drawing();
  }
  void EndPage() {
    Flush();
    cairo_show_page(cairo_);
    cairo_restore(cairo_);
  }
  double FitProfile(const ChamberDesign& design, double width, double height) const;
  void SectionTable(const PatternSet& set, const std::vector<PatternPages>& patterns, double top);
  void Tile(const PatternPages& pages, int row, int column, int page, int lastPage);
  void TileMarks(const TileGrid& grid, int row, int column);

  cairo_surface_t* surface_;
  cairo_t* cairo_;
  Drawing page_;  // the current page's geometry, until drawn
  Sketch sketch_;
  Paper paper_;
  LengthUnit unit_;
};

void PdfBook::BeginPage(double width, double height) {
  cairo_pdf_surface_set_size(surface_, width * kPointsPerMm, height * kPointsPerMm);
  cairo_save(cairo_);
  cairo_scale(cairo_, kPointsPerMm, kPointsPerMm);
}

// The largest scale at which the profile and its labels fit the area.
double PdfBook::FitProfile(const ChamberDesign& design, double width, double height) const {
  double scale = width / design.TotalLength();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ProfileView view(design, scale, 3.0, unit_);
    if (view.Width() <= width && view.Height() <= height) break;
    scale *= std::min(width / view.Width(), height / view.Height()) * 0.98;
  }
  return scale;
}

void PdfBook::OverviewPage(const ChamberDesign& design, const PatternSet& set,
                           const std::vector<PatternPages>& patterns) {
  const double width = paper_.height, height = paper_.width;  // landscape
  BeginPage(width, height);
  const std::vector<std::string> title = TitleLines(design, set);
  double y = kMargin + 6.0;
  sketch_.Text({kMargin, y}, title[0], 6.0);
  for (std::size_t i = 1; i < title.size(); ++i) sketch_.Text({kMargin, y += 4.5}, title[i], 3.0);
  // A design outside the model's range: its findings in a box under the title.
  const Drawing warnings = FindingsBox(FindDesignProblems(design), 3.5);
  if (warnings.height > 0.0) {
    sketch_.Target().Append(warnings, {kMargin, y + 3.0});
    y += warnings.height + 3.0;
  }
  const double tableHeight = 5.0 * static_cast<double>(set.development.sections.size() + 1) + 4.0;
  const double profileRoom = height - (y + 8.0) - tableHeight - kBarBand - kMargin;
  // A bent chamber's views share the profile's room, to its right.
  const double room = width - 2.0 * kMargin;
  const double viewsWidth = set.bends.sections.empty() ? 0.0 : room * kViewsShare;
  const Drawing views = ChamberViewsBlock(set, viewsWidth, profileRoom, 3.0);
  const double profileWidth = views.width > 0.0 ? room - viewsWidth - kViewsGap : room;
  const double scale = FitProfile(design, profileWidth, profileRoom);
  const ProfileView profile(design, scale, 3.0, unit_);
  profile.Draw(sketch_, {kMargin, y + 6.0});
  double tableTop = y + 8.0 + profile.Height() + 2.0;
  if (views.width > 0.0) {
    sketch_.Target().Append(views, {width - kMargin - viewsWidth, y + 6.0});
    tableTop = std::max(tableTop, y + 8.0 + views.height + 2.0);
  }
  SectionTable(set, patterns, tableTop);
  const double notes = tableTop + tableHeight + 8.0;
  sketch_.Text({kMargin, notes - 6.0},
               views.width == 0.0 ? "The profile is reduced to fit the page; the patterns follow at 1:1."
                             : "The profile and the views are reduced to fit the page; the "
                               "patterns follow at 1:1.", 3.0);
  sketch_.Text({kMargin, notes},
               "Joining pattern pages: pages of one pattern overlap by 10 mm. Cut a page along "
               "its dashed line, lay that edge on the same dashed line of the next page,",
               3.0);
  sketch_.Text({kMargin, notes + 4.5},
               "match the crosses and tape. Rows run top to bottom, columns left to right; "
               "each page names its piece, row and column.",
               3.0);
  sketch_.ScaleBar({kMargin, height - kMargin - kBarBand + 4.0}, BarLabel(unit_), unit_);
  EndPage();
}

void PdfBook::SectionTable(const PatternSet& set, const std::vector<PatternPages>& patterns,
                           double top) {
  const double columns[] = {0.0, 32.0, 104.0, 126.0, 148.0, 170.0, 190.0, 206.0, 240.0};
  const std::string unit(UnitSymbol(unit_));
  const std::string headings[] = {"Section", "Ends",   "Length",           "R",    "r",
                                  "Sweep",   "Pieces", "Area (" + unit + "\u00b2)", "Pages"};
  double y = top + 4.0;
  for (int i = 0; i < 9; ++i) sketch_.Text({kMargin + columns[i], y}, headings[i], 3.0);
  sketch_.SetInk(Ink::kDimension);
  sketch_.Line({kMargin, y + 1.2}, {kMargin + 262.0, y + 1.2});
  const auto L = [this](double mm) { return Length(mm, unit_); };
  for (std::size_t index = 0; index < set.development.sections.size(); ++index) {
    const SectionDevelopment& s = set.development.sections[index];
    std::vector<const PatternPages*> own;
    double area = 0.0;
    for (const PatternPages& pages : patterns) {
      if (pages.piece->section != index) continue;
      own.push_back(&pages);
      area += pages.piece->area;
    }
    if (own.empty()) continue;
    const ChamberPiece& first = *own.front()->piece;
    const bool cone = first.shape == PieceShape::kSector;
    const std::string ends =
        std::string(s.startLabel) + " " + L(s.startDiameter) +
        (s.startLabel == s.endLabel ? ""
                                    : " \u2192 " + std::string(s.endLabel) + " " + L(s.endDiameter));
    const int firstPage = own.front()->firstPage;
    const int lastPage = own.back()->firstPage + own.back()->grid.Count() - 1;
    const std::string cells[] = {
        s.name,
        ends,
        L(s.length),
        cone ? L(first.outer.radius) : "",
        cone ? L(first.inner.radius) : "",
        cone ? Figure(first.sweepDegrees) + "\u00b0" : (s.straightened ? "straightened" : ""),
        std::to_string(own.size()),
        Figure(AreaToUnit(area, unit_)),
        firstPage == lastPage ? std::to_string(firstPage)
                              : std::to_string(firstPage) + "\u2013" + std::to_string(lastPage)};
    y += 5.0;
    for (int i = 0; i < 9; ++i) sketch_.Text({kMargin + columns[i], y}, cells[i], 3.0);
  }
}

void PdfBook::Tiles(const PatternPages& pages, int lastPage) {
  int page = pages.firstPage;
  for (int row = 0; row < pages.grid.rows; ++row) {
    for (int column = 0; column < pages.grid.columns; ++column) {
      Tile(pages, row, column, page++, lastPage);
    }
  }
}

void PdfBook::Tile(const PatternPages& pages, int row, int column, int page, int lastPage) {
  const TileGrid& grid = pages.grid;
  BeginPage(paper_.width, paper_.height);
  const double left = kMargin, top = kMargin + kLabelBand;
  sketch_.Text({left, kMargin + 5.0},
               std::to_string(pages.piece->number) + ". " + pages.piece->name + ": row " + std::to_string(row + 1) + " of " +
                   std::to_string(grid.rows) + ", column " + std::to_string(column + 1) + " of " +
                   std::to_string(grid.columns),
               4.5);
  sketch_.Text({paper_.width - kMargin, kMargin + 5.0},
               "page " + std::to_string(page) + " of " + std::to_string(lastPage), 3.0,
               Align::kRight);
  Flush();
  cairo_save(cairo_);
  cairo_rectangle(cairo_, left, top, grid.tileWidth, grid.tileHeight);
  cairo_clip(cairo_);
  RenderDrawing(
      cairo_, pages.onPage,
      {left - (column * grid.stepX - grid.offsetX), top - (row * grid.stepY - grid.offsetY)});
  cairo_restore(cairo_);
  TileMarks(grid, row, column);
  sketch_.ScaleBar({left, paper_.height - kMargin - kBarBand + 4.0},
                   unit_ == LengthUnit::kInch ? "Print at 100 %: 4 in" : "Print at 100 %: 100 mm",
                   unit_);
  EndPage();
}

// Crosses at the corners of the overlap bands, dashed joining lines where
// a neighbouring tile continues, and the tile's frame.
void PdfBook::TileMarks(const TileGrid& grid, int row, int column) {
  const double left = kMargin, top = kMargin + kLabelBand;
  const double right = left + grid.tileWidth, bottom = top + grid.tileHeight;
  const double half = grid.overlap / 2.0;
  sketch_.SetInk(Ink::kDimension);
  sketch_.Add(Path::Through({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true));
  sketch_.SetInk(Ink::kGuide);
  if (column > 0) sketch_.Line({left + half, top}, {left + half, bottom});
  if (column + 1 < grid.columns) sketch_.Line({right - half, top}, {right - half, bottom});
  if (row > 0) sketch_.Line({left, top + half}, {right, top + half});
  if (row + 1 < grid.rows) sketch_.Line({left, bottom - half}, {right, bottom - half});
  for (double x : {left + half, right - half}) {
    for (double y : {top + half, bottom - half}) sketch_.Cross({x, y}, 3.0);
  }
  const double middleY = (top + bottom) / 2.0, middleX = (left + right) / 2.0;
  if (column > 0)
    sketch_.TextUp({left + half + 3.5, middleY + 12.0}, "\u2190 column " + std::to_string(column),
                   2.5);
  if (column + 1 < grid.columns) {
    sketch_.TextUp({right - half - 1.0, middleY + 12.0},
                   "column " + std::to_string(column + 2) + " \u2192", 2.5);
  }
  if (row > 0)
    sketch_.Text({middleX, top + half - 1.0}, "\u2191 row " + std::to_string(row), 2.5,
                 Align::kCentre);
  if (row + 1 < grid.rows) {
    sketch_.Text({middleX, bottom - half + 3.5}, "\u2193 row " + std::to_string(row + 2), 2.5,
                 Align::kCentre);
  }
}

}  // namespace

int PatternPageCount(const PatternSet& set, const ChamberPiece& piece, const Paper& paper) {
  const TileGrid grid = Plan(set, piece, paper).grid;
  return grid.capped ? kMaxPatternPages + 1 : std::min(grid.Count(), kMaxPatternPages + 1);
}

std::optional<std::string> RenderChamberPdf(const ChamberDesign& design, const PatternSet& set,
                                            const Paper& paper) {
  std::vector<PatternPages> patterns;
  int page = 2;
  for (const ChamberPiece& piece : set.pieces.pieces) {
    patterns.push_back(Plan(set, piece, paper));
    patterns.back().firstPage = page;
    if (patterns.back().grid.capped) return std::nullopt;
    // No overflow: stopped as soon as the pages pass the most there may be.
    page += patterns.back().grid.Count();
    if (page - 2 > kMaxPatternPages) return std::nullopt;
  }
  if (page - 2 > kMaxPatternPages) return std::nullopt;
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendCairoBytes, &bytes, paper.height * kPointsPerMm, paper.width * kPointsPerMm);
  bool ok = true;
  {
    PdfBook book(surface, paper, set.unit);
    book.OverviewPage(design, set, patterns);
    for (const PatternPages& pages : patterns) book.Tiles(pages, page - 1);
    ok = book.Ok();
  }
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) return std::nullopt;
  return WithoutPrintScaling(bytes);
}
