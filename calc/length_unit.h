// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

// The unit a builder reads lengths in. Tubrix computes in millimetres and
// converts only where it writes figures for people or scripts.
enum class LengthUnit { kMillimetre, kInch };

inline constexpr double kMillimetresPerInch = 25.4;

// "mm" or "in"; nothing for any other name.
std::optional<LengthUnit> FindLengthUnit(std::string_view name);

// "mm" or "in".
std::string_view UnitSymbol(LengthUnit unit);

// A length in mm, or an area in mm^2, expressed in the unit (or its square).
double ToUnit(double millimetres, LengthUnit unit);
double AreaToUnit(double squareMillimetres, LengthUnit unit);

// Decimals a figure in the unit is written with for the bench: 2 for mm
// (a hundredth of a mm), 3 for inches (a thousandth, 0.025 mm).
int UnitDecimals(LengthUnit unit);
