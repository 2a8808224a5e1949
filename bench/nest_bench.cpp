// SPDX-License-Identifier: GPL-3.0-or-later
// Nesting the pieces on stock sheets, as tubrix-calc --stock and
// tubrix-draw --stock do it: the default design's 7 pieces and a 20-piece
// design (cones cut into pieces of at most 9.2 degrees), on one size of
// sheet and choosing between two. It must stay interactive: a few seconds
// at most. Then the chamber's piece sets on the sheets a builder buys,
// kerf 1.5 mm, each printing its sheets and fills next to the convex-hull
// nest's of before ("was").

#include <benchmark/benchmark.h>

#include <vector>

#include "calc/bent_chamber.h"
#include "calc/compute_chamber.h"
#include "calc/segment_pieces.h"
#include "nest/stock_nest.h"

namespace {

ChamberPieces Pieces(double maxSweep) {
  ChamberDesign design;
  ComputeChamber(design);
  return CutChamber(DevelopChamber(design, 1.0), {0.0, maxSweep, 0.0});
}

void Nest(benchmark::State& state, double maxSweep, std::vector<StockSize> stock) {
  const ChamberPieces pieces = Pieces(maxSweep);
  NestOptions options;
  options.stock = std::move(stock);
  for (auto _ : state) {
    const StockNest nest = NestPieces(pieces, options);
    benchmark::DoNotOptimize(nest.sheets.data());
  }
  state.counters["pieces"] = static_cast<double>(pieces.pieces.size());
}

void BM_NestDefaultOneSize(benchmark::State& state) { Nest(state, 180.0, {{1250.0, 2500.0}}); }
void BM_NestDefaultSmallSheets(benchmark::State& state) { Nest(state, 180.0, {{600.0, 400.0}}); }
void BM_NestDefaultTwoSizes(benchmark::State& state) {
  Nest(state, 180.0, {{600.0, 400.0}, {350.0, 300.0}});
}
void BM_Nest20PiecesOneSize(benchmark::State& state) { Nest(state, 9.2, {{1250.0, 2500.0}}); }
void BM_Nest20PiecesTwoSizes(benchmark::State& state) {
  Nest(state, 9.2, {{600.0, 400.0}, {350.0, 300.0}});
}

// A piece set on one size of sheet, against the hull nest's sheets and
// first sheet's fill.
void Set(benchmark::State& state, double maxSweep, bool bent, StockSize size, int wasSheets,
         double wasFirstFill) {
  ChamberDesign design;
  ComputeChamber(design);
  const ChamberDevelopment development = DevelopChamber(design, 1.0);
  BendOptions bends;
  if (bent) bends.bends = {{"diffuser-cone-1", 90.0, 4, 0.0}, {"header", 60.0, 3, 0.0}};
  const ChamberPieces pieces =
      CutBentChamber(development, BendChamber(development, bends), {0.0, maxSweep, 0.0});
  NestOptions options;
  options.stock = {size};
  options.kerf = 1.5;
  StockNest nest;
  for (auto _ : state) nest = NestPieces(pieces, options);
  state.counters["sheets"] = static_cast<double>(nest.sheets.size());
  state.counters["first%"] =
      100.0 * nest.sheets[0].pieceArea / (size.width * size.height);
  state.counters["fill%"] = 100.0 * nest.Fill();
  state.counters["wasSheets"] = wasSheets;
  state.counters["wasFirst%"] = wasFirstFill;
}

BENCHMARK_CAPTURE(Set, Default600x400, 180.0, false, StockSize{600.0, 400.0}, 2, 52.2)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Set, Default500x500, 180.0, false, StockSize{500.0, 500.0}, 2, 58.9)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Set, Sweep45_600x400, 45.0, false, StockSize{600.0, 400.0}, 2, 65.3)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Set, Sweep45_500x500, 45.0, false, StockSize{500.0, 500.0}, 2, 66.3)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Set, Bent600x400, 180.0, true, StockSize{600.0, 400.0}, 2, 70.5)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Set, Bent500x500, 180.0, true, StockSize{500.0, 500.0}, 2, 67.7)
    ->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(BM_NestDefaultOneSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestDefaultSmallSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestDefaultTwoSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nest20PiecesOneSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nest20PiecesTwoSizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
