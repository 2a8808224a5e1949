// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chamber_simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "calc/portable_math.h"
#include "sim/chamber_pipe.h"
#include "sim/hllc_flux.h"
#include "sim/orifice_flow.h"
#include "sim/pipe_flow.h"
#include "sim/sim_math.h"

namespace tubrix::sim {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kMaxCells = 4000;
constexpr double kMaxStepsPerCycle = 500000.0;

// The crank train, in m and m3.
struct Crank {
  double radius = 0.0;
  double rod = 0.0;
  double pistonArea = 0.0;
  double clearance = 0.0;

  // The piston's distance from top dead centre at angle (degrees).
  double Travel(double angle) const {
    const double t = angle * (kPi / 180.0);
    const double s = tubrix::Sin(t);
    return radius * (1.0 - tubrix::Cos(t)) + rod - std::sqrt(rod * rod - radius * radius * s * s);
  }
  double Volume(double angle) const { return clearance + pistonArea * Travel(angle); }
};

// A port opened by the piston's crown passing its top edge.
struct Port {
  double topEdge = 0.0;  // m from TDC
  double width = 0.0;    // m
  double height = 0.0;   // m, at most
  double cd = 0.0;

  double EffectiveArea(const Crank& crank, double angle) const {
    const double open = std::clamp(crank.Travel(angle) - topEdge, 0.0, height);
    return cd * width * open;
  }
};

struct Cylinder {
  double mass = 0.0;
  double energy = 0.0;  // internal, J
  double fresh = 0.0;
  double volume = 0.0;
};

// What the port's flux function reads: the cylinder and the port's
// effective area for this step.
struct PortState {
  Gas gas;
  double pipeArea = 0.0;
  double cdArea = 0.0;
  double pressure = 0.0;
  double temperature = 0.0;
  double fresh = 0.0;
};

Flux PortFlux(const PortState& s, const Primitive& w) {
  const Gas& gas = s.gas;
  if (!(s.cdArea > 0.0)) return HllcFlux(gas, Primitive{w.rho, -w.u, w.p, w.y}, w);
  const double area = std::min(s.cdArea, s.pipeArea);
  const double g = gas.gamma;
  if (s.pressure >= w.p) {
    const double mdot = OrificeMassFlow(gas, area, s.pressure, s.temperature, w.p) / s.pipeArea;
    const double temperature = s.temperature * Pow(w.p / s.pressure, (g - 1.0) / g);
    const double u = mdot / (w.p / (gas.R * temperature));
    return {mdot, mdot * u + w.p, mdot * gas.Cp() * s.temperature, mdot * s.fresh};
  }
  const double temperature = w.p / (w.rho * gas.R);
  const double total = temperature + w.u * w.u / (2.0 * gas.Cp());
  const double totalPressure = w.p * Pow(total / temperature, g / (g - 1.0));
  if (totalPressure <= s.pressure) return {0.0, w.p, 0.0, 0.0};
  const double mdot = -OrificeMassFlow(gas, area, totalPressure, total, s.pressure) / s.pipeArea;
  return {mdot, mdot * (mdot / w.rho) + w.p, mdot * gas.Cp() * total, mdot * w.y};
}

SimulationResult Failure(SimulationResult r, std::string message) {
  r.error = std::move(message);
  return r;
}

}  // namespace

SimulationResult SimulateChamber(const ChamberDesign& design, const EngineModel& m, double rpm) {
  const std::string sections = CheckChamberSections(design);
  if (!sections.empty()) {
    SimulationResult r;
    r.rpm = rpm;
    r.ambientPressure = m.ambientPressure;
    return Failure(r, sections);
  }
  return SimulateChamber(design, m, rpm, ChamberSections(design));
}

