// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "calc/length_unit.h"
#include "nest/stock_nest.h"
#include "report/json_writer.h"

// What tubrix-calc --stock says of a nest.

// The nest as a JSON object: "kerf" (in the unit), "density" (g/cm3),
// "sheetThickness" (in the unit), "stock" (each size offered: "width",
// "height", "sheets" used), "sheets" (each sheet used: "width", "height",
// "pieces" (their numbers), "pieceArea", "fill" (0 to 1)), "placements"
// (each piece: "piece", "sheet" (from 1), "turn" (degrees clockwise as seen
// on the drawing), "mirrored" (turned over before the turn, x to -x), "x",
// "y" (where PieceOutline's origin went, from the
// sheet's top-left corner, y down)), then "pieceArea", "sheetArea",
// "offcut" (in the unit's square), "fill" (0 to 1), "pieceMass" and
// "sheetMass" (kg; null when the sheet's thickness is 0).
void WriteNestJson(JsonWriter& json, const StockNest& nest, LengthUnit unit);

// The nest for a terminal: a heading, a line per size of sheet used, the
// fill, the offcut, the masses (or what they need), then which pieces lie
// on which sheet. Plain ASCII lines ended by '\n'.
std::string NestTableText(const StockNest& nest, LengthUnit unit);
