// SPDX-License-Identifier: GPL-3.0-or-later
// The wave-action simulation's budgets: one converged simulation of the
// default design at its speed within 50 ms, and a sweep of 40 speeds
// (7000 to 12850 rpm in steps of 150) within 2 s, on the project's 2-core
// build machine with the release build. The state is reported as counters:
// the cycles a run took and the cells it used.

#include <benchmark/benchmark.h>

#include <vector>

#include "calc/compute_chamber.h"
#include "sim/chamber_simulation.h"
#include "sim/speed_sweep.h"

namespace {

using tubrix::sim::EngineModel;

void BM_SimulateDesignSpeed(benchmark::State& state) {
  ChamberDesign design;
  ComputeChamber(design);
  const EngineModel model = tubrix::sim::ResolveEngine(design, EngineModel{});
  int cycles = 0;
  for (auto _ : state) {
    const tubrix::sim::SimulationResult r = tubrix::sim::SimulateChamber(design, model, design.rpm);
    benchmark::DoNotOptimize(r.plugAngle);
    cycles = r.cycles;
  }
  state.counters["cycles"] = cycles;
}
BENCHMARK(BM_SimulateDesignSpeed)->Unit(benchmark::kMillisecond);

void BM_SweepFortySpeeds(benchmark::State& state) {
  ChamberDesign design;
  ComputeChamber(design);
  const EngineModel model = tubrix::sim::ResolveEngine(design, EngineModel{});
  std::vector<double> speeds;
  for (int i = 0; i < 40; ++i) speeds.push_back(7000.0 + 150.0 * i);
  for (auto _ : state) {
    const tubrix::sim::SpeedSweep sweep = tubrix::sim::SweepSpeeds(design, model, speeds);
    benchmark::DoNotOptimize(sweep.bestRpm);
  }
}
BENCHMARK(BM_SweepFortySpeeds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
