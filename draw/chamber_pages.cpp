// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_pages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "calc/portable_math.h"
#include "draw/chamber_views.h"
#include "draw/outline_geometry.h"
#include "draw/pattern_view.h"
#include "draw/profile_view.h"
#include "draw/sketch.h"
#include "draw/tile_grid.h"
#include "draw/title_block.h"

namespace {

constexpr double kMargin = 10.0;     // kept clear for the printer's own margin
constexpr double kLabelBand = 12.0;  // above the tile: section, row and column
constexpr double kBarBand = 16.0;    // below the tile: the scale bar
constexpr double kOverlap = 10.0;
constexpr double kText = 4.0;
// Kept clear round every pattern on its pages, so that no cut line runs
// along a tile's outer frame.
constexpr double kClear = 5.0;
// Between the blocks of the overview pages.
constexpr double kBlockGap = 5.0;
// The figures beside a pattern keep this far from its box; beneath it, 2 mm.
constexpr double kCaptionGap = 4.0;
// Tiles looked at, at most, for the pages a pattern takes: many more than
// kMaxPatternPages, so that even a thin ring over a huge box is counted.
constexpr long long kMaxTilesLookedAt = 50LL * kMaxPatternPages;

std::string BarLabel(LengthUnit unit) {
  return std::string("Print at 100 % (no fitting to the page): this bar must measure ") +
         (unit == LengthUnit::kInch ? "4 in." : "100 mm.");
}

std::string TileBarLabel(LengthUnit unit) {
  return unit == LengthUnit::kInch ? "Print at 100 %: 4 in" : "Print at 100 %: 100 mm";
}

double BarLength(LengthUnit unit) { return unit == LengthUnit::kInch ? 101.6 : 100.0; }

double TileWidth(const Paper& paper) { return paper.width - 2.0 * kMargin; }
double TileHeight(const Paper& paper) {
  return paper.height - 2.0 * kMargin - kLabelBand - kBarBand;
}

// Lines of text as a block: the first `firstSize` mm high, the rest `size`,
// `pitch` mm apart, each wrapped to `width`.
Drawing TextBlock(const std::vector<std::string>& paragraphs, double width, double size,
                  double pitch, double firstSize = 0.0) {
  Drawing block;
  Sketch sketch(block);
  double baseline = 0.0;
  bool first = true;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const double textSize = i == 0 && firstSize > 0.0 ? firstSize : size;
    for (const std::string& line : WrappedText(paragraphs[i], textSize, width)) {
      baseline = first ? textSize * 0.95 : baseline + std::max(pitch, textSize * 1.3);
      first = false;
      sketch.Text({0.0, baseline}, line, textSize);
      block.width = std::max(block.width, Sketch::TextWidth(line, textSize));
    }
  }
  block.height = baseline + size * 0.3;
  return block;
}

// --- pattern pages --------------------------------------------------------

// The outline's cut in a drawing: its first path in Ink::kCut.
const Path* CutOf(const Drawing& drawing) {
  for (const Shape& shape : drawing.Shapes()) {
    if (shape.ink != Ink::kCut) continue;
    if (const Path* path = std::get_if<Path>(&shape.geometry)) return path;
  }
  return nullptr;
}

// Where the figures go round a pattern's outline on its pages.
// Beneath the outline, in the free room of the tiles it takes, beside it,
// or on the piece itself (over its dashed lines, the last resort).
enum class Placement { kBelow, kFree, kBeside, kOnPiece };

// One piece's pattern as it goes onto pages.
struct PatternPages {
  const ChamberPiece* piece = nullptr;
  double degrees = 0.0;  // the outline's turn, counter-clockwise
  Placement placement = Placement::kBelow;
  TileGrid grid;
  Drawing onPage;  // outline and figures as they go onto the pages, kClear round them
  Bounds caption;  // the figures' box on onPage
  // Each tile's page (row by row), 0 for a tile with nothing of the piece.
  std::vector<int> pages;
  int printed = 0;  // tiles printed; more than kMaxPatternPages when too many
  bool captionWhole = true;  // the figures lie whole on one printed tile

  Bounds TileBox(int row, int column) const {
    Bounds box;
    box.Take(Point{column * grid.stepX - grid.offsetX, row * grid.stepY - grid.offsetY});
    box.Take(Point{column * grid.stepX - grid.offsetX + grid.tileWidth,
              row * grid.stepY - grid.offsetY + grid.tileHeight});
    return box;
  }
  int FirstPage() const {
    for (const int page : pages) {
      if (page > 0) return page;
    }
    return 0;
  }
  int LastPage() const {
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
      if (*it > 0) return *it;
    }
    return 0;
  }
  void Number(int first) {
    for (int& page : pages) {
      if (page > 0) page = first++;
    }
  }
};

