// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "calc/length_unit.h"

// Renders a figure as printf's "%6.2lf" does in the C locale: fixed point,
// two decimals, right-aligned in at least six characters, never cut. The
// decimal separator is always a point, whatever the process locale. NaN is
// written "nan" (whatever its sign bit), infinities "inf" and "-inf", also
// right-aligned in six characters.
std::string FormatValue(double value);

// A length in mm written in `unit` as the tables write it: FormatValue's
// two decimals for mm, three for inches, right-aligned in at least six
// characters.
std::string FormatLength(double millimetres, LengthUnit unit);
