// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints the usual console table, then how each measured benchmark compares
// with its baseline from the same run, against the target ratio, and each
// counter with a ceiling (such as a peak memory) against it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Target {
    std::string measured;
    std::string baseline;
    double maxRatio;
  };
  struct Ceiling {
    std::string measured;
    std::string counter;
    double max;
  };

  explicit RatioReporter(std::vector<Target> targets, std::vector<Ceiling> ceilings = {})
      : targets_(std::move(targets)), ceilings_(std::move(ceilings)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      for (const auto& [name, counter] : run.counters) {
        counters_[run.benchmark_name() + "/" + name] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Returns false when a target was missed.
  bool PrintRatios() const {
    bool met = true;
    for (const Target& target : targets_) {
      const auto measured = times_.find(target.measured);
      const auto baseline = times_.find(target.baseline);
      if (measured == times_.end() || baseline == times_.end()) continue;
      const double ratio = measured->second / baseline->second;
      const bool ok = ratio <= target.maxRatio;
      met = met && ok;
      std::printf("%s / %s = %.3f (target <= %.2f): %s\n", target.measured.c_str(),
                  target.baseline.c_str(), ratio, target.maxRatio, ok ? "met" : "MISSED");
    }
    for (const Ceiling& ceiling : ceilings_) {
      const auto measured = counters_.find(ceiling.measured + "/" + ceiling.counter);
      if (measured == counters_.end()) continue;
      const bool ok = measured->second <= ceiling.max;
      met = met && ok;
      std::printf("%s %s = %.0f (target <= %.0f): %s\n", ceiling.measured.c_str(),
                  ceiling.counter.c_str(), measured->second, ceiling.max, ok ? "met" : "MISSED");
    }
    return met;
  }

 private:
  std::vector<Target> targets_;
  std::vector<Ceiling> ceilings_;
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;
};
