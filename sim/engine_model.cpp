// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/engine_model.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "sim/sim_math.h"

namespace tubrix::sim {
namespace {

const std::array<EngineParameter, 23> kParameters{{
    {"bore", "mm", &EngineModel::bore, 0.0, false, 1e4,
     "cylinder bore (default: equal to the stroke)"},
    {"stroke", "mm", &EngineModel::stroke, 0.0, false, 1e4,
     "piston stroke (default: a square engine of the displacement)"},
    {"rod-length", "mm", &EngineModel::rodLength, 0.0, false, 1e5,
     "connecting rod, centre to centre (default: 2 strokes)"},
    {"compression-ratio", "", &EngineModel::compressionRatio, 1.0, false, 100.0,
     "geometric compression ratio (default 12)"},
    {"exhaust-cd", "", &EngineModel::exhaustCd, 0.0, false, 1.0,
     "exhaust port's discharge coefficient (default 0.7)"},
    {"transfer-duration", "deg", &EngineModel::transferDuration, 0.0, false, 360.0,
     "transfer ports' open period (default: exhaust duration - 50)"},
    {"transfer-width", "mm", &EngineModel::transferWidth, 0.0, false, 1e5,
     "all transfer ports' width together (default: 1.2 bores)"},
    {"transfer-cd", "", &EngineModel::transferCd, 0.0, false, 1.0,
     "transfer ports' discharge coefficient (default 0.7)"},
    {"delivery-pressure", "bar", &EngineModel::deliveryPressure, 0.0, false, 1e3,
     "crankcase pressure behind the transfers (default: 1.2 x ambient)"},
    {"delivery-temperature", "K", &EngineModel::deliveryTemperature, 0.0, false, 1e4,
     "fresh charge's temperature (default 320)"},
    {"release-pressure", "bar", &EngineModel::releasePressure, 0.0, false, 1e4,
     "cylinder pressure at exhaust opening (default: ambient + bmep / 2)"},
    {"release-temperature", "K", &EngineModel::releaseTemperature, 0.0, false, 1e5,
     "cylinder temperature at exhaust opening (default: isentropic from the exhaust temperature)"},
    {"exhaust-temperature", "K", &EngineModel::exhaustTemperature, 0.0, false, 1e5,
     "pipe gas's initial temperature (default: the sizing model's)"},
    {"wall-temperature", "K", &EngineModel::wallTemperature, 0.0, false, 1e5,
     "pipe wall's temperature (default: the exhaust temperature)"},
    {"friction-factor", "", &EngineModel::frictionFactor, 0.0, true, 1.0,
     "pipe wall's Fanning friction factor (default 0.004)"},
    {"ambient-pressure", "bar", &EngineModel::ambientPressure, 0.0, false, 1e3,
     "atmosphere's pressure (default 1.01325)"},
    {"ambient-temperature", "K", &EngineModel::ambientTemperature, 0.0, false, 1e4,
     "atmosphere's temperature (default 293.15)"},
    {"gamma", "", &EngineModel::gamma, 1.0, false, 5.0 / 3.0,
     "ratio of specific heats (default 1.4)"},
    {"gas-constant", "J/(kg K)", &EngineModel::gasConstant, 0.0, false, 1e5,
     "specific gas constant (default 287)"},
    {"cell-length", "mm", &EngineModel::cellLength, 0.0, false, 1e5,
     "length of the scheme's cells (default 20)"},
    {"cfl", "", &EngineModel::cfl, 0.0, false, 1.0,
     "Courant number of the time step (default 0.8)"},
    {"max-cycles", "", &EngineModel::maxCycles, 1.0, true, 1000.0,
     "cycles at most before giving up (default 40)"},
    {"tolerance", "%", &EngineModel::tolerance, 0.0, false, 100.0,
     "largest change of port pressure between cycles, of ambient, to call it converged (default "
     "0.5)"},
}};

void Default(double& field, double value) {
  if (std::isnan(field)) field = value;
}

}  // namespace

std::span<const EngineParameter> EngineParameters() { return kParameters; }

const EngineParameter* FindEngineParameter(const std::string& name) {
  for (const EngineParameter& row : kParameters) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

EngineModel ResolveEngine(const ChamberDesign& design, const EngineModel& given) {
  EngineModel m = given;
  // A square engine: V = pi / 4 B^2 S with B = S.
  const double volume = design.displacement * 1000.0;  // mm3
  if (std::isnan(m.stroke)) {
    m.stroke = std::isnan(m.bore) ? Pow(4.0 * volume / std::numbers::pi, 1.0 / 3.0)
                                  : 4.0 * volume / (std::numbers::pi * m.bore * m.bore);
  }
  Default(m.bore, std::sqrt(4.0 * volume / (std::numbers::pi * m.stroke)));
  Default(m.rodLength, 2.0 * m.stroke);
  Default(m.compressionRatio, 12.0);
  Default(m.exhaustCd, 0.7);
  Default(m.transferDuration, design.exhaustDuration - 50.0);
  Default(m.transferWidth, 1.2 * m.bore);
  Default(m.transferCd, 0.7);
  Default(m.ambientPressure, 1.01325);
  Default(m.ambientTemperature, 293.15);
  Default(m.deliveryPressure, 1.2 * m.ambientPressure);
  Default(m.deliveryTemperature, 320.0);
  Default(m.gamma, 1.4);
  Default(m.gasConstant, 287.0);
  // The sizing model's exhaust temperature, from its wave speed a = sqrt(1.4 * 287 T).
  Default(m.exhaustTemperature, design.waveSpeed * design.waveSpeed / (1.4 * 287.0));
  Default(m.wallTemperature, m.exhaustTemperature);
  Default(m.frictionFactor, 0.004);
  Default(m.releasePressure, m.ambientPressure + 0.5 * design.bmep);
  Default(m.releaseTemperature, m.exhaustTemperature * Pow(m.releasePressure / m.ambientPressure,
                                                           (m.gamma - 1.0) / m.gamma));
  Default(m.cellLength, 20.0);
  Default(m.cfl, 0.8);
  Default(m.maxCycles, 40.0);
  Default(m.tolerance, 0.5);
  return m;
}

std::string CheckEngineValue(const EngineParameter& row, double value) {
  char text[200];
  const char* space = row.unit[0] != '\0' ? " " : "";
  if (std::isnan(value) || std::isinf(value)) {
    std::snprintf(text, sizeof text, "%s %g is not a finite number", row.name, value);
    return text;
  }
  if (value < row.low || (value == row.low && !row.lowIncluded)) {
    std::snprintf(text, sizeof text, "%s %g%s%s is out of range: %s %g", row.name, value, space,
                  row.unit, row.lowIncluded ? "below" : "at or below", row.low);
    return text;
  }
  if (value > row.high) {
    std::snprintf(text, sizeof text, "%s %g%s%s is out of range: above %g", row.name, value, space,
                  row.unit, row.high);
    return text;
  }
  if (std::string(row.name) == "max-cycles" && value != std::floor(value)) {
    std::snprintf(text, sizeof text, "max-cycles %g is not a whole number", value);
    return text;
  }
  return {};
}

std::string CheckEngine(const EngineModel& model) {
  for (const EngineParameter& row : kParameters) {
    std::string refusal = CheckEngineValue(row, model.*(row.field));
    if (!refusal.empty()) return refusal;
  }
  if (model.rodLength <= 0.5 * model.stroke) return "rod-length must be more than half the stroke";
  return {};
}

}  // namespace tubrix::sim
