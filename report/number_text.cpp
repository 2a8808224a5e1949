// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/number_text.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "calc/char_conv.h"

void AppendNumberText(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "nan";  // to_chars would keep the sign bit: "-nan"
    return;
  }
  char text[32];  // the longest shortest form, "-2.2250738585072014e-308", has 24
  const auto result = tubrix::ToChars(std::begin(text), std::end(text), value);
  out.append(text, result.ptr);
}
