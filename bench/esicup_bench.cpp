// SPDX-License-Identifier: GPL-3.0-or-later
// The nester on the ten ESICUP strip-packing instances of
// ../shared/nesting/esicup/ (their README gives the best open results
// known): each packed as a strip of fixed height, the turns each item
// allows, no spacing, with a budget of TUBRIX_ESICUP_SECONDS (default 60)
// seconds of work on the reference machine. Prints the utilisation (the
// items' area over the strip's height times the length used) next to the
// reference medians. TUBRIX_ESICUP_DIR points at the instances.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nest/shape_packer.h"

namespace {

struct Instance {
  const char* name;
  double median;  // % utilisation, the best open nester's median of 50 runs
};

constexpr Instance kInstances[] = {
    {"jakobs1", 89.08}, {"jakobs2", 84.73}, {"fu", 92.39},     {"shapes0", 68.77},
    {"shapes1", 75.63}, {"albano", 89.53},  {"dagli", 89.31},  {"shirts", 89.73},
    {"swim", 78.30},    {"trousers", 91.73},
};

double Seconds() {
  const char* text = std::getenv("TUBRIX_ESICUP_SECONDS");
  return text ? std::atof(text) : 60.0;
}

std::string Folder() {
  const char* text = std::getenv("TUBRIX_ESICUP_DIR");
  return text ? text : TUBRIX_ESICUP_DIR;
}

double Area(const std::vector<PackPoint>& ring) {
  double twice = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const PackPoint& p = ring[i];
    const PackPoint& q = ring[(i + 1) % ring.size()];
    twice += static_cast<double>(p[0]) * static_cast<double>(q[1]) -
             static_cast<double>(q[0]) * static_cast<double>(p[1]);
  }
  return std::abs(twice) / 2.0;
}

void Strip(benchmark::State& state, const Instance& instance) {
  std::ifstream file(Folder() + "/" + instance.name + ".json");
  if (!file) {
    state.SkipWithError("cannot read the instance");
    return;
  }
  const nlohmann::json json = nlohmann::json::parse(file);
  const double height = json["strip_height"].get<double>();
  // Whole units: about a million across the strip.
  double scale = 1.0;
  while (height * scale * 10.0 <= 1.0e6) scale *= 10.0;
  PackRequest request;
  double area = 0.0;
  for (const auto& item : json["items"]) {
    PackShape shape;
    const auto& data = item["shape"]["data"];
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
      shape.outline.push_back({std::llround(data[i][0].get<double>() * scale),
                               std::llround(data[i][1].get<double>() * scale)});
    }
    for (const auto& degrees : item["allowed_orientations"]) {
      shape.turns.push_back({degrees.get<double>(), false});
    }
    const int demand = item["demand"].get<int>();
    for (int k = 0; k < demand; ++k) {
      request.items.push_back(static_cast<int>(request.shapes.size()));
      area += Area(shape.outline);
    }
    request.shapes.push_back(std::move(shape));
  }
  request.bin = {0, 0, 0, std::llround(height * scale)};
  request.strip = true;
  request.work = static_cast<std::uint64_t>(Seconds() * kPackWorkPerSecond);
  PackResult result;
  for (auto _ : state) result = Pack(request);
  // The length the true outlines use, from their turned vertices.
  std::int64_t length = 0;
  for (std::size_t i = 0; i < request.items.size(); ++i) {
    const PackPlace& place = result.places[i];
    const PackShape& shape = request.shapes[static_cast<std::size_t>(request.items[i])];
    for (const PackPoint& p : TurnedOutline(shape.outline, shape.turns[static_cast<std::size_t>(place.turn)])) {
      length = std::max(length, p[0] + place.x);
    }
  }
  const double utilisation =
      100.0 * area / (static_cast<double>(request.bin.maxY) * static_cast<double>(length));
  state.counters["util%"] = utilisation;
  state.counters["median%"] = instance.median;
  state.counters["gap"] = instance.median - utilisation;
  state.counters["tries"] = result.evaluations;
  state.counters["pieces"] = static_cast<double>(request.items.size());
}

}  // namespace

int main(int argc, char** argv) {
  for (const Instance& instance : kInstances) {
    benchmark::RegisterBenchmark(instance.name, Strip, instance)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