// Slides a caption `length` mm long along one axis, its centre from
// `lowest` to `highest` on the page drawing `extent` mm long, and the
// drawing within its tiles (offset within the slack the plan leaves, so that
// it stays covered and its cut lines clear of the outer frames), until the
// caption lies on one tile with 2 mm to spare, moving the caption as little
// as will do and then the drawing. Tile k shows the drawing from
// k * step - offset for `tile` mm. False, leaving both, where no tile can
// hold it.
bool OnOneTile(double length, double lowest, double highest, double extent, int count,
               double step, double tile, double& centre, double& offset) {
  const double half = length / 2.0;
  const double slack = (count - 1) * step + tile - extent;
  double bestCentre = centre, bestOffset = offset;
  double moved = -1.0, shifted = 0.0;
  for (int k = 0; k < count; ++k) {
    const double uLow = k * step - slack, uHigh = k * step;
    const double low = std::max(lowest, uLow + 2.0 + half);
    const double high = std::min(highest, uHigh + tile - 2.0 - half);
    if (low > high || tile - 4.0 < length) continue;
    const double c = std::clamp(centre, low, high);
    const double current = k * step - offset;
    const double u =
        std::clamp(std::clamp(current, c - tile + 2.0 + half, c - 2.0 - half), uLow, uHigh);
    const double cost = std::fabs(c - centre), shift = std::fabs(u - current);
    if (moved < 0.0 || cost < moved - 1e-9 || (cost < moved + 1e-9 && shift < shifted)) {
      bestCentre = c;
      bestOffset = k * step - u;
      moved = cost;
      shifted = shift;
    }
  }
  if (moved < 0.0) return false;
  centre = bestCentre;
  offset = bestOffset;
  return true;
}

// A place for a caption `width` by `height` mm on the printed tiles of a
// page drawing whose cut is `cut`: whole on one tile with 2 mm to spare
// and clear of its overlaps, 1.5 mm clear of the cut and of `avoid`, and outside the cut unless
// `onPiece`; of all such places the one nearest `near`. Tried every 2 mm.
std::optional<Point> FreeSpot(const PatternPages& pages, const Path& cut,
                              const std::vector<const Shape*>& avoid, double width,
                              double height, Point near, bool onPiece) {
  const double spare = 1.5, step = 2.0;
  std::optional<Point> best;
  double bestDistance = 0.0;
  for (int row = 0; row < pages.grid.rows; ++row) {
    for (int column = 0; column < pages.grid.columns; ++column) {
      if (pages.pages[static_cast<std::size_t>(row * pages.grid.columns + column)] == 0) continue;
      // Clear of the overlaps with neighbouring tiles, where the joining
      // marks go and the next page is laid over.
      const TileGrid& grid = pages.grid;
      const auto inset = [&grid](bool neighbour) { return neighbour ? grid.overlap + 2.0 : 2.0; };
      const Bounds tile = pages.TileBox(row, column);
      const double left = tile.left + inset(column > 0);
      const double right = tile.right - inset(column + 1 < grid.columns);
      const double top = tile.top + inset(row > 0);
      const double bottom = tile.bottom - inset(row + 1 < grid.rows);
      for (double y = top; y + height <= bottom; y += step) {
        for (double x = left; x + width <= right; x += step) {
          const Point centre{x + width / 2.0, y + height / 2.0};
          const double distance = tubrix::Hypot(centre.x - near.x, centre.y - near.y);
          if (best && distance >= bestDistance) continue;
          Bounds box;
          box.Take(Point{x - spare, y - spare});
          box.Take(Point{x + width + spare, y + height + spare});
          if (PathMeetsBox(cut, box) || PathEncloses(cut, centre) != onPiece) continue;
          if (std::any_of(avoid.begin(), avoid.end(),
                          [&box](const Shape* shape) { return ShapeMeetsBox(*shape, box); })) {
            continue;
          }
          best = Point{x, y};
          bestDistance = distance;
        }
      }
    }
  }
  return best;
}

// Marks the tiles that the cut crosses or holds, or that `also` overlaps,
// as printed (numbered from 1); false when they pass kMaxPatternPages.
bool MarkPrinted(PatternPages& pages, const Path* cut, const Bounds& also) {
  const TileGrid& grid = pages.grid;
  pages.pages.assign(static_cast<std::size_t>(grid.Count()), 0);
  pages.printed = 0;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const Bounds box = pages.TileBox(row, column);
      const bool piecePart =
          cut != nullptr &&
          (PathMeetsBox(*cut, box) ||
           PathEncloses(*cut, {(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0}));
      if (!piecePart && !box.Overlaps(also)) continue;
      pages.pages[static_cast<std::size_t>(row * grid.columns + column)] = 1;
      if (++pages.printed > kMaxPatternPages) return false;
    }
  }
  pages.Number(1);
  return true;
}

