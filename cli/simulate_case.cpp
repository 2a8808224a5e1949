// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/simulate_case.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "report/echo_text.h"
#include "report/json_writer.h"
#include "report/number_text.h"
#include "report/simulation_text.h"
#include "sim/chamber_simulation.h"
#include "sim/engine_model.h"
#include "sim/tube_case.h"

namespace {

using Json = nlohmann::json;
using tubrix::sim::DuctSection;
using tubrix::sim::EndKind;
using tubrix::sim::PipeEnd;
using tubrix::sim::TubeCase;

// A refusal that names the key it is about.
struct CaseError {
  std::string message;
};

double Number(const Json& object, const std::string& key, const std::string& path) {
  const auto it = object.find(key);
  if (it == object.end()) throw CaseError{path + "." + key + " is missing"};
  if (!it->is_number()) throw CaseError{path + "." + key + " is not a number"};
  return it->get<double>();
}

std::optional<double> Optional(const Json& object, const std::string& key,
                               const std::string& path) {
  if (!object.contains(key)) return std::nullopt;
  return Number(object, key, path);
}

const Json& Member(const Json& object, const std::string& key, const std::string& path,
                   bool array) {
  const auto it = object.find(key);
  if (it == object.end()) throw CaseError{path + key + " is missing"};
  if (array ? !it->is_array() : !it->is_object()) {
    throw CaseError{path + key + (array ? " is not an array" : " is not an object")};
  }
  return *it;
}

std::vector<DuctSection> ReadPipe(const Json& root) {
  const Json& pipe = Member(root, "pipe", "", true);
  std::vector<DuctSection> sections;
  for (std::size_t i = 0; i < pipe.size(); ++i) {
    const std::string path = "pipe[" + std::to_string(i + 1) + "]";
    const Json& s = pipe[i];
    if (!s.is_object()) throw CaseError{path + " is not an object"};
    const double length = Number(s, "length", path);
    double in = 0.0;
    double out = 0.0;
    if (s.contains("diameter")) {
      in = out = Number(s, "diameter", path);
    } else {
      in = Number(s, "inlet", path);
      out = Number(s, "outlet", path);
    }
    sections.push_back({length / 1000.0, in / 1000.0, out / 1000.0});
  }
  return sections;
}

PipeEnd ReadEnd(const Json& root, const std::string& key) {
  const Json& end = Member(root, key, "", false);
  const auto kind = end.find("kind");
  if (kind == end.end() || !kind->is_string())
    throw CaseError{key + ".kind is not closed, open or transmissive"};
  const std::string name = kind->get<std::string>();
  PipeEnd out;
  if (name == "closed") {
    out.kind = EndKind::kClosed;
  } else if (name == "transmissive") {
    out.kind = EndKind::kTransmissive;
  } else if (name == "open") {
    out.kind = EndKind::kOpen;
    out.pressure = Number(end, "pressure", key) * 1e5;
    out.temperature = Number(end, "temperature", key);
  } else {
    throw CaseError{key + ".kind: " + EchoText(name) + " is not closed, open or transmissive"};
  }
  return out;
}

TubeCase ReadTube(const Json& root) {
  TubeCase c;
  c.sections = ReadPipe(root);
  if (root.contains("gas")) {
    const Json& gas = Member(root, "gas", "", false);
    c.gas.gamma = Optional(gas, "gamma", "gas").value_or(1.4);
    c.gas.R = Optional(gas, "gas-constant", "gas").value_or(287.0);
  }
  const double cells = Number(root, "cells", "case");
  if (cells != std::floor(cells) || !(cells >= 1.0 && cells <= tubrix::sim::kMaxCaseCells)) {
    throw CaseError{"cells: " + EchoText(root["cells"].dump()) +
                    " is not a whole number from 1 to 20000"};
  }
  c.cells = static_cast<int>(cells);
  c.cfl = Optional(root, "cfl", "case").value_or(0.8);
  c.endTime = Number(root, "end-time", "case") / 1000.0;
  if (root.contains("wall")) {
    const Json& wall = Member(root, "wall", "", false);
    c.wall.frictionFactor = Optional(wall, "friction-factor", "wall").value_or(0.0);
    if (const auto t = Optional(wall, "wall-temperature", "wall")) {
      c.wall.heatTransfer = true;
      c.wall.wallTemperature = *t;
    }
  }
  const Json& initial = Member(root, "initial", "", true);
  for (std::size_t i = 0; i < initial.size(); ++i) {
    const std::string path = "initial[" + std::to_string(i + 1) + "]";
    const Json& s = initial[i];
    if (!s.is_object()) throw CaseError{path + " is not an object"};
    tubrix::sim::InitialState state;
    state.from = Number(s, "from", path) / 1000.0;
    state.to = Number(s, "to", path) / 1000.0;
    state.state.p = Number(s, "pressure", path) * 1e5;
    state.state.u = Optional(s, "velocity", path).value_or(0.0);
    if (const auto rho = Optional(s, "density", path)) {
      state.state.rho = *rho;
    } else {
      state.state.rho = state.state.p / (c.gas.R * Number(s, "temperature", path));
    }
    c.initial.push_back(state);
  }
  c.inlet = ReadEnd(root, "inlet");
  c.outlet = ReadEnd(root, "outlet");
  if (root.contains("probes")) {
    for (const Json& probe : Member(root, "probes", "", true)) {
      if (!probe.is_number())
        throw CaseError{"probes: every probe is a number (mm from the inlet)"};
      c.probes.push_back(probe.get<double>() / 1000.0);
    }
  }
  return c;
}

std::string Shortest(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

std::string TubeText(const tubrix::sim::TubeCaseResult& r, const TubeCase& c,
                     SimulateFormat format) {
  const auto temperature = [&c](const tubrix::sim::Primitive& w) {
    return w.p / (w.rho * c.gas.R);
  };
  if (format == SimulateFormat::kJson) {
    std::string text;
    JsonWriter json(text);
    json.BeginObject();
    json.Key("steps");
    json.Number(static_cast<double>(r.steps));
    const struct {
      const char* key;
      double (*value)(const tubrix::sim::Primitive&);
    } columns[] = {{"density", [](const tubrix::sim::Primitive& w) { return w.rho; }},
                   {"velocity", [](const tubrix::sim::Primitive& w) { return w.u; }},
                   {"pressure", [](const tubrix::sim::Primitive& w) { return w.p / 1e5; }}};
    json.Key("x");
    json.BeginArray();
    for (double x : r.x) json.Number(x * 1000.0);
    json.EndArray();
    for (const auto& column : columns) {
      json.Key(column.key);
      json.BeginArray();
      for (const auto& w : r.state) json.Number(column.value(w));
      json.EndArray();
    }
    json.Key("temperature");
    json.BeginArray();
    for (const auto& w : r.state) json.Number(temperature(w));
    json.EndArray();
    json.Key("probes");
    json.BeginArray();
    for (std::size_t k = 0; k < c.probes.size(); ++k) {
      json.BeginObject();
      json.Key("x");
      json.Number(c.probes[k] * 1000.0);
      json.Key("time");
      json.BeginArray();
      for (double t : r.probeTime) json.Number(t * 1000.0);
      json.EndArray();
      json.Key("pressure");
      json.BeginArray();
      for (double p : r.probePressure[k]) json.Number(p / 1e5);
      json.EndArray();
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return text + "\n";
  }
  std::string out = format == SimulateFormat::kCsv
                        ? "x,density,velocity,pressure,temperature\n"
                        : "Pipe at " + Shortest(c.endTime * 1000.0) + " ms, after " +
                              std::to_string(r.steps) +
                              " steps (x in mm, density kg/m3, velocity m/s, pressure "
                              "bar, temperature K)\n";
  for (std::size_t i = 0; i < r.x.size(); ++i) {
    const auto& w = r.state[i];
    out += Shortest(r.x[i] * 1000.0) + "," + Shortest(w.rho) + "," + Shortest(w.u) + "," +
           Shortest(w.p / 1e5) + "," + Shortest(temperature(w)) + "\n";
  }
  return out;
}

int RunEngineCase(const CommandText& command, const Json& root, SimulateFormat format) {
  const std::vector<DuctSection> sections = ReadPipe(root);
  const Json& engine = Member(root, "engine", "", false);
  ChamberDesign design;
  for (const DesignInput& input : kDesignInputs) {
    if (const auto value = Optional(engine, std::string(input.option), "engine"))
      design.*input.member = *value;
  }
  tubrix::sim::EngineModel given;
  if (engine.contains("sim")) {
    for (const auto& [name, value] : Member(engine, "sim", "engine.", false).items()) {
      const tubrix::sim::EngineParameter* row = tubrix::sim::FindEngineParameter(name);
      if (row == nullptr) throw CaseError{"engine.sim." + name + " is not a figure of the model"};
      if (!value.is_number()) throw CaseError{"engine.sim." + name + " is not a number"};
      const std::string refusal = tubrix::sim::CheckEngineValue(*row, value.get<double>());
      if (!refusal.empty()) throw CaseError{"engine.sim: " + refusal};
      given.*(row->field) = value.get<double>();
    }
  }
  if (const int refused = command.RefuseDesignInputs(design)) return refused;
  ComputeChamber(design);
  const tubrix::sim::EngineModel model = tubrix::sim::ResolveEngine(design, given);
  if (const std::string problem = tubrix::sim::CheckEngine(model); !problem.empty()) {
    return command.Refusal("engine.sim: " + problem);
  }
  if (const std::string problem = tubrix::sim::CheckSections(sections); !problem.empty()) {
    return command.Refusal("pipe: " + problem);
  }
  return WriteSimulation(command, tubrix::sim::SimulateChamber(design, model, design.rpm, sections),
                         model, design.rpm, format);
}

}  // namespace

int RunSimulateCase(const CommandText& command, const std::string& file, SimulateFormat format) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return command.Failure("cannot read " + EchoFileName(file) + ": " + std::strerror(errno));
  // A case is a few kilobytes; a file of more than 16 MB is not one.
  std::string text;
  text.resize(16 << 20);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.gcount() == 16 << 20)
    return command.Refusal(EchoFileName(file) + ": more than 16 MB; not a case file");
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    return command.Refusal(EchoFileName(file) + ": not a JSON object");
  }
  try {
    if (root.contains("engine")) return RunEngineCase(command, root, format);
    const TubeCase c = ReadTube(root);
    if (const std::string problem = tubrix::sim::CheckTubeCase(c); !problem.empty()) {
      return command.Refusal(EchoFileName(file) + ": " + problem);
    }
    const tubrix::sim::TubeCaseResult result = tubrix::sim::RunTubeCase(c);
    if (!result.error.empty()) return command.Failure(result.error);
    return command.WriteStandardOutput(TubeText(result, c, format));
  } catch (const CaseError& error) {
    return command.Refusal(EchoFileName(file) + ": " + error.message);
  }
}
