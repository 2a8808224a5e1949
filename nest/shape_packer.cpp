// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/shape_packer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <tuple>
#include <unordered_map>

#include <polyclipping/clipper.hpp>

#include "calc/portable_math.h"

namespace cl = ClipperLib;

namespace {

// What rounding a turned vertex (under 0.71 unit) and Clipper's rounding
// of the grown outline (as much again) may take off: each outline is grown
// by this much more than half the spacing, so the true outlines keep it.
constexpr double kRoundingSlack = 2.0;
// The constructive start tries at most this many of a shape's turns for
// each piece; the search tries the others.
constexpr std::size_t kStartTurns = 16;

// A deterministic generator (SplitMix64): the same numbers on every
// machine, unlike the standard library's distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n), n > 0 (the tiny bias of a modulo does not matter
  // to a search).
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

// One shape in one of its turns, grown by half the spacing.
struct Oriented {
  cl::Path grown;  // counter-clockwise in Clipper's sense (positive area)
  PackBox box;     // of `grown`
  double area = 0.0;
};

PackBox BoxOf(const cl::Path& path) {
  PackBox box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const cl::IntPoint& p : path) {
    box.minX = std::min<std::int64_t>(box.minX, p.X), box.maxX = std::max<std::int64_t>(box.maxX, p.X);
    box.minY = std::min<std::int64_t>(box.minY, p.Y), box.maxY = std::max<std::int64_t>(box.maxY, p.Y);
  }
  return box;
}

cl::Path ToPath(const std::vector<PackPoint>& points) {
  cl::Path path;
  path.reserve(points.size());
  for (const PackPoint& p : points) path.push_back({p[0], p[1]});
  return path;
}

// Douglas and Peucker's simplification of the chain from path[first] to
// path[last]: the vertices kept between them, each in order.
void Simplify(const cl::Path& path, std::size_t first, std::size_t last, double tolerance,
              std::vector<bool>& keep) {
  if (last <= first + 1) return;
  const double ax = static_cast<double>(path[first].X), ay = static_cast<double>(path[first].Y);
  const double dx = static_cast<double>(path[last % path.size()].X) - ax;
  const double dy = static_cast<double>(path[last % path.size()].Y) - ay;
  const double length = std::sqrt(dx * dx + dy * dy);
  double far = -1.0;
  std::size_t at = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    const double px = static_cast<double>(path[i].X) - ax, py = static_cast<double>(path[i].Y) - ay;
    const double d = length > 0.0 ? std::abs(px * dy - py * dx) / length : std::sqrt(px * px + py * py);
    if (d > far) far = d, at = i;
  }
  if (far <= tolerance) return;
  keep[at] = true;
  Simplify(path, first, at, tolerance, keep);
  Simplify(path, at, last, tolerance, keep);
}

// A polygon round `path` with fewer vertices: the path grown by 1.5 times
// the tolerance, then simplified within it, so that it still holds the
// path.
cl::Path Coarser(const cl::Path& path, std::int64_t tolerance) {
  if (tolerance <= 0 || path.size() < 8) return path;
  cl::ClipperOffset offset(2.0);
  offset.AddPath(path, cl::jtMiter, cl::etClosedPolygon);
  cl::Paths grown;
  offset.Execute(grown, 1.5 * static_cast<double>(tolerance));
  if (grown.empty()) return path;
  std::size_t outer = 0;
  for (std::size_t i = 1; i < grown.size(); ++i) {
    if (std::abs(cl::Area(grown[i])) > std::abs(cl::Area(grown[outer]))) outer = i;
  }
  const cl::Path& ring = grown[outer];
  // From the first vertex round to it again, split at the vertex furthest
  // from it.
  std::size_t opposite = 0;
  double far = -1.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const double dx = static_cast<double>(ring[i].X - ring[0].X);
    const double dy = static_cast<double>(ring[i].Y - ring[0].Y);
    if (dx * dx + dy * dy > far) far = dx * dx + dy * dy, opposite = i;
  }
  std::vector<bool> keep(ring.size(), false);
  keep[0] = keep[opposite] = true;
  Simplify(ring, 0, opposite, static_cast<double>(tolerance), keep);
  Simplify(ring, opposite, ring.size(), static_cast<double>(tolerance), keep);
  cl::Path coarse;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (keep[i]) coarse.push_back(ring[i]);
  }
  return coarse.size() >= 3 ? coarse : path;
}

