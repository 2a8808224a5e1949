// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/length_unit.h"

std::optional<LengthUnit> FindLengthUnit(std::string_view name) {
  if (name == "mm") return LengthUnit::kMillimetre;
  if (name == "in") return LengthUnit::kInch;
  return std::nullopt;
}

std::string_view UnitSymbol(LengthUnit unit) { return unit == LengthUnit::kInch ? "in" : "mm"; }

double ToUnit(double millimetres, LengthUnit unit) {
  return unit == LengthUnit::kInch ? millimetres / kMillimetresPerInch : millimetres;
}

double AreaToUnit(double squareMillimetres, LengthUnit unit) {
  return unit == LengthUnit::kInch
             ? squareMillimetres / (kMillimetresPerInch * kMillimetresPerInch)
             : squareMillimetres;
}

int UnitDecimals(LengthUnit unit) { return unit == LengthUnit::kInch ? 3 : 2; }
