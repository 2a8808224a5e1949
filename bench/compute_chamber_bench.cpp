// SPDX-License-Identifier: GPL-3.0-or-later
// ComputeChamber against the library calls it makes (six exp, one log, two
// pow of calc/portable_math.h, two sqrt), with the arguments of the default
// design: the arithmetic around them should cost little. And against the
// same computation with the C library's exp, log and pow, as it was before
// the maths became our own: correctly rounded functions cost more, which
// this shows (for information; a design as tubrix-calc gives it is held to
// its cost by tubrix_calc_bench).

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/ratio_reporter.h"
#include "calc/compute_chamber.h"
#include "calc/portable_math.h"

namespace {

void BM_ComputeChamber(benchmark::State& state) {
  ChamberDesign design;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&design);
    ComputeChamber(design);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeChamber);

// The arguments each call gets for the default design.
struct CallArguments {
  double bmep = 9.88022525347889;
  double temperatureTimesGas = 863.7329070994322 * 401.79999999999995;
  double portArea = (35.0 * 25.0) * 1.2732395447715545;
  double ratio = 94.58401830444858 / 37.409978730874066;
  double q2 = 0.4637755211339683;
  double q3 = 0.772397049743118;
  double horn = 1.6;
};

// The calls side by side: the processor overlaps them, as it cannot in
// ComputeChamber, where each waits for the figures before it. For
// information only.
void BM_LibraryCallsOverlapped(benchmark::State& state) {
  CallArguments a;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&a);
    const double p2 = tubrix::Pow(a.q2, a.horn);
    const double p3 = tubrix::Pow(a.q3, a.horn);
    double sum = tubrix::Exp(a.bmep * 0.0591) + tubrix::Exp(a.bmep * -0.0581) +
                 tubrix::Exp(a.bmep * 0.1226) + tubrix::Exp(a.bmep * -0.0498) + tubrix::Exp(p2) +
                 tubrix::Exp(p3) + tubrix::Log(a.ratio) + std::sqrt(a.temperatureTimesGas) +
                 std::sqrt(a.portArea);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LibraryCallsOverlapped);

// The baseline: the eleven calls with the data flow of ComputeChamber. A
// call that needs an earlier result waits for it (its argument plus
// result * zero, where zero is 0 unknown to the compiler); the others may
// overlap, as they may in ComputeChamber.
void BM_LibraryCalls(benchmark::State& state) {
  CallArguments a;
  double zero = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&a);
    benchmark::DoNotOptimize(zero);
    const double temperature = tubrix::Exp(a.bmep * 0.0591);
    const double waveSpeed = std::sqrt(a.temperatureTimesGas + temperature * zero);
    const double port = std::sqrt(a.portArea);
    const double header = tubrix::Exp(a.bmep * -0.0581);
    const double belly = tubrix::Exp(a.bmep * 0.1226);
    const double stinger = tubrix::Exp(a.bmep * -0.0498);
    const double k = tubrix::Log(a.ratio + (header + belly) * zero);
    const double p2 = tubrix::Pow(a.q2 + (k + waveSpeed) * zero, a.horn);
    const double p3 = tubrix::Pow(a.q3 + (k + waveSpeed) * zero, a.horn);
    double results[] = {port, stinger, tubrix::Exp(p2), tubrix::Exp(p3)};
    benchmark::DoNotOptimize(results);
  }
}
BENCHMARK(BM_LibraryCalls);

// ComputeChamber's computation with glibc's exp, log and pow, which gave
// other last bits with and without FMA.
void ComputeWithCLibrary(ChamberDesign& d) {
  d.bmep = ((d.power * 0.7465181058495822) * 600000.0) / (d.rpm * d.displacement);
  const double temperatureLaw = std::exp(d.bmep * 0.0591);
  const double headerLaw = std::exp(d.bmep * -0.0581);
  const double bellyLaw = std::exp(d.bmep * 0.1226);
  const double stingerLaw = std::exp(d.bmep * -0.0498);
  const double portDiameter = std::sqrt((d.portWidth * d.portHeight) * 1.2732395447715545);
  d.D1 = (headerLaw * 1.9899) * portDiameter;
  d.D0 = d.D1;
  d.D4 = (bellyLaw * 0.8439) * portDiameter;
  d.D5 = d.D4;
  d.D6 = (stingerLaw * 1.0322) * portDiameter;
  d.D7 = d.D6;
  const double k = std::log(d.D4 / d.D1);
  d.waveSpeed = std::sqrt((temperatureLaw * 481.71) * 401.79999999999995);
  d.tunedLength = ((d.exhaustDuration / d.rpm) * d.waveSpeed) * 83.3;
  d.L01 = (d.tunedLength * 0.1) - d.exhaustInCylinder;
  d.L12 = d.tunedLength * 0.275;
  d.L23 = d.tunedLength * 0.183;
  d.L34 = d.tunedLength * 0.092;
  d.L45 = d.tunedLength * 0.11;
  d.L56 = d.tunedLength * 0.24;
  d.L67 = d.L56;
  const double diffuserLength = (d.L34 + d.L23) + d.L12;
  const double q2 = (d.L12 / diffuserLength) * k;
  const double q3 = ((d.L23 + d.L12) / diffuserLength) * k;
  d.D2 = d.D1 * std::exp(std::pow(q2, d.hornCoefficient));
  d.D3 = d.D1 * std::exp(std::pow(q3, d.hornCoefficient));
  d.computed = 1;
}

void BM_ComputeChamberWithCLibrary(benchmark::State& state) {
  ChamberDesign design;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&design);
    ComputeWithCLibrary(design);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeChamberWithCLibrary);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"BM_ComputeChamber", "BM_LibraryCalls", 1.2},
                          {"BM_ComputeChamber", "BM_ComputeChamberWithCLibrary", 100.0}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintRatios() ? 0 : 1;
}
