// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/length_unit.h"
#include "calc/stock_sheet.h"

// The values that shape a chamber's flat patterns and pieces, read from
// text the same way wherever a person gives them: tubrix-calc's and
// tubrix-draw's options and the desktop program's pattern dialog. Each
// stores the value, or leaves it and returns the message that says what is
// wrong, after `name` (the option, "--seam-allowance", or the field).

// The sheet's thickness: a number from 0 to kMaxSheetThickness (mm).
std::optional<std::string> ReadSheetThickness(std::string_view name, std::string_view text,
                                              double& thickness);

// The seam allowance: a number from 0 to kMaxSeamAllowance (mm).
std::optional<std::string> ReadSeamAllowance(std::string_view name, std::string_view text,
                                             double& allowance);

// The gap a butt seam leaves open: a number from 0 to kMaxWeldGap (mm).
std::optional<std::string> ReadWeldGap(std::string_view name, std::string_view text,
                                       double& gap);

// The largest sweep of a piece: a number from kMinMaxSweep to kMaxMaxSweep
// (degrees).
std::optional<std::string> ReadMaxSweep(std::string_view name, std::string_view text,
                                        double& maxSweep);

// The unit of the figures: "mm" or "in".
std::optional<std::string> ReadLengthUnit(std::string_view name, std::string_view text,
                                          LengthUnit& unit);

// A stock sheet's size, "WIDTHxHEIGHT" in mm ("1250x2500", "1250 X 2500"):
// each side a number above 0 and at most kMaxStockSide.
std::optional<std::string> ReadStockSize(std::string_view name, std::string_view text,
                                         StockSize& size);

// The cutter's kerf, the spacing kept between nested pieces: a number from
// 0 to kMaxKerf (mm).
std::optional<std::string> ReadKerf(std::string_view name, std::string_view text, double& kerf);

// The nest's turns: a whole number from 1 to kMaxNestTurns.
std::optional<std::string> ReadNestTurns(std::string_view name, std::string_view text,
                                         int& turns);

// The nest's search budget: a number from 0 to kMaxNestSeconds (s).
std::optional<std::string> ReadNestSeconds(std::string_view name, std::string_view text,
                                           double& seconds);

// The sheet's density: a number above 0 and at most kMaxDensity (g/cm^3).
std::optional<std::string> ReadDensity(std::string_view name, std::string_view text,
                                       double& density);
