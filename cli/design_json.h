// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/chamber_design.h"
#include "cli/json_writer.h"

// Writes a computed design as tubrix-calc --format json gives it: one object
// with every input, result and total (the names of kDesignFields), the
// sheet's thickness and the sections' flat patterns for that sheet (mm).
void WriteDesignJson(JsonWriter& json, const ChamberDesign& design, double sheetThickness);