// Lays the piece out with its outline turned `degrees` and its figures
// placed as asked: beneath or beside the outline, or in the free room of
// the tiles the outline takes anyway (nothing where they have none).
std::optional<PatternPages> LayOut(const ChamberPiece& piece, const Drawing& turned,
                                   const Drawing& figures, Placement placement,
                                   double degrees, const Paper& paper) {
  const double w = turned.width, h = turned.height;
  const double cw = figures.width, ch = figures.height;
  double width = w, height = h;
  Point outlineAt, captionAt;
  // The range of the caption's centre along x and y, on the content.
  double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
  switch (placement) {
    case Placement::kBelow:
      width = std::max(w, cw);
      height = h + 2.0 + ch;
      outlineAt = {(width - w) / 2.0, 0.0};
      captionAt = {(width - cw) / 2.0, h + 2.0};
      xLow = cw / 2.0, xHigh = width - cw / 2.0;
      yLow = yHigh = captionAt.y + ch / 2.0;
      break;
    case Placement::kBeside:
      width = w + kCaptionGap + cw;
      height = std::max(h, ch);
      captionAt = {w + kCaptionGap, 0.0};
      xLow = xHigh = captionAt.x + cw / 2.0;
      yLow = ch / 2.0, yHigh = height - ch / 2.0;
      break;
    case Placement::kFree:
    case Placement::kOnPiece:
      break;
  }
  PatternPages pages;
  pages.piece = &piece;
  pages.degrees = degrees;
  pages.placement = placement;
  const double extentX = width + 2.0 * kClear, extentY = height + 2.0 * kClear;
  TileGrid& grid = pages.grid;
  grid = PlanTiles(extentX, extentY, TileWidth(paper), TileHeight(paper), kOverlap);
  if (grid.capped || static_cast<long long>(grid.rows) * grid.columns > kMaxTilesLookedAt) {
    pages.printed = kMaxPatternPages + 1;
    return pages;
  }
  pages.onPage.width = extentX;
  pages.onPage.height = extentY;
  pages.onPage.Append(turned, {kClear + outlineAt.x, kClear + outlineAt.y});
  if (placement == Placement::kFree || placement == Placement::kOnPiece) {
    const Path* cut = CutOf(pages.onPage);
    if (cut == nullptr) return std::nullopt;
    // The outline moved within the slack its tiles leave, in quarters of
    // it each way, to where it touches the fewest (the middle first).
    const double slackX = (grid.columns - 1) * grid.stepX + grid.tileWidth - extentX;
    const double slackY = (grid.rows - 1) * grid.stepY + grid.tileHeight - extentY;
    int fewest = std::numeric_limits<int>::max();
    double bestX = grid.offsetX, bestY = grid.offsetY;
    for (const double fy : {0.5, 0.0, 0.25, 0.75, 1.0}) {
      for (const double fx : {0.5, 0.0, 0.25, 0.75, 1.0}) {
        grid.offsetX = slackX * fx;
        grid.offsetY = slackY * fy;
        if (!MarkPrinted(pages, cut, Bounds())) continue;
        if (pages.printed < fewest) {
          fewest = pages.printed;
          bestX = grid.offsetX, bestY = grid.offsetY;
        }
      }
    }
    grid.offsetX = bestX, grid.offsetY = bestY;
    if (!MarkPrinted(pages, cut, Bounds())) return pages;
    if (figures.Shapes().empty()) return pages;  // the outline alone
    // On the piece, the figures may cross its dashed lines (blanked out
    // under them), never its texts or marks.
    const bool onPiece = placement == Placement::kOnPiece;
    std::vector<const Shape*> avoid;
    for (const Shape& shape : pages.onPage.Shapes()) {
      if (shape.ink != Ink::kCut && !(onPiece && shape.ink == Ink::kGuide)) avoid.push_back(&shape);
    }
    const std::optional<Point> spot =
        FreeSpot(pages, *cut, avoid, cw, ch, {kClear + w / 2.0, kClear + h / 2.0}, onPiece);
    if (!spot) return std::nullopt;
    pages.caption.Take(*spot);
    pages.caption.Take(Point{spot->x + cw, spot->y + ch});
    if (!onPiece) {
      pages.onPage.Append(figures, *spot);
      return pages;
    }
    for (const Shape& shape : figures.Shapes()) {
      Shape moved = Moved(shape, *spot);
      if (Text* text = std::get_if<Text>(&moved.geometry)) text->halo = true;
      pages.onPage.AddShape(std::move(moved));
    }
    return pages;
  }
  // The figures on one tile: slid along and the drawing moved in its tiles.
  double cx = kClear + captionAt.x + cw / 2.0, cy = kClear + captionAt.y + ch / 2.0;
  const bool alongX = OnOneTile(cw, kClear + xLow, kClear + xHigh, extentX, grid.columns,
                                grid.stepX, grid.tileWidth, cx, grid.offsetX);
  const bool alongY = OnOneTile(ch, kClear + yLow, kClear + yHigh, extentY, grid.rows,
                                grid.stepY, grid.tileHeight, cy, grid.offsetY);
  pages.captionWhole = alongX && alongY;
  pages.caption.Take(Point{cx - cw / 2.0, cy - ch / 2.0});
  pages.caption.Take(Point{cx + cw / 2.0, cy + ch / 2.0});
  pages.onPage.Append(figures, {pages.caption.left, pages.caption.top});
  MarkPrinted(pages, CutOf(pages.onPage), pages.caption);
  return pages;
}

// The figures in a narrower, taller block, for the free room round a
// pattern: each line broken where its items part (after ": " in the first,
// at ";  ", ",  " and "   " in the rest), every part a line of its own,
// centred, at the figures' size and pitch.
Drawing NarrowFigures(const Drawing& figures) {
  std::vector<std::string> lines;
  double size = kText;
  bool first = true;
  for (const Shape& shape : figures.Shapes()) {
    const Text* text = std::get_if<Text>(&shape.geometry);
    if (text == nullptr) continue;
    size = text->size;
    std::string rest = text->text;
    const std::vector<std::string> separators =
        first ? std::vector<std::string>{": "} : std::vector<std::string>{";  ", ",  ", "   "};
    first = false;
    while (true) {
      std::size_t at = std::string::npos, length = 0;
      for (const std::string& separator : separators) {
        const std::size_t found = rest.find(separator);
        if (found < at) at = found, length = separator.size();
      }
      if (at == std::string::npos) break;
      // The colon stays with the name it follows.
      const std::size_t keep = rest.compare(at, 2, ": ") == 0 ? 1 : 0;
      lines.push_back(rest.substr(0, at + keep));
      rest = rest.substr(at + length);
    }
    lines.push_back(rest);
  }
  Drawing narrow;
  for (const std::string& line : lines) {
    narrow.width = std::max(narrow.width, Sketch::TextWidth(line, size));
  }
  Sketch sketch(narrow);
  const double pitch = size * 1.5;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    sketch.Text({narrow.width / 2.0, pitch * static_cast<double>(i + 1) - pitch * 0.3}, lines[i],
                size, Align::kCentre);
  }
  narrow.height = pitch * static_cast<double>(lines.size());
  return narrow;
}

