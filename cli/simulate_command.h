// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "calc/design_sweep.h"
#include "cli/command_text.h"
#include "report/design_options.h"
#include "sim/chamber_simulation.h"
#include "sim/engine_model.h"

// tubrix-calc's wave-action simulation: --simulate runs the design at its
// speed, --simulate-sweep rpm=FROM:TO:STEP at each speed of a range,
// --simulate-case FILE.json a pipe as a file describes it (cli/simulate_case.h), and
// --sim NAME=VALUE (repeatable) sets a figure of the engine model
// (sim/engine_model.h) in place of its default.
struct SimulateRequest {
  bool single = false;
  std::optional<SweepRange> sweep;
  std::optional<std::string> caseFile;  // --simulate-case FILE.json
  tubrix::sim::EngineModel model;       // NaN where not given
  bool modelGiven = false;

  bool Any() const { return single || sweep.has_value() || caseFile.has_value(); }
};

// The most speeds --simulate-sweep runs.
inline constexpr std::size_t kMaxSimulatedSpeeds = 200;

void AddSimulateOptions(DesignOptions& options, SimulateRequest& request);

// The --help lines of the model's figures, one per figure with its unit
// and where its default comes from.
std::string SimulateParametersHelp();

// The simulation's output formats.
enum class SimulateFormat { kTable, kJson, kCsv };

// Computes the design, resolves and checks the model, runs the simulation
// and writes it in the format. Inputs or a model out of range: a one-line
// refusal, kExitUsage; a run that broke down or did not converge: its
// message, kExitFailure, and nothing on standard output.
int RunSimulate(const CommandText& command, ChamberDesign design, const SimulateRequest& request,
                SimulateFormat format);

// Writes a run's result in the format to standard output (its message,
// kExitFailure, when the run broke down or did not converge).
int WriteSimulation(const CommandText& command, const tubrix::sim::SimulationResult& result,
                    const tubrix::sim::EngineModel& model, double rpm, SimulateFormat format);