Oriented Orient(const PackShape& shape, PackTurn turn, std::int64_t spacing,
                std::int64_t simplify) {
  cl::Path turned = ToPath(TurnedOutline(shape.outline, turn));
  if (!cl::Orientation(turned)) cl::ReversePath(turned);
  Oriented o;
  o.area = std::abs(cl::Area(turned));
  // Mitred corners stand outside the rounded ones, so the grown outline
  // holds every point within its distance of the piece.
  cl::ClipperOffset offset(2.0);
  offset.AddPath(turned, cl::jtMiter, cl::etClosedPolygon);
  cl::Paths grown;
  offset.Execute(grown, static_cast<double>(spacing) / 2.0 + kRoundingSlack);
  // The outer contour; a hole closed up by the growth is no room.
  double largest = -1.0;
  for (const cl::Path& p : grown) {
    const double a = std::abs(cl::Area(p));
    if (a > largest) largest = a, o.grown = p;
  }
  o.grown = Coarser(o.grown, simplify);
  if (!cl::Orientation(o.grown)) cl::ReversePath(o.grown);
  o.box = BoxOf(o.grown);
  return o;
}

struct Gene {
  int item = 0;  // index into PackRequest::items
  int turn = 0;
};

struct Score {
  int unplaced = 0;
  int bins = 0;
  // The pieces' area on the last bin: the less, the fuller the others.
  double lastArea = 0.0;
  std::int64_t length = 0;
  double spread = 0.0;  // the pieces' areas times how far along they lie
  bool operator<(const Score& o) const {
    return std::tie(unplaced, bins, lastArea, length, spread) <
           std::tie(o.unplaced, o.bins, o.lastArea, o.length, o.spread);
  }
  bool operator<=(const Score& o) const { return !(o < *this); }
};

struct Layout {
  std::vector<Gene> genes;        // as placed, the turns chosen
  std::vector<PackPlace> places;  // per item
  Score score;
};

class Packer {
 public:
  explicit Packer(const PackRequest& request) : request_(request) {
    for (const PackShape& shape : request.shapes) {
      firstTurn_.push_back(static_cast<int>(oriented_.size()));
      for (const PackTurn turn : shape.turns) {
        oriented_.push_back(Orient(shape, turn, request.spacing, request.simplify));
      }
    }
    // A strip long enough for every piece end to end.
    stripEnd_ = request.bin.minX;
    for (std::size_t i = 0; i < request.items.size(); ++i) {
      const int item = static_cast<int>(i);
      std::int64_t longest = 0;
      for (std::size_t t = 0; t < TurnsOf(item); ++t) {
        const PackBox& b = Of(item, static_cast<int>(t)).box;
        longest = std::max({longest, b.maxX - b.minX, b.maxY - b.minY});
      }
      stripEnd_ += longest + 1;
    }
  }