// The turns, in whole degrees from 0 to 179, that give the cut's box the
// least area and that let the fewest tiles of the paper cover it (of
// those, the one with the least area).
std::pair<double, double> BestTurns(const Drawing& outline, const Paper& paper) {
  const Path* cut = CutOf(outline);
  if (cut == nullptr) return {0.0, 0.0};
  Drawing alone;
  alone.Add(Ink::kCut, *cut);
  double leastArea = 0.0, fewestTiles = 0.0;
  double bestArea = std::numeric_limits<double>::max(), tilesArea = bestArea;
  int bestTiles = std::numeric_limits<int>::max();
  for (int degrees = 0; degrees < 180; ++degrees) {
    const Bounds box = DrawingBounds(TurnedToFit(alone, degrees));
    const double area = box.Width() * box.Height();
    if (area < bestArea - 1e-6) {
      bestArea = area;
      leastArea = degrees;
    }
    const TileGrid grid = PlanTiles(box.Width() + 2.0 * kClear, box.Height() + 2.0 * kClear,
                                    TileWidth(paper), TileHeight(paper), kOverlap);
    if (grid.Count() < bestTiles || (grid.Count() == bestTiles && area < tilesArea - 1e-6)) {
      bestTiles = grid.Count();
      tilesArea = area;
      fewestTiles = degrees;
    }
  }
  return {leastArea, fewestTiles};
}

// The layout that takes the fewest pages: the outline upright, given a
// quarter turn, turned to its smallest box (and a quarter turn more) or to
// the fewest tiles; the figures beneath it, in the free room of its tiles
// or beside it.
// Among equals, the figures whole on one page, then the fewest tiles
// planned, then the first in that order. The figures stay upright and name
// the sides (a weld gap's edge, a pipe's ends) as the outline shows them
// turned, to the nearest quarter turn.
PatternPages Plan(const PatternSet& set, const ChamberPiece& piece, const Paper& paper) {
  const PatternView upright(set, piece, kText);
  const Drawing outline = upright.Outline();
  // The figures, and their narrow block, for no, one and two quarter turns.
  std::array<std::optional<std::pair<Drawing, Drawing>>, 3> captions;
  const auto captionsAt = [&](double degrees) -> const std::pair<Drawing, Drawing>& {
    const int quarters = static_cast<int>(std::lround(degrees / 90.0));
    auto& caption = captions.at(static_cast<std::size_t>(quarters));
    if (!caption) {
      Drawing figures = quarters == 0 ? upright.Figures()
                                      : PatternView(set, piece, kText, -1.0, quarters).Figures();
      Drawing narrow = NarrowFigures(figures);
      caption.emplace(std::move(figures), std::move(narrow));
    }
    return *caption;
  };
  std::vector<double> turns{0.0, 90.0};
  const auto [leastArea, fewestTiles] = BestTurns(outline, paper);
  for (const double degrees : {leastArea, leastArea + 90.0, fewestTiles}) {
    const double turn = std::fmod(degrees, 180.0);
    if (std::find(turns.begin(), turns.end(), turn) == turns.end()) turns.push_back(turn);
  }
  std::optional<PatternPages> best;
  const auto better = [](const PatternPages& a, const PatternPages& b) {
    if (a.printed != b.printed) return a.printed < b.printed;
    if (a.captionWhole != b.captionWhole) return a.captionWhole;
    return a.grid.Count() < b.grid.Count();
  };
  for (const double degrees : turns) {
    const Drawing turned = TurnedToFit(outline, degrees);
    const auto& [figures, narrow] = captionsAt(degrees);
    // No layout at this turn takes fewer tiles than the outline alone: once
    // one as good is found, the rest are not tried.
    const std::optional<PatternPages> alone =
        LayOut(piece, turned, Drawing(), Placement::kFree, degrees, paper);
    const int least = alone ? alone->printed : 0;
    for (const auto& [placement, caption] :
         {std::pair{Placement::kBelow, &figures}, std::pair{Placement::kFree, &figures},
          std::pair{Placement::kFree, &narrow}, std::pair{Placement::kBeside, &figures},
          std::pair{Placement::kOnPiece, &figures}, std::pair{Placement::kOnPiece, &narrow},
          std::pair{Placement::kBelow, &narrow}, std::pair{Placement::kBeside, &narrow}}) {
      if (best && best->captionWhole && best->printed <= least) break;
      std::optional<PatternPages> pages =
          LayOut(piece, turned, *caption, placement, degrees, paper);
      if (pages && (!best || better(*pages, *best))) best = std::move(pages);
    }
  }
  return std::move(*best);
}

// --- the overview ---------------------------------------------------------

