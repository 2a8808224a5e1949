// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "sim/duct_grid.h"
#include "sim/engine_model.h"

// The chamber driven by its cylinder, cycle after cycle until the cycle
// repeats.
//
// The cylinder is one zone of perfectly mixed gas (Benson and Brandham's
// perfect-mixing scavenging model; Blair, Design and Simulation of
// Two-Stroke Engines, chapter 3; Heywood, Internal Combustion Engine
// Fundamentals, section 6.6) whose volume follows the crank and the
// connecting rod,
//   V = Vc + pi B^2 / 4 x,  x = r (1 - cos t) + l - sqrt(l^2 - r^2 sin^2 t),
// r the crank radius, l the rod, Vc the swept volume over (CR - 1). It is
// followed while the exhaust port is open: at exhaust opening it holds
// burnt gas at the release pressure and temperature (sim/engine_model.h);
// its mass m, internal energy U and fresh mass then change by
//   dU = -p dV + sum(h0 dm)  (adiabatic walls, mixing at once),
// with the port's flow from the pipe's boundary flux and the transfers'
// from the orifice equation (sim/orifice_flow.h) with the crankcase at the
// delivery state (or back into it, cylinder gas, when the cylinder's
// pressure is the higher).
//
// The exhaust port's open area is the port's width times the piston's
// travel below its top edge (at most the port's height), times its
// discharge coefficient, and at most the pipe's area; the transfers' alike.
// Through the port the gas flows either way by the orifice equation, from
// the cylinder's state at rest into the pressure of the pipe's first cell,
// or from the pipe's stagnation state into the cylinder's pressure, choked
// or not; the flux enters the pipe at its first face with the stagnation
// enthalpy of where it came from, so that mass and energy pass between
// cylinder and pipe without loss. While the port is shut the pipe's first
// face is a wall. The stinger discharges to the atmosphere (sim/pipe_end.h).
//
// Angles are degrees of crankshaft rotation after top dead centre.

namespace tubrix::sim {

struct SimulationResult {
  double rpm = 0.0;
  double exhaustOpens = 0.0;  // degrees after TDC
  double exhaustCloses = 0.0;
  double transferOpens = 0.0;
  double transferCloses = 0.0;
  // The last cycle, in 1-degree steps from exhaust opening: angle k is
  // exhaustOpens + k + 0.5, each value the mean over its degree (bar).
  std::array<double, 360> portPressure{};
  std::array<double, 360> cylinderPressure{};  // while the exhaust is open; NaN after
  double blowdownAngle = 0.0;                  // the port pressure's peak after opening
  double blowdownPressure = 0.0;               // bar
  // The diffuser's suction wave at the port: its lowest pressure.
  double suctionAngle = 0.0;
  double suctionPressure = 0.0;
  // The baffle cone's plugging pulse at the port: its peak after the suction.
  double plugAngle = 0.0;
  double plugPressure = 0.0;
  // Where each wave's front reaches the port: the first degree after the
  // blowdown's peak below the ambient pressure (the suction wave), and the
  // first after the suction's lowest above it (the plugging pulse); NaN when
  // the port's pressure does not cross the ambient there.
  double suctionArrival = 0.0;
  double plugArrival = 0.0;
  double closingPressure = 0.0;       // at the port when the exhaust closes, bar
  double trappedMass = 0.0;           // g, in the cylinder when the exhaust closes
  double deliveryRatio = 0.0;         // fresh charge delivered / (swept volume x ambient density)
  double trappingEfficiency = 0.0;    // fresh charge trapped / delivered
  double chargingEfficiency = 0.0;    // fresh charge trapped / (swept volume x ambient density)
  double scavengingEfficiency = 0.0;  // fresh charge trapped / all trapped
  int cycles = 0;
  double cycleChange = 0.0;      // % of the ambient pressure, the last cycle's largest
  double ambientPressure = 0.0;  // bar
  // Empty when the figures above are results; else why not: the run broke
  // down (where and when) or did not converge.
  std::string error;
};

// Simulates the computed design with a resolved model (ResolveEngine,
// CheckEngine passed) at rpm (> 0). A design whose sections are not all
// positive, a pipe of more than 4000 cells or a cycle of more than 500000
// steps is refused in error before it starts.
SimulationResult SimulateChamber(const ChamberDesign& design, const EngineModel& model, double rpm);
// The same with another pipe from the port on (m; a builder's existing
// pipe): the design gives the port, its timing and the model's defaults.
SimulationResult SimulateChamber(const ChamberDesign& design, const EngineModel& model, double rpm,
                                 const std::vector<DuctSection>& sections);

}  // namespace tubrix::sim
