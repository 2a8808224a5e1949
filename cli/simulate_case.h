// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/command_text.h"
#include "cli/simulate_command.h"

// tubrix-calc --simulate-case FILE.json: a pipe of any sections (a
// builder's existing pipe, or a validation case) simulated as the file
// says. The file is one JSON object:
//
//   "pipe": [{"length": MM, "diameter": MM} or
//            {"length": MM, "inlet": MM, "outlet": MM}, ...]   from the port or inlet
//
// then either "engine" (the pipe on an engine, as --simulate runs it):
//
//   "engine": {"rpm": ..., any of the eight design inputs by their option
//              names ("exhaust-duration": 192, ...), "sim": {"NAME": VALUE}}
//
// or the pipe alone, from initial states to an end time:
//
//   "gas": {"gamma": 1.4, "gas-constant": 287},
//   "cells": N, "cfl": 0.8, "end-time": MS,
//   "wall": {"friction-factor": CF, "wall-temperature": K (with heat transfer)},
//   "initial": [{"from": MM, "to": MM, "pressure": BAR,
//                "temperature": K or "density": KG/M3, "velocity": M/S}, ...],
//   "inlet": {"kind": "closed" | "open" | "transmissive", "pressure": BAR, "temperature": K},
//   "outlet": the same,
//   "probes": [MM, ...]
//
// A file that is not such an object, or a figure out of range, is refused
// in one line that names the key ("pipe[2].length: -5 is not > 0").
int RunSimulateCase(const CommandText& command, const std::string& file, SimulateFormat format);