// One block of the overview pages, laid out top to bottom: a drawing of a
// fixed size, or (with `fill`) one drawn in the room the page gives it,
// from `least` mm high (where it is worth drawing) to `most` (where it
// stops growing).
struct Block {
  Drawing drawing;
  std::function<Drawing(double width, double height)> fill;
  double least = 0.0;
  double most = 0.0;
};

struct PlacedBlock {
  std::size_t block;
  double top;
  double height;
};

// The blocks in order on pages `height` mm high: each on the page where
// the one before it ends when it fits there, else on the next. A block
// that fills gets its least room and then, with the others on its page,
// what is left, shared out evenly up to its most; one that does not fit
// where it comes waits for the next page, and the fixed blocks after it
// that fit take the room it leaves.
std::vector<std::vector<PlacedBlock>> FlowBlocks(const std::vector<Block>& blocks, double height) {
  std::vector<std::vector<PlacedBlock>> pages(1);
  double used = 0.0;
  const auto need = [&blocks](std::size_t i) {
    return blocks[i].fill ? blocks[i].least : blocks[i].drawing.height;
  };
  const auto fits = [&](std::size_t i) {
    return pages.back().empty() || used + kBlockGap + need(i) <= height;
  };
  const auto place = [&](std::size_t i) {
    if (!fits(i)) {
      pages.emplace_back();
      used = 0.0;
    }
    const double top = pages.back().empty() ? 0.0 : used + kBlockGap;
    pages.back().push_back({i, top, need(i)});
    used = top + need(i);
  };
  std::vector<std::size_t> waiting;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i].fill && blocks[i].drawing.height <= 0.0) continue;
    if (fits(i) && (waiting.empty() || !blocks[i].fill)) {
      place(i);
      continue;
    }
    if (blocks[i].fill) {
      waiting.push_back(i);
      continue;
    }
    // A fixed block that does not fit: the waiting blocks first.
    pages.emplace_back();
    used = 0.0;
    for (const std::size_t w : waiting) place(w);
    waiting.clear();
    place(i);
  }
  if (!waiting.empty()) {
    pages.emplace_back();
    used = 0.0;
    for (const std::size_t w : waiting) place(w);
  }
  for (std::vector<PlacedBlock>& page : pages) {
    double spare = height;
    for (std::size_t k = 0; k < page.size(); ++k) {
      spare -= page[k].height + (k == 0 ? 0.0 : kBlockGap);
    }
    // Shared out among the filling blocks, each up to its most.
    for (int round = 0; round < 4 && spare > 1e-6; ++round) {
      std::vector<PlacedBlock*> growing;
      for (PlacedBlock& placed : page) {
        const Block& block = blocks[placed.block];
        if (block.fill && placed.height < block.most - 1e-6) growing.push_back(&placed);
      }
      if (growing.empty()) break;
      const double share = spare / static_cast<double>(growing.size());
      for (PlacedBlock* placed : growing) {
        const double grow = std::min(share, blocks[placed->block].most - placed->height);
        placed->height += grow;
        spare -= grow;
      }
    }
    double top = 0.0;
    for (PlacedBlock& placed : page) {
      placed.top = top;
      top += placed.height + kBlockGap;
    }
  }
  return pages;
}

// The largest scale at which the profile and its labels fit the area (its
// labels need more room as the scale shrinks, so the scale is brought down
// in steps of 2 % until it fits, then found to 0.01 % between the steps);
// the smallest tried where none fits.
double FitProfile(const ChamberDesign& design, double width, double height, LengthUnit unit) {
  const auto fits = [&](double scale) {
    const ProfileView view(design, scale, 3.0, unit, true);
    return view.Width() <= width && view.Height() <= height;
  };
  double high = width / design.TotalLength();
  if (fits(high)) return high;
  for (int step = 0; step < 250; ++step) {
    const double low = high * 0.98;
    if (fits(low)) {
      double fitting = low;
      for (int half = 0; half < 8; ++half) {
        const double middle = (fitting + high) / 2.0;
        (fits(middle) ? fitting : high) = middle;
      }
      return fitting;
    }
    high = low;
  }
  return high;
}

// Lays the pages out onto a page sink, each page's shapes gathered in one
// drawing and handed over whole, the pattern's tile clipped on its own.
class PdfBook {
 public:
  PdfBook(PageSink& sink, const Paper& paper, LengthUnit unit)
      : sink_(sink), sketch_(page_), paper_(paper), unit_(unit) {}
  PdfBook(const PdfBook&) = delete;
  PdfBook& operator=(const PdfBook&) = delete;

  void OverviewPage(const std::vector<Block>& blocks, const std::vector<PlacedBlock>& placed,
                    int page, int lastPage);
  void Tiles(const PatternPages& pages, int lastPage);

 private:
  void BeginPage(double width, double height) { sink_.BeginPage(width, height); }
  // Draws what the page has so far, and starts it afresh.
  void Flush() {
    sink_.Draw(page_, {}, std::nullopt);
    page_ = Drawing();
  }
  void EndPage() {
    Flush();
    sink_.EndPage();
  }
  void Tile(const PatternPages& pages, int row, int column, int page, int lastPage);
  void TileMarks(const TileGrid& grid, int row, int column);
  void TileMap(const PatternPages& pages, int row, int column, double left, double top,
               double right, double bottom);

  PageSink& sink_;
  Drawing page_;  // the current page's geometry, until drawn
  Sketch sketch_;
  Paper paper_;
  LengthUnit unit_;
};