SimulationResult SimulateChamber(const ChamberDesign& design, const EngineModel& m, double rpm,
                                 const std::vector<DuctSection>& pipeSections) {
  SimulationResult r;
  r.rpm = rpm;
  r.ambientPressure = m.ambientPressure;
  if (const std::string sections = CheckSections(pipeSections); !sections.empty())
    return Failure(r, sections);
  if (!(rpm > 0.0) || !std::isfinite(rpm))
    return Failure(r, "the engine speed must be a finite number > 0");

  const Gas gas{m.gamma, m.gasConstant};
  const double pa = m.ambientPressure * 1e5;
  const double ta = m.ambientTemperature;
  const double mm = 0.001;
  Crank crank;
  crank.radius = 0.5 * m.stroke * mm;
  crank.rod = m.rodLength * mm;
  crank.pistonArea = kPi * m.bore * m.bore * mm * mm / 4.0;
  const double swept = crank.pistonArea * m.stroke * mm;
  crank.clearance = swept / (m.compressionRatio - 1.0);

  r.exhaustOpens = 180.0 - 0.5 * design.exhaustDuration;
  r.exhaustCloses = 180.0 + 0.5 * design.exhaustDuration;
  r.transferOpens = 180.0 - 0.5 * m.transferDuration;
  r.transferCloses = 180.0 + 0.5 * m.transferDuration;
  const Port exhaust{crank.Travel(r.exhaustOpens), design.portWidth * mm, design.portHeight * mm,
                     m.exhaustCd};
  const Port transfer{crank.Travel(r.transferOpens), m.transferWidth * mm, 2.0 * crank.radius,
                      m.transferCd};

  double length = 0.0;
  for (const DuctSection& s : pipeSections) length += s.length;
  const double cellCount = std::ceil(length / (m.cellLength * mm));
  if (cellCount > kMaxCells) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "the pipe would take %.0f cells of %g mm; at most %d (a longer cell-length)",
                  cellCount, m.cellLength, kMaxCells);
    return Failure(r, text);
  }
  const int cells = std::max(4, static_cast<int>(cellCount));
  const double omega = rpm * 6.0;  // degrees per second
  {
    // The fastest wave is at least the hot gas's speed of sound.
    const double dt =
        m.cfl * (length / cells) / std::sqrt(gas.gamma * gas.R * m.releaseTemperature);
    if (360.0 / omega / dt > kMaxStepsPerCycle) {
      return Failure(
          r,
          "a cycle would take more than 500000 time steps: a higher speed or a longer cell-length");
    }
  }

  const WallModel wall{m.frictionFactor, true, m.wallTemperature, 0.7};
  PipeFlow pipe(gas, DuctGrid(pipeSections, cells), wall, m.cfl);
  const Primitive still{pa / (gas.R * m.exhaustTemperature), 0.0, pa, 0.0};
  for (int i = 0; i < cells; ++i) pipe.SetState(i, still);
  // Air drawn in at the stinger is not fresh charge: it carries no fuel.
  pipe.SetOutlet({EndKind::kOpen, pa, ta, 0.0});
  PortState port;
  port.gas = gas;
  port.pipeArea = pipe.Grid().FaceArea(0);
  pipe.SetInlet([&port](const Primitive& w) { return PortFlux(port, w); });

  const double cp = gas.Cp();
  const double referenceMass = swept * pa / (gas.R * ta);
  const double deliveryPressure = m.deliveryPressure * 1e5;
  const double maxStep = 1.0 / omega;  // a degree at most

  std::array<double, 360> previous{};
  std::array<double, 360> sum{};
  std::array<double, 360> weight{};
  std::array<double, 360> cylinderSum{};
  const int maxCycles = static_cast<int>(m.maxCycles);
  double angle = r.exhaustOpens;
  for (int cycle = 1; cycle <= maxCycles; ++cycle) {
    const double start = angle;
    const double end = start + 360.0;
    Cylinder cyl;
    cyl.volume = crank.Volume(start);
    const double releasePressure = m.releasePressure * 1e5;
    cyl.mass = releasePressure * cyl.volume / (gas.R * m.releaseTemperature);
    cyl.energy = releasePressure * cyl.volume / (gas.gamma - 1.0);
    double delivered = 0.0;
    bool trapped = false;
    sum.fill(0.0);
    weight.fill(0.0);
    cylinderSum.fill(0.0);
    const double closes = start + design.exhaustDuration;
    while (angle < end) {
      const double dt = std::min({pipe.StableStep(), maxStep, (end - angle) / omega});
      const double next = angle + omega * dt;
      const bool open = angle < closes;
      const double pressure = (gas.gamma - 1.0) * cyl.energy / cyl.volume;
      const double temperature = pressure * cyl.volume / (cyl.mass * gas.R);
      if (open) {
        port.cdArea = exhaust.EffectiveArea(crank, 0.5 * (angle + next));
        port.pressure = pressure;
        port.temperature = temperature;
        port.fresh = cyl.fresh / cyl.mass;
      } else {
        port.cdArea = 0.0;
      }
      if (!pipe.Advance(dt)) {
        const int bad = pipe.BadCell();
        char text[240];
        std::snprintf(
            text, sizeof text,
            "the simulation broke down (NaN or a pressure at or below 0) %.0f mm from the port, in "
            "cycle %d at %.1f degrees after TDC",
            pipe.Grid().CellCentre(bad) * 1000.0, cycle, std::fmod(next, 360.0));
        return Failure(r, text);
      }
      if (open) {
        const Flux& out = pipe.InletTransfer();
        cyl.mass -= out.mass;
        cyl.energy -= out.energy;
        cyl.fresh -= out.fresh;
        const double volume = crank.Volume(next);
        cyl.energy -= pressure * (volume - cyl.volume);
        cyl.volume = volume;
        const double transferArea = transfer.EffectiveArea(crank, 0.5 * (angle + next));
        if (transferArea > 0.0) {
          if (deliveryPressure >= pressure) {
            const double dm = OrificeMassFlow(gas, transferArea, deliveryPressure,
                                              m.deliveryTemperature, pressure) *
                              dt;
            cyl.mass += dm;
            cyl.energy += dm * cp * m.deliveryTemperature;
            cyl.fresh += dm;
            delivered += dm;
          } else {
            const double dm =
                OrificeMassFlow(gas, transferArea, pressure, temperature, deliveryPressure) * dt;
            const double purity = cyl.fresh / cyl.mass;
            cyl.mass -= dm;
            cyl.energy -= dm * cp * temperature;
            cyl.fresh -= dm * purity;
            delivered -= dm * purity;
          }
        }
        cyl.fresh = std::clamp(cyl.fresh, 0.0, cyl.mass);
        if (!(cyl.mass > 0.0) || !(cyl.energy > 0.0) || !std::isfinite(cyl.energy)) {
          char text[200];
          std::snprintf(text, sizeof text,
                        "the cylinder's gas broke down (mass or energy at or below 0) in cycle %d "
                        "at %.1f degrees "
                        "after TDC",
                        cycle, std::fmod(next, 360.0));
          return Failure(r, text);
        }
        if (next >= closes && !trapped) {
          trapped = true;
          r.trappedMass = cyl.mass * 1000.0;
          r.chargingEfficiency = cyl.fresh / referenceMass;
          r.deliveryRatio = delivered / referenceMass;
          r.trappingEfficiency = delivered > 0.0 ? cyl.fresh / delivered : 0.0;
          r.scavengingEfficiency = cyl.fresh / cyl.mass;
          r.closingPressure = pipe.State(0).p / 1e5;
        }
      }
      const int bin =
          std::clamp(static_cast<int>(std::floor(0.5 * (angle + next) - start)), 0, 359);
      sum[bin] += pipe.State(0).p * dt;
      weight[bin] += dt;
      if (open) cylinderSum[bin] += (gas.gamma - 1.0) * cyl.energy / cyl.volume * dt;
      angle = next;
    }
    double change = 0.0;
    for (int k = 0; k < 360; ++k) {
      const double mean =
          weight[k] > 0.0 ? sum[k] / weight[k] : (k > 0 ? r.portPressure[k - 1] * 1e5 : pa);
      r.portPressure[k] = mean / 1e5;
      r.cylinderPressure[k] = weight[k] > 0.0 && k < design.exhaustDuration
                                  ? cylinderSum[k] / weight[k] / 1e5
                                  : std::numeric_limits<double>::quiet_NaN();
      change = std::max(change, std::fabs(r.portPressure[k] - previous[k]));
      previous[k] = r.portPressure[k];
    }
    r.cycles = cycle;
    r.cycleChange = 100.0 * change / m.ambientPressure;
    angle = start + 360.0;
    if (cycle >= 3 && r.cycleChange < m.tolerance) break;
  }
  if (!(r.cycleChange < m.tolerance)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "the simulation did not converge in %d cycles: the port pressure still changes "
                  "by %.2f %% of the "
                  "ambient pressure from one cycle to the next",
                  maxCycles, r.cycleChange);
    return Failure(r, text);
  }

  // The waves at the port, on the converged cycle.
  const int closing = std::clamp(static_cast<int>(design.exhaustDuration), 1, 359);
  const auto at = [&](int k) { return r.exhaustOpens + k + 0.5; };
  int peak = 0;
  for (int k = 0; k < std::min(closing, 90); ++k) {
    if (r.portPressure[k] > r.portPressure[peak]) peak = k;
  }
  int low = peak;
  for (int k = peak; k < closing; ++k) {
    if (r.portPressure[k] < r.portPressure[low]) low = k;
  }
  int plug = low;
  for (int k = low; k < std::min(359, closing + 60); ++k) {
    if (r.portPressure[k] > r.portPressure[plug]) plug = k;
  }
  r.blowdownAngle = at(peak);
  r.blowdownPressure = r.portPressure[peak];
  r.suctionAngle = at(low);
  r.suctionPressure = r.portPressure[low];
  r.plugAngle = at(plug);
  r.suctionArrival = std::numeric_limits<double>::quiet_NaN();
  for (int k = peak; k <= low; ++k) {
    if (r.portPressure[k] < m.ambientPressure) {
      r.suctionArrival = at(k);
      break;
    }
  }
  r.plugArrival = std::numeric_limits<double>::quiet_NaN();
  for (int k = low; k <= plug; ++k) {
    if (r.portPressure[k] > m.ambientPressure) {
      r.plugArrival = at(k);
      break;
    }
  }
  r.plugPressure = r.portPressure[plug];
  return r;
}

}  // namespace tubrix::sim
