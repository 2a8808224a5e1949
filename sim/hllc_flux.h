// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/gas.h"

namespace tubrix::sim {

// The HLLC approximate Riemann solver (Toro, Riemann Solvers and Numerical
// Methods for Fluid Dynamics, 3rd ed., section 10.4): the flux through a
// face between the states left and right of it, with the wave speeds
// estimated by Davis's bounds S_L = min(u_L - a_L, u_R - a_R),
// S_R = max(u_L + a_L, u_R + a_R) (Toro eq. 10.48) and the contact's speed
// S* from Toro eq. 10.37. The passive scalar rides with the mass flux.
// Two equal states at rest give exactly (0, p, 0, 0): still gas stays still.
Flux HllcFlux(const Gas& gas, const Primitive& left, const Primitive& right);

}  // namespace tubrix::sim