  PackResult Run() {
    std::vector<int> order(request_.items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Largest first, ties in the order given.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
      return Of(a, 0).area > Of(b, 0).area;
    });
    std::vector<Gene> genes;
    for (const int i : order) genes.push_back({i, 0});
    Layout best = Decode(genes, true);
    int evaluations = 1;
    Layout current = best;
    Random random(request_.seed);
    const std::size_t n = genes.size();
    while (work_ < request_.work && n > 0 && !Finished(best)) {
      std::vector<Gene> next = current.genes;
      const std::size_t move = random.Below(3);
      const std::size_t i = random.Below(n);
      if (move == 0 && n > 1) {
        std::swap(next[i], next[random.Below(n)]);
      } else if (move == 1 && n > 1) {
        const Gene g = next[i];
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
        next.insert(next.begin() + static_cast<std::ptrdiff_t>(random.Below(n)), g);
      } else {
        const std::size_t turns = TurnsOf(next[i].item);
        if (turns > 1) next[i].turn = static_cast<int>(random.Below(turns));
      }
      Layout tried = Decode(next, false);
      ++evaluations;
      if (tried.score <= current.score) current = std::move(tried);
      if (current.score < best.score) best = current;
    }
    PackResult result;
    result.places = best.places;
    result.bins = best.score.bins;
    result.length = best.score.length;
    result.evaluations = evaluations;
    result.work = work_;
    return result;
  }

 private:
  struct Placed {
    int oriented = 0;
    std::int64_t x = 0, y = 0;
  };

  const Oriented& Of(int item, int turn) const {
    const int shape = request_.items[static_cast<std::size_t>(item)];
    return oriented_[static_cast<std::size_t>(firstTurn_[static_cast<std::size_t>(shape)] + turn)];
  }
  int Index(int item, int turn) const {
    return firstTurn_[static_cast<std::size_t>(request_.items[static_cast<std::size_t>(item)])] + turn;
  }
  std::size_t TurnsOf(int item) const {
    return request_.shapes[static_cast<std::size_t>(request_.items[static_cast<std::size_t>(item)])]
        .turns.size();
  }

  // One bin and everything placed, and no more bins than the pieces'
  // area asks for: nothing left to gain but in a strip.
  bool Finished(const Layout& layout) const {
    return !request_.strip && layout.score.unplaced == 0 && layout.score.bins <= 1;
  }

  // Whether b (given turned about, as negB) put with its origin at the
  // centre of the hole stays off a.
  bool Apart(const cl::Path& a, const cl::Path& negB, const cl::Path& hole) {
    double cx = 0.0, cy = 0.0, area = 0.0;
    for (std::size_t i = 0; i < hole.size(); ++i) {
      const cl::IntPoint& p = hole[i];
      const cl::IntPoint& q = hole[(i + 1) % hole.size()];
      const double cross = static_cast<double>(p.X) * static_cast<double>(q.Y) -
                           static_cast<double>(q.X) * static_cast<double>(p.Y);
      area += cross;
      cx += (static_cast<double>(p.X) + static_cast<double>(q.X)) * cross;
      cy += (static_cast<double>(p.Y) + static_cast<double>(q.Y)) * cross;
    }
    if (area == 0.0) return false;
    const cl::IntPoint centre{std::llround(cx / (3.0 * area)), std::llround(cy / (3.0 * area))};
    if (cl::PointInPolygon(centre, hole) != 1) return false;
    cl::Path b = negB;
    for (cl::IntPoint& p : b) p.X = centre.X - p.X, p.Y = centre.Y - p.Y;
    cl::Clipper clipper;
    clipper.AddPath(a, cl::ptSubject, true);
    clipper.AddPath(b, cl::ptClip, true);
    cl::Paths overlap;
    clipper.Execute(cl::ctIntersection, overlap, cl::pftNonZero, cl::pftNonZero);
    work_ += a.size() + b.size();
    return overlap.empty();
  }

  // Where piece b's origin may not go for it to stay off piece a, both at
  // the origin: the interior of a's outline summed with b's turned about.
  const cl::Paths& NoFit(int a, int b) {
    const std::uint64_t key =
        static_cast<std::uint64_t>(a) * oriented_.size() + static_cast<std::uint64_t>(b);
    const auto found = noFit_.find(key);
    if (found != noFit_.end()) return found->second;
    const cl::Path& pa = oriented_[static_cast<std::size_t>(a)].grown;
    cl::Path negB = oriented_[static_cast<std::size_t>(b)].grown;
    for (cl::IntPoint& p : negB) p.X = -p.X, p.Y = -p.Y;
    cl::Paths sum;
    cl::MinkowskiSum(negB, pa, sum, true);
    work_ += 4 * pa.size() * negB.size();
    // The sweep of the edges leaves holes where one outline would lie
    // wholly inside the other: fill them with a's outline moved by b's
    // first point and b's (turned about) moved by a's.
    cl::Path aIn = pa, bIn = negB;
    for (cl::IntPoint& p : aIn) p.X += negB[0].X, p.Y += negB[0].Y;
    for (cl::IntPoint& p : bIn) p.X += pa[0].X, p.Y += pa[0].Y;
    cl::Clipper clipper;
    clipper.AddPaths(sum, cl::ptSubject, true);
    clipper.AddPath(aIn, cl::ptSubject, true);
    clipper.AddPath(bIn, cl::ptSubject, true);
    cl::Paths nfp;
    clipper.Execute(cl::ctUnion, nfp, cl::pftNonZero, cl::pftNonZero);
    // A hole is room where b fits inside a's hollow, or a sliver the union
    // of the sweep left by rounding: keep it only if b, put at its
    // centre, stays off a.
    std::erase_if(nfp, [&](const cl::Path& hole) {
      return !cl::Orientation(hole) && !Apart(pa, negB, hole);
    });
    return noFit_.emplace(key, std::move(nfp)).first->second;
  }

  // The best place for the piece in orientation `o` in a bin holding
  // `placed`: the corner of the free region whose piece reaches least far
  // along x, then least far down. False when there is none.
  bool BestPlace(int o, const std::vector<Placed>& placed, Placed& at) {
    const PackBox& box = oriented_[static_cast<std::size_t>(o)].box;
    const PackBox& bin = request_.bin;
    const std::int64_t maxX = request_.strip ? stripEnd_ : bin.maxX;
    const std::int64_t x0 = bin.minX - box.minX, x1 = maxX - box.maxX;
    const std::int64_t y0 = bin.minY - box.minY, y1 = bin.maxY - box.maxY;
    if (x1 < x0 || y1 < y0) return false;
    cl::Paths free;
    if (placed.empty()) {
      free.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    } else {
      cl::Clipper clipper;
      clipper.AddPath({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, cl::ptSubject, true);
      for (const Placed& p : placed) {
        const PackBox& pb = oriented_[static_cast<std::size_t>(p.oriented)].box;
        // Only a piece whose growth reaches the region can bar any of it.
        if (p.x + pb.maxX - box.minX <= x0 || p.x + pb.minX - box.maxX >= x1 ||
            p.y + pb.maxY - box.minY <= y0 || p.y + pb.minY - box.maxY >= y1) {
          continue;
        }
        cl::Paths nfp = NoFit(p.oriented, o);
        for (cl::Path& path : nfp) {
          work_ += path.size();
          for (cl::IntPoint& q : path) q.X += p.x, q.Y += p.y;
        }
        clipper.AddPaths(nfp, cl::ptClip, true);
      }
      work_ += 4;
      clipper.Execute(cl::ctDifference, free, cl::pftNonZero, cl::pftNonZero);
    }
    bool found = false;
    for (const cl::Path& path : free) {
      for (const cl::IntPoint& q : path) {
        if (q.X < x0 || q.X > x1 || q.Y < y0 || q.Y > y1) continue;
        if (!found || q.X < at.x || (q.X == at.x && q.Y < at.y)) {
          at = {o, q.X, q.Y};
          found = true;
        }
      }
    }
    return found;
  }

  // Places the pieces in the genes' order, each in the first bin it fits
  // (a new one when none), in its gene's turn or, with `anyTurn`, in the
  // turn that reaches least far along x.
  Layout Decode(const std::vector<Gene>& genes, bool anyTurn) {
    Layout layout;
    layout.genes = genes;
    layout.places.assign(request_.items.size(), PackPlace{});
    std::vector<std::vector<Placed>> bins;
    std::vector<std::int64_t> ends;
    std::vector<double> areas;
    for (Gene& gene : layout.genes) {
      std::vector<int> turns;
      const std::size_t count = TurnsOf(gene.item);
      if (anyTurn) {
        const std::size_t tries = std::min(count, kStartTurns);
        for (std::size_t k = 0; k < tries; ++k) turns.push_back(static_cast<int>(k * count / tries));
      } else {
        turns.push_back(gene.turn);
      }
      bool placed = false;
      for (std::size_t k = 0; k <= bins.size() && !placed; ++k) {
        if (k == bins.size()) {
          bins.emplace_back(), ends.push_back(request_.bin.minX), areas.push_back(0.0);
        }
        Placed best;
        std::int64_t bestEnd = 0;
        int bestTurn = -1;
        for (const int t : turns) {
          Placed at;
          const int o = Index(gene.item, t);
          if (!BestPlace(o, bins[k], at)) continue;
          const PackBox& box = oriented_[static_cast<std::size_t>(o)].box;
          const std::int64_t end = at.x + box.maxX;
          if (bestTurn < 0 || end < bestEnd ||
              (end == bestEnd && at.y + box.minY < best.y + oriented_[static_cast<std::size_t>(best.oriented)].box.minY)) {
            best = at, bestEnd = end, bestTurn = t;
          }
        }
        if (bestTurn < 0) {
          if (bins[k].empty()) {  // fits no bin at all
            bins.pop_back(), ends.pop_back(), areas.pop_back();
            break;
          }
          continue;
        }
        bins[k].push_back(best);
        ends[k] = std::max(ends[k], bestEnd);
        areas[k] += oriented_[static_cast<std::size_t>(best.oriented)].area;
        gene.turn = bestTurn;
        layout.places[static_cast<std::size_t>(gene.item)] = {static_cast<int>(k), bestTurn, best.x,
                                                              best.y};
        layout.score.spread += oriented_[static_cast<std::size_t>(best.oriented)].area *
                               (static_cast<double>(k) * static_cast<double>(request_.bin.maxX - request_.bin.minX) +
                                static_cast<double>(bestEnd - request_.bin.minX));
        placed = true;
      }
      if (!placed) ++layout.score.unplaced;
    }
    layout.score.bins = static_cast<int>(bins.size());
    layout.score.length = ends.empty() ? 0 : ends.back() - request_.bin.minX;
    // In a strip the length is all that counts.
    layout.score.lastArea = areas.empty() || request_.strip ? 0.0 : areas.back();
    return layout;
  }

  const PackRequest& request_;
  std::vector<Oriented> oriented_;
  std::vector<int> firstTurn_;  // per shape, its first in oriented_
  std::unordered_map<std::uint64_t, cl::Paths> noFit_;
  std::int64_t stripEnd_ = 0;
  std::uint64_t work_ = 0;
};

}  // namespace

