// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/gas.h"

// How a pipe's end meets what lies beyond it, as the flux through its end
// face worked out from the state of the cell next to it.
//
// Closed: a wall; the flux is HLLC's between the cell and its mirror image
// (velocity reversed), which reflects a wave unchanged.
//
// Open: the end discharges into, or draws from, a plenum at rest at
// pressure p and temperature T (the atmosphere at the stinger's outlet).
// The face state follows the method of characteristics (Blair, Design and
// Simulation of Two-Stroke Engines, chapter 2; Benson, The Thermodynamics
// and Gas Dynamics of Internal Combustion Engines, vol. 1): the Riemann
// invariant J = u_n + 2a / (gamma - 1) that arrives from inside the pipe
// (u_n the velocity out of the pipe), and
//  - outflow, subsonic: the plenum's pressure at the face, the cell's
//    entropy: a_b = a (p / p_cell)^((gamma - 1) / (2 gamma)),
//    u_n = J - 2 a_b / (gamma - 1);
//  - outflow that would be faster than sound: choked at the face,
//    u_n = a_b = J (gamma - 1) / (gamma + 1), isentropic from the cell;
//  - supersonic outflow in the cell: the cell's own state;
//  - inflow: isentropic from the plenum's total state,
//    a_b^2 + (gamma - 1) / 2 u_n^2 = a_0^2 with J from inside (a quadratic
//    in a_b), choked at u_n = -a_b = -a_0 sqrt(2 / (gamma + 1)) at most;
//    the inflowing gas has the plenum's fresh-charge fraction.
// A small pulse reaching an open end comes back inverted, as the linear
// acoustics of an unflanged end without end correction says.
//
// Transmissive: the cell's own state, for a supersonic outlet and for a
// shock tube whose waves never reach the ends.

namespace tubrix::sim {

enum class EndKind { kClosed, kOpen, kTransmissive };

struct PipeEnd {
  EndKind kind = EndKind::kClosed;
  double pressure = 0.0;     // Pa, the plenum's (open ends)
  double temperature = 0.0;  // K, the plenum's
  double fresh = 0.0;        // fresh-charge fraction of gas drawn in
};

// The flux through the end face, positive along the pipe's axis (towards the
// outlet), for the state in the cell next to it. atOutlet: the end at the
// pipe's far end (else its inlet).
Flux EndFlux(const Gas& gas, const PipeEnd& end, const Primitive& cell, bool atOutlet);

// The face state of an open end (velocity along the axis), as described above.
Primitive OpenEndState(const Gas& gas, const PipeEnd& end, const Primitive& cell, bool atOutlet);

}  // namespace tubrix::sim
