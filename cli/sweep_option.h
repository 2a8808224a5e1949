// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "calc/design_sweep.h"
#include "report/design_options.h"

// Declares "--sweep INPUT=FROM:TO:STEP" on a command's options: the design
// input to run (its field name, "exhaustDuration", or its option spelling,
// "exhaust-duration"), its first and last value and the step, stored into
// range. A text of another shape, an unknown input, and a range that
// SweepValues refuses are refused with a message that names the option.
void AddSweepOption(DesignOptions& options, std::optional<SweepRange>& range);

// The text as "--sweep" reads it ("rpm=8000:13000:250"), or the message
// that says what is wrong with it.
std::optional<std::string> ParseSweep(std::string_view text, SweepRange& range);