std::array<double, 2> TurnCosSin(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  if (d == 0.0) return {1.0, 0.0};
  if (d == 90.0) return {0.0, 1.0};
  if (d == 180.0) return {-1.0, 0.0};
  if (d == 270.0) return {0.0, -1.0};
  const double radians = d * (std::numbers::pi / 180.0);
  return {tubrix::Cos(radians), tubrix::Sin(radians)};
}

std::vector<PackPoint> TurnedOutline(const std::vector<PackPoint>& outline, PackTurn turn) {
  const auto [c, s] = TurnCosSin(turn.degrees);
  std::vector<PackPoint> turned;
  turned.reserve(outline.size());
  for (const PackPoint& p : outline) {
    const double x = static_cast<double>(turn.mirrored ? -p[0] : p[0]);
    const double y = static_cast<double>(p[1]);
    turned.push_back({std::llround(x * c - y * s), std::llround(x * s + y * c)});
  }
  return turned;
}

bool PackFits(const PackShape& shape, const PackBox& bin, std::int64_t spacing) {
  for (const PackTurn turn : shape.turns) {
    const PackBox box = BoxOf(Orient(shape, turn, spacing, 0).grown);
    if (box.maxX - box.minX <= bin.maxX - bin.minX && box.maxY - box.minY <= bin.maxY - bin.minY) {
      return true;
    }
  }
  return false;
}

PackResult Pack(const PackRequest& request) { return Packer(request).Run(); }
