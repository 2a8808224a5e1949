// SPDX-License-Identifier: GPL-3.0-or-later
// Nesting the pieces on stock sheets, as tubrix-calc --stock and
// tubrix-draw --stock do it: the default design's 7 pieces and a 20-piece
// design (cones cut into pieces of at most 9.2 degrees), on one size of
// sheet and choosing between two. It must stay interactive: a few seconds
// at most.

#include <benchmark/benchmark.h>

#include <vector>

#include "calc/compute_chamber.h"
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

BENCHMARK(BM_NestDefaultOneSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestDefaultSmallSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestDefaultTwoSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nest20PiecesOneSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nest20PiecesTwoSizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
