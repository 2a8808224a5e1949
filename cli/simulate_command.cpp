// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/simulate_command.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "calc/compute_chamber.h"
#include "cli/sweep_option.h"
#include "report/echo_text.h"
#include "report/number_reading.h"
#include "report/simulation_text.h"
#include "sim/chamber_pipe.h"
#include "sim/chamber_simulation.h"
#include "sim/speed_sweep.h"

namespace {

std::optional<std::string> ParseSimulateSweep(std::string_view text,
                                              std::optional<SweepRange>& sweep) {
  SweepRange range;
  if (std::optional<std::string> error = ParseSweep(text, range)) {
    // The sweep's reader names its own option.
    constexpr std::string_view kOwn = "--sweep";
    if (error->starts_with(kOwn)) error->replace(0, kOwn.size(), "--simulate-sweep");
    return error;
  }
  if (range.input->option != "rpm") {
    return "--simulate-sweep: " + EchoText(range.input->option) +
           " is not rpm; the simulation sweeps the speed";
  }
  std::vector<double> values;
  SweepValues(range, values);
  if (values.size() > kMaxSimulatedSpeeds) {
    return "--simulate-sweep: " + EchoText(text) + ": " + std::to_string(values.size()) +
           " speeds; at most " + std::to_string(kMaxSimulatedSpeeds);
  }
  for (double rpm : values) {
    if (!(rpm > 0.0))
      return "--simulate-sweep: " + EchoText(text) + ": every speed must be greater than 0";
  }
  sweep = range;
  return std::nullopt;
}

std::optional<std::string> ParseSim(std::string_view text, SimulateRequest& request) {
  const std::size_t equals = text.find('=');
  if (equals == text.npos)
    return "--sim: " + EchoText(text) + " is not NAME=VALUE, such as release-pressure=6";
  const std::string name(text.substr(0, equals));
  const tubrix::sim::EngineParameter* row = tubrix::sim::FindEngineParameter(name);
  if (row == nullptr) {
    return "--sim: " + EchoText(name) + " is not a figure of the model; --help lists them";
  }
  const std::string_view value = text.substr(equals + 1);
  const NumberReading number = ReadNumber(value);
  if (number.status != NumberReading::kNumber)
    return NumberProblem("--sim " + name, value, number.status);
  double& field = request.model.*(row->field);
  if (!std::isnan(field)) return "--sim: " + name + " is given twice; give it once";
  const std::string refusal = tubrix::sim::CheckEngineValue(*row, number.value);
  if (!refusal.empty()) return "--sim: " + refusal;
  field = number.value;
  request.modelGiven = true;
  return std::nullopt;
}

}  // namespace

void AddSimulateOptions(DesignOptions& options, SimulateRequest& request) {
  options.AddFlag("simulate", 0, [&request] { request.single = true; });
  options.AddValueOption("simulate-sweep", 0, [&request](std::string_view text) {
    return ParseSimulateSweep(text, request.sweep);
  });
  options.AddValueOption("simulate-case", 0,
                         [&request](std::string_view file) -> std::optional<std::string> {
                           if (file.empty())
                             return std::string("--simulate-case: \"\" names no file");
                           request.caseFile = std::string(file);
                           return std::nullopt;
                         });
  options.AddRepeatableValueOption(
      "sim", 0, [&request](std::string_view text) { return ParseSim(text, request); });
}

std::string SimulateParametersHelp() {
  std::string out = "\nFigures of the simulation's model (--sim NAME=VALUE):\n";
  for (const tubrix::sim::EngineParameter& row : tubrix::sim::EngineParameters()) {
    std::string head = "  " + std::string(row.name);
    if (row.unit[0] != '\0') head += " (" + std::string(row.unit) + ")";
    head.resize(std::max<std::size_t>(head.size() + 1, 32), ' ');
    // Wrapped at 80 columns, as the options above are.
    std::string line = head;
    std::string_view words = row.help;
    while (!words.empty()) {
      const std::size_t space = words.find(' ');
      const std::string_view word = words.substr(0, space);
      if (line.size() > 32 && line.size() + 1 + word.size() > 80) {
        out += line + "\n";
        line = std::string(32, ' ');
      }
      if (line.size() > 32) line += ' ';
      line += word;
      words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    }
    out += line + "\n";
  }
  return out;
}

int RunSimulate(const CommandText& command, ChamberDesign design, const SimulateRequest& request,
                SimulateFormat format) {
  if (const int refused = command.RefuseDesignInputs(design)) return refused;
  ComputeChamber(design);
  if (const std::string problem = tubrix::sim::CheckChamberSections(design); !problem.empty()) {
    return command.Refusal(problem);
  }
  const tubrix::sim::EngineModel model = tubrix::sim::ResolveEngine(design, request.model);
  if (const std::string problem = tubrix::sim::CheckEngine(model); !problem.empty()) {
    return command.Refusal("--sim: " + problem);
  }
  if (request.sweep) {
    std::vector<double> speeds;
    SweepValues(*request.sweep, speeds);
    const tubrix::sim::SpeedSweep sweep = tubrix::sim::SweepSpeeds(design, model, speeds);
    if (!sweep.error.empty()) return command.Failure(sweep.error);
    switch (format) {
      case SimulateFormat::kJson:
        return command.WriteStandardOutput(SpeedSweepJsonText(sweep, model, design.rpm));
      case SimulateFormat::kCsv:
        return command.WriteStandardOutput(SpeedSweepCsv(sweep));
      case SimulateFormat::kTable:
        break;
    }
    return command.WriteStandardOutput(SpeedSweepTableText(sweep, model, design.rpm));
  }
  return WriteSimulation(command, tubrix::sim::SimulateChamber(design, model, design.rpm), model,
                         design.rpm, format);
}

int WriteSimulation(const CommandText& command, const tubrix::sim::SimulationResult& result,
                    const tubrix::sim::EngineModel& model, double rpm, SimulateFormat format) {
  if (!result.error.empty()) return command.Failure(result.error);
  switch (format) {
    case SimulateFormat::kJson:
      return command.WriteStandardOutput(SimulationJsonText(result, model, rpm));
    case SimulateFormat::kCsv:
      return command.WriteStandardOutput(SimulationTraceCsv(result));
    case SimulateFormat::kTable:
      break;
  }
  return command.WriteStandardOutput(SimulationTableText(result, model, rpm));
}
