// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/format_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "calc/char_conv.h"

std::string FormatValue(double value) {
  // to_chars is locale-independent; printf would take a comma from a
  // de_DE locale that the desktop toolkit switches the process to.
  char digits[352];  // room for the widest fixed-point double
  const char* end = digits;
  if (std::isnan(value)) {
    end = std::copy_n("nan", 3, digits);
  } else {
    end = tubrix::ToChars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 2)
              .ptr;
  }
  const auto length = static_cast<std::size_t>(end - digits);
  std::string text(length < 6 ? 6 - length : 0, ' ');
  text.append(digits, length);
  return text;
}

std::string FormatLength(double millimetres, LengthUnit unit) {
  const double value = ToUnit(millimetres, unit);
  if (unit == LengthUnit::kMillimetre || !std::isfinite(value)) return FormatValue(value);
  char digits[352];
  const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value,
                                   std::chars_format::fixed, UnitDecimals(unit))
                       .ptr;
  std::string text(digits, end);
  return text.size() < 6 ? std::string(6 - text.size(), ' ') + text : text;
}
