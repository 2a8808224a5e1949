// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "calc/bent_chamber.h"
#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/chamber_pieces.h"
#include "calc/design_findings.h"
#include "calc/length_unit.h"
#include "report/json_writer.h"

// Writes a computed design as tubrix-calc --format json gives it: one object
// with every input, result and total (the names of kDesignFields; lengths
// in `unit`, the inputs in their own units), the unit, the sheet's
// thickness, the seam allowance, weld gap and largest sweep of the pieces, the
// sections' flat patterns, the pieces to cut, the material they take, with
// bends a "bends" object (see WriteBendsJson), and "warnings": the design's
// findings outside the model's range (empty when none), each an object of
// id, section and message. `more` writes members of its own (keys and
// values) after the bends, before the warnings.
void WriteDesignJson(JsonWriter& json, const ChamberDesign& design,
                     const ChamberDevelopment& development, const ChamberPieces& pieces,
                     LengthUnit unit, const ChamberBends* bends = nullptr,
                     const std::function<void(JsonWriter&)>& more = {});

// The same for a sheet of `sheetThickness` mm, with the pieces cut as the
// default options cut them and every length in mm.
void WriteDesignJson(JsonWriter& json, const ChamberDesign& design, double sheetThickness);

// The findings as an array of objects {"id", "section", "message"}.
void WriteWarningsJson(JsonWriter& json, const std::vector<DesignFinding>& findings);