// The overview's footer: the scale bar with its label beside it, or above
// it where the page is too narrow; its height.
double OverviewFooter(double width, LengthUnit unit, Drawing* footer) {
  const std::string label = BarLabel(unit);
  const double bar = BarLength(unit);
  const bool beside = bar + 6.0 + Sketch::TextWidth(label, 3.0) <= width;
  const std::vector<std::string> lines =
      beside ? std::vector<std::string>{} : WrappedText(label, 3.0, width);
  const double above = 4.5 * static_cast<double>(lines.size());
  if (footer != nullptr) {
    Sketch sketch(*footer);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      sketch.Text({0.0, 3.0 + 4.5 * static_cast<double>(i)}, lines[i], 3.0);
    }
    sketch.ScaleBar({0.0, above + 1.0}, beside ? label : std::string(), unit);
  }
  return above + 1.0 + 9.5;
}

void PdfBook::OverviewPage(const std::vector<Block>& blocks,
                           const std::vector<PlacedBlock>& placed, int page, int lastPage) {
  const double width = paper_.height, height = paper_.width;  // landscape
  BeginPage(width, height);
  const double inner = width - 2.0 * kMargin;
  for (const PlacedBlock& at : placed) {
    const Block& block = blocks[at.block];
    const Point corner{kMargin, kMargin + at.top};
    if (block.fill) {
      sketch_.Target().Append(block.fill(inner, at.height), corner);
    } else {
      sketch_.Target().Append(block.drawing, corner);
    }
  }
  Drawing footer;
  const double footerHeight = OverviewFooter(inner, unit_, &footer);
  sketch_.Target().Append(footer, {kMargin, height - kMargin - footerHeight});
  sketch_.Text({width - kMargin, height - kMargin - 0.5},
               "page " + std::to_string(page) + " of " + std::to_string(lastPage), 3.0,
               Align::kRight);
  EndPage();
}

// The table of sections with their pieces and pages, its text made smaller
// where its columns would be wider than `width`.
Drawing SectionTable(const PatternSet& set, const std::vector<PatternPages>& patterns,
                     double width, LengthUnit unit) {
  const std::string symbol(UnitSymbol(unit));
  std::vector<std::vector<std::string>> rows;
  rows.push_back({"Section", "Ends", "Length", "R", "r", "Sweep", "Pieces",
                  "Area (" + symbol + "\u00b2)", "Pages"});
  const auto L = [unit](double mm) { return Length(mm, unit); };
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
    const SectionConeCells cone = ConeCells(set, index);
    const std::string ends =
        std::string(s.startLabel) + " " + L(s.startDiameter) +
        (s.startLabel == s.endLabel ? ""
                                    : " \u2192 " + std::string(s.endLabel) + " " + L(s.endDiameter));
    const int firstPage = own.front()->FirstPage();
    const int lastPage = own.back()->LastPage();
    rows.push_back(
        {SectionRowName(set, index), ends, L(s.length), cone.outerRadius, cone.innerRadius,
         cone.sweep, std::to_string(own.size()), Figure(AreaToUnit(area, unit)),
         firstPage == lastPage ? std::to_string(firstPage)
                               : std::to_string(firstPage) + "\u2013" + std::to_string(lastPage)});
  }
  // Each column as wide as its widest cell and 4 mm (the last, a page
  // number range, as wide as the most it can hold).
  const std::size_t count = rows.front().size();
  std::vector<double> columns(count, 0.0);
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < count; ++i) {
      columns[i] = std::max(columns[i], Sketch::TextWidth(row[i], 1.0) + 4.0 / 3.0);
    }
  }
  columns.back() = std::max(columns.back(), Sketch::TextWidth("0000\u20130000", 1.0));
  double total = 0.0;
  for (const double column : columns) total += column;
  const double size = std::min(3.0, width / total);
  Drawing table;
  Sketch sketch(table);
  const double pitch = size * 5.0 / 3.0;
  double y = size * 0.8 + 0.4;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double x = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      sketch.Text({x, y}, rows[r][i], size);
      x += columns[i] * size;
    }
    if (r == 0) {
      sketch.SetInk(Ink::kDimension);
      sketch.Line({0.0, y + 1.2}, {total * size, y + 1.2});
    }
    y += pitch;
  }
  table.width = total * size;
  // What the mark of a bent section means, under the rows.
  if (const std::string note = BentSectionsNote(set); !note.empty()) {
    for (const std::string& line : WrappedText(note, size, width)) {
      sketch.Text({0.0, y}, line, size);
      table.width = std::max(table.width, Sketch::TextWidth(line, size));
      y += pitch;
    }
  }
  table.height = y - pitch + size * 0.3 + 0.4;
  return table;
}

void PdfBook::Tiles(const PatternPages& pages, int lastPage) {
  for (int row = 0; row < pages.grid.rows; ++row) {
    for (int column = 0; column < pages.grid.columns; ++column) {
      const int page = pages.pages[static_cast<std::size_t>(row * pages.grid.columns + column)];
      if (page > 0) Tile(pages, row, column, page, lastPage);
    }
  }
}

