// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern sheet of a chamber cut into ever more pieces: every section
// bent into 36 segments, each piece's sweep held to a smaller and smaller
// --max-sweep, up to about 5,000 pieces. Its time must grow in proportion
// to the pieces (the complexity line reads O(N)); a sheet that copied every
// shape drawn so far on each piece it added grew as N squared.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "calc/bent_chamber.h"
#include "calc/chamber_development.h"
#include "calc/compute_chamber.h"
#include "draw/pattern_set.h"
#include "draw/pattern_sheet.h"

namespace {

PatternSet BentSet(double maxSweep) {
  ChamberDesign design;
  ComputeChamber(design);
  const ChamberDevelopment development = DevelopChamber(design, 1.0);
  BendOptions bends;
  for (const char* section : {"header", "diffuser-cone-1", "diffuser-cone-2", "diffuser-cone-3",
                              "belly", "baffle-cone", "stinger"}) {
    bends.bends.push_back({section, 90.0, 36, 0.0});
  }
  PieceOptions options;
  options.maxSweep = maxSweep;
  return PatternSet(development, options, LengthUnit::kMillimetre,
                    BendChamber(development, bends));
}

void BM_PatternSheet(benchmark::State& state) {
  const PatternSet set = BentSet(static_cast<double>(state.range(0)));
  for (auto _ : state) {
    const Drawing sheet = PatternSheet(set, 1000.0);
    benchmark::DoNotOptimize(sheet.Shapes().data());
  }
  state.SetComplexityN(static_cast<std::int64_t>(set.pieces.pieces.size()));
  state.counters["pieces"] = static_cast<double>(set.pieces.pieces.size());
}
// --max-sweep 8, 4, 2 and 1: about 700 to 5,300 pieces.
BENCHMARK(BM_PatternSheet)->Arg(8)->Arg(4)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
