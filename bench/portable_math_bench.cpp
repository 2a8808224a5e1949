// SPDX-License-Identifier: GPL-3.0-or-later
// Each correctly rounded function of calc/portable_math.h against the C
// library's (glibc's, within an ulp but not the same everywhere), on 4096
// arguments from the range a design gives it: throughput, each call
// independent of the last. The ratios are printed for information; what
// the maths may cost a design is held by compute_chamber_bench and
// tubrix_calc_bench.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "calc/portable_math.h"

namespace {

std::vector<double> Arguments(double low, double high) {
  std::mt19937_64 random(40);
  std::uniform_real_distribution<double> draw(low, high);
  std::vector<double> values(4096);
  for (double& v : values) v = draw(random);
  return values;
}

// Through a pointer, for ours and the C library's alike.
void Unary(benchmark::State& state, double (*f)(double), double low, double high) {
  const std::vector<double> xs = Arguments(low, high);
  for (auto _ : state) {
    for (double x : xs) benchmark::DoNotOptimize(f(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
}

void Binary(benchmark::State& state, double (*f)(double, double), double low, double high,
            double low2, double high2) {
  const std::vector<double> xs = Arguments(low, high);
  const std::vector<double> ys = Arguments(low2, high2);
  for (auto _ : state) {
    for (std::size_t i = 0; i < xs.size(); ++i) benchmark::DoNotOptimize(f(xs[i], ys[i]));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
}

double CExp(double x) { return std::exp(x); }
double CLog(double x) { return std::log(x); }
double CLog10(double x) { return std::log10(x); }
double CPow(double x, double y) { return std::pow(x, y); }
double CSin(double x) { return std::sin(x); }
double CCos(double x) { return std::cos(x); }
double CTan(double x) { return std::tan(x); }
double CAsin(double x) { return std::asin(x); }
double CAcos(double x) { return std::acos(x); }
double CAtan(double x) { return std::atan(x); }
double CAtan2(double y, double x) { return std::atan2(y, x); }
double CHypot(double x, double y) { return std::hypot(x, y); }

// The ranges: the pressure's laws and the horn law for exp, the belly to
// header ratio for log, the horn law's fraction and coefficient for pow,
// angles of a turn or two, and coordinates in mm.
BENCHMARK_CAPTURE(Unary, Exp_C, CExp, -2.0, 2.0);
BENCHMARK_CAPTURE(Unary, Exp_Ours, tubrix::Exp, -2.0, 2.0);
BENCHMARK_CAPTURE(Unary, Log_C, CLog, 0.3, 3.0);
BENCHMARK_CAPTURE(Unary, Log_Ours, tubrix::Log, 0.3, 3.0);
BENCHMARK_CAPTURE(Unary, Log10_C, CLog10, 1.0, 1000.0);
BENCHMARK_CAPTURE(Unary, Log10_Ours, tubrix::Log10, 1.0, 1000.0);
BENCHMARK_CAPTURE(Binary, Pow_C, CPow, 0.1, 1.0, 1.0, 3.0);
BENCHMARK_CAPTURE(Binary, Pow_Ours, tubrix::Pow, 0.1, 1.0, 1.0, 3.0);
BENCHMARK_CAPTURE(Unary, Sin_C, CSin, -7.0, 7.0);
BENCHMARK_CAPTURE(Unary, Sin_Ours, tubrix::Sin, -7.0, 7.0);
BENCHMARK_CAPTURE(Unary, Cos_C, CCos, -7.0, 7.0);
BENCHMARK_CAPTURE(Unary, Cos_Ours, tubrix::Cos, -7.0, 7.0);
BENCHMARK_CAPTURE(Unary, Tan_C, CTan, -1.5, 1.5);
BENCHMARK_CAPTURE(Unary, Tan_Ours, tubrix::Tan, -1.5, 1.5);
BENCHMARK_CAPTURE(Unary, Asin_C, CAsin, -1.0, 1.0);
BENCHMARK_CAPTURE(Unary, Asin_Ours, tubrix::Asin, -1.0, 1.0);
BENCHMARK_CAPTURE(Unary, Acos_C, CAcos, -1.0, 1.0);
BENCHMARK_CAPTURE(Unary, Acos_Ours, tubrix::Acos, -1.0, 1.0);
BENCHMARK_CAPTURE(Unary, Atan_C, CAtan, -10.0, 10.0);
BENCHMARK_CAPTURE(Unary, Atan_Ours, tubrix::Atan, -10.0, 10.0);
BENCHMARK_CAPTURE(Binary, Atan2_C, CAtan2, -500.0, 500.0, -500.0, 500.0);
BENCHMARK_CAPTURE(Binary, Atan2_Ours, tubrix::Atan2, -500.0, 500.0, -500.0, 500.0);
BENCHMARK_CAPTURE(Binary, Hypot_C, CHypot, -500.0, 500.0, -500.0, 500.0);
BENCHMARK_CAPTURE(Binary, Hypot_Ours, tubrix::Hypot, -500.0, 500.0, -500.0, 500.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<RatioReporter::Target> targets;
  for (const char* f : {"Exp", "Log", "Log10", "Pow", "Sin", "Cos", "Tan", "Asin", "Acos", "Atan",
                        "Atan2", "Hypot"}) {
    const std::string kind =
        std::string(f) == "Pow" || std::string(f) == "Atan2" || std::string(f) == "Hypot" ? "Binary"
                                                                                          : "Unary";
    // For information: no target (a ratio of 100 is never reached).
    targets.push_back({kind + "/" + f + "_Ours", kind + "/" + f + "_C", 100.0});
  }
  RatioReporter reporter(targets);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintRatios() ? 0 : 1;
}
