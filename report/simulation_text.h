// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "sim/chamber_simulation.h"
#include "sim/engine_model.h"
#include "sim/speed_sweep.h"

// How tubrix-calc writes a simulation (--simulate) and a sweep of speeds
// (--simulate-sweep): a table for a terminal, JSON for a program, CSV for
// a spreadsheet. Only results (an empty error) are written: a failed run's
// message is the front end's to give. Angles in degrees after TDC,
// pressures in bar (absolute), masses in g; plain ASCII, lines ended by
// '\n', the same text in every locale.

// The waves at the port, the pressure at exhaust closing, the mass figures,
// the convergence, the model's figures and the port's and cylinder's
// pressure every 5 degrees over the cycle. designRpm: the speed the design
// was sized for.
std::string SimulationTableText(const tubrix::sim::SimulationResult& result,
                                const tubrix::sim::EngineModel& model, double designRpm);
// One object with every figure of the table, "model" with every parameter
// by its option name, and "trace" with "angle", "port" and "cylinder"
// arrays at every degree (cylinder null while the exhaust is shut).
std::string SimulationJsonText(const tubrix::sim::SimulationResult& result,
                               const tubrix::sim::EngineModel& model, double designRpm);
// The trace: a header "angle,port,cylinder" and one row per degree
// (cylinder empty while the exhaust is shut).
std::string SimulationTraceCsv(const tubrix::sim::SimulationResult& result);

// One row per speed (cycles, the waves' angles, the plugging pulse against
// the exhaust's closing, the pressure at closing, delivery ratio, trapping
// and charging efficiency), then the best speed, where the pipe works and
// the speed at which the plugging pulse meets the closing, beside the
// design's.
std::string SpeedSweepTableText(const tubrix::sim::SpeedSweep& sweep,
                                const tubrix::sim::EngineModel& model, double designRpm);
std::string SpeedSweepJsonText(const tubrix::sim::SpeedSweep& sweep,
                               const tubrix::sim::EngineModel& model, double designRpm);
// A header and one row per speed, the columns of the table.
std::string SpeedSweepCsv(const tubrix::sim::SpeedSweep& sweep);