void PdfBook::Tile(const PatternPages& pages, int row, int column, int page, int lastPage) {
  const TileGrid& grid = pages.grid;
  BeginPage(paper_.width, paper_.height);
  const double left = kMargin, top = kMargin + kLabelBand;
  sketch_.Text({left, kMargin + 5.0},
               std::to_string(pages.piece->number) + ". " + pages.piece->name + ": row " +
                   std::to_string(row + 1) + " of " + std::to_string(grid.rows) + ", column " +
                   std::to_string(column + 1) + " of " + std::to_string(grid.columns),
               4.5);
  sketch_.Text({paper_.width - kMargin, kMargin + 5.0},
               "page " + std::to_string(page) + " of " + std::to_string(lastPage), 3.0,
               Align::kRight);
  Flush();
  sink_.Draw(pages.onPage,
             {left - (column * grid.stepX - grid.offsetX), top - (row * grid.stepY - grid.offsetY)},
             PageClip{left, top, grid.tileWidth, grid.tileHeight});
  TileMarks(grid, row, column);
  const double barTop = paper_.height - kMargin - kBarBand + 4.0;
  sketch_.ScaleBar({left, barTop}, TileBarLabel(unit_), unit_);
  if (page == pages.FirstPage()) {
    const double from =
        left + BarLength(unit_) + 6.0 + Sketch::TextWidth(TileBarLabel(unit_), 3.0) + 6.0;
    TileMap(pages, row, column, from, top + grid.tileHeight + 1.5, paper_.width - kMargin,
            paper_.height - kMargin);
  }
  EndPage();
}

// A small map of the piece's tiles in the area given: a cell for each,
// with its page number, dashed and empty where the tile is not printed,
// and this page's cell framed twice.
void PdfBook::TileMap(const PatternPages& pages, int row, int column, double left, double top,
                      double right, double bottom) {
  const TileGrid& grid = pages.grid;
  const std::string heading = "Pages of this piece:";
  const double headingSize = 2.5;
  const double headingWidth = Sketch::TextWidth(heading, headingSize) + 2.0;
  const bool headingBeside = right - left - headingWidth >= 20.0;
  const double mapLeft = headingBeside ? left + headingWidth : left;
  const double mapTop = headingBeside ? top : top + headingSize + 1.0;
  if (right <= mapLeft || bottom <= mapTop) return;
  const double cellWidth = std::min(10.0, (right - mapLeft) / grid.columns);
  const double cellHeight = std::min(5.0, (bottom - mapTop) / grid.rows);
  sketch_.Text({left, top + headingSize}, heading, headingSize);
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      const int page = pages.pages[static_cast<std::size_t>(r * grid.columns + c)];
      const double x = mapLeft + c * cellWidth, y = mapTop + r * cellHeight;
      sketch_.SetInk(page > 0 ? Ink::kMark : Ink::kGuide);
      sketch_.Add(Path::Through(
          {{x, y}, {x + cellWidth, y}, {x + cellWidth, y + cellHeight}, {x, y + cellHeight}},
          true));
      if (r == row && c == column) {
        const double inset = std::min(0.6, std::min(cellWidth, cellHeight) / 6.0);
        sketch_.Add(Path::Through({{x + inset, y + inset},
                                   {x + cellWidth - inset, y + inset},
                                   {x + cellWidth - inset, y + cellHeight - inset},
                                   {x + inset, y + cellHeight - inset}},
                                  true));
      }
      if (page == 0) continue;
      const std::string number = std::to_string(page);
      const double size = std::min({2.5, cellHeight * 0.6,
                                    (cellWidth - 1.0) / std::max(0.1, Sketch::TextWidth(number, 1.0))});
      if (size < 1.0) continue;
      sketch_.Text({x + cellWidth / 2.0, y + cellHeight / 2.0 + size * 0.36}, number, size,
                   Align::kCentre);
    }
  }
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

// The findings' box in the page's width, its text 3.5 mm high, or smaller
// (to 2 mm) where many findings on small paper would make it taller than a
// page and run it into the page's foot.
Drawing FindingsBlock(const ChamberDesign& design, const PatternSet& set, double width,
                      double pageHeight) {
  const std::vector<DesignFinding> findings = DrawingFindings(design, set);
  double size = 3.5;
  Drawing box = FindingsBox(findings, size, width);
  while (box.height > pageHeight && size > 2.0) {
    size -= 0.5;
    box = FindingsBox(findings, size, width);
  }
  return box;
}

// The overview's blocks, top to bottom: the title, the findings, the
// profile (filling the room its page leaves), a bent chamber's views (the
// same), the table of sections and the notes on joining pages.
std::vector<Block> OverviewBlocks(const ChamberDesign& design, const PatternSet& set,
                                  const std::vector<PatternPages>& patterns, double width,
                                  double pageHeight) {
  std::vector<Block> blocks;
  const LengthUnit unit = set.unit;
  blocks.push_back({TextBlock(TitleLines(design, set), width, 3.0, 4.5, 6.0), {}, 0.0, 0.0});
  blocks.push_back({FindingsBlock(design, set, width, pageHeight), {}, 0.0, 0.0});
  Block profile;
  profile.fill = [&design, unit](double w, double h) {
    Drawing drawing;
    Sketch sketch(drawing);
    const ProfileView view(design, FitProfile(design, w, h, unit), 3.0, unit, true);
    view.Draw(sketch, {0.0, 0.0});
    drawing.width = view.Width();
    drawing.height = view.Height();
    return drawing;
  };
  // As tall as the profile drawn across the page, up to a whole page; at
  // least as tall as it is drawn across a third of the page (where its labels
  // still stand apart), or a page of its own.
  const auto tall = [&design, unit, width, pageHeight](double part) {
    return std::min(pageHeight,
                    ProfileView(design, part * width / design.TotalLength(), 3.0, unit, true)
                        .Height());
  };
  profile.most = tall(1.0);
  profile.least = tall(1.0 / 3.0);
  blocks.push_back(std::move(profile));
  // A bent chamber's side and top views, to the largest standard scale that
  // the room given fits: at most as tall as they are drawn across the page,
  // at least as tall as they are in a third of a page.
  const ChamberViews views(set, 3.0);
  if (!views.Empty()) {
    Block block;
    block.fill = [views](double w, double h) { return views.Block(views.FitScale(w, h)); };
    block.most = std::min(pageHeight, views.BlockHeight(views.FitScale(width, pageHeight)));
    block.least =
        std::min(block.most, views.BlockHeight(views.FitScale(width, pageHeight / 3.0)));
    blocks.push_back(std::move(block));
  }
  blocks.push_back({SectionTable(set, patterns, width, unit), {}, 0.0, 0.0});
  blocks.push_back(
      {TextBlock({views.Empty() ? "The profile is reduced to fit the page; the patterns follow at 1:1."
                                : "The profile and the views are reduced to fit the page; the "
                                  "patterns follow at 1:1.",
                  "Joining pattern pages: pages of one pattern overlap by 10 mm. Cut a page along "
                  "its dashed line, lay that edge on the same dashed line of the next page, "
                  "match the crosses and tape. Rows run top to bottom, columns left to right; "
                  "each page names its piece, row and column, and a piece's first page maps "
                  "its pages. Tiles with nothing of a piece are not printed.",
                  "A pattern is turned on its pages where that saves paper: lay it on the sheet "
                  "any way round."},
                 width, 3.0, 4.5),
       {}, 0.0, 0.0});
  return blocks;
}

// Why the patterns cannot be printed, when they would take more than
// kMaxPatternPages pages: how many they would take, then the pages each
// piece takes; of many pieces, only the kListedPieces that take the most,
// in chamber order, and how many more there are.
constexpr std::size_t kListedPieces = 12;

std::optional<std::string> TooManyPages(const std::vector<PatternPages>& patterns) {
  long long total = 0;
  bool counted = true;  // no piece's count stopped at the limit
  for (const PatternPages& pages : patterns) {
    total += pages.printed;
    counted = counted && pages.printed <= kMaxPatternPages;
  }
  if (total <= kMaxPatternPages) return std::nullopt;
  std::vector<const PatternPages*> listed;
  for (const PatternPages& pages : patterns) listed.push_back(&pages);
  long long least = 0;  // the most any piece left out of the list takes
  if (listed.size() > kListedPieces) {
    std::stable_sort(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
      return a->printed > b->printed;
    });
    least = listed[kListedPieces]->printed;
    listed.resize(kListedPieces);
    std::sort(listed.begin(), listed.end());  // back into chamber order
  }
  const auto pagesText = [](long long count) {
    return std::to_string(count) + (count == 1 ? " page" : " pages");
  };
  std::string message = "the patterns of this design would take " +
                        std::string(counted ? "" : "more than ") + pagesText(total) +
                        ", and a PDF takes at most " + std::to_string(kMaxPatternPages) + ":";
  for (const PatternPages* pages : listed) {
    message += "\n  " + pages->piece->name + ": ";
    message += pages->printed > kMaxPatternPages
                   ? "more than " + std::to_string(kMaxPatternPages) + " pages"
                   : pagesText(pages->printed);
  }
  if (listed.size() < patterns.size()) {
    message += "\n  and " + std::to_string(patterns.size() - listed.size()) +
               " more pieces of at most " + pagesText(least) + " each";
  }
  return message;
}

}  // namespace

std::optional<std::string> LayOutChamberPages(const ChamberDesign& design, const PatternSet& set,
                                              const Paper& paper, PageSink& sink) {
  // Every piece planned, each plan's count stopped just past kMaxPatternPages.
  std::vector<PatternPages> patterns;
  for (const ChamberPiece& piece : set.pieces.pieces) patterns.push_back(Plan(set, piece, paper));
  if (std::optional<std::string> refused = TooManyPages(patterns)) return refused;
  // The overview's pages, then the patterns' (their numbers do not change
  // the table's height, so the flow is found once).
  const double width = paper.height - 2.0 * kMargin;
  const double height = paper.width - 2.0 * kMargin - OverviewFooter(width, set.unit, nullptr) -
                        kBlockGap;
  std::vector<Block> blocks = OverviewBlocks(design, set, patterns, width, height);
  const std::vector<std::vector<PlacedBlock>> overview = FlowBlocks(blocks, height);
  int page = static_cast<int>(overview.size()) + 1;
  for (PatternPages& pages : patterns) {
    pages.Number(page);
    page += pages.printed;
  }
  blocks = OverviewBlocks(design, set, patterns, width, height);
  const int lastPage = page - 1;
  PdfBook book(sink, paper, set.unit);
  for (std::size_t i = 0; i < overview.size(); ++i) {
    book.OverviewPage(blocks, overview[i], static_cast<int>(i) + 1, lastPage);
  }
  for (const PatternPages& pages : patterns) book.Tiles(pages, lastPage);
  return std::nullopt;
}
