// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/number_reading.h"

#include <charconv>
#include <system_error>

#include "calc/char_conv.h"
#include "report/echo_text.h"

NumberReading ReadNumber(std::string_view text) {
  // Blanks are trimmed first; an empty or all-blank text returns the default reading, kNotANumber.
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == text.npos) return {};
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // from_chars takes a minus sign only.
  if (text.starts_with('+')) {
    // One leading plus is dropped, since from_chars refuses it. "+-5" and "++5" are then refused
    // here, because from_chars would otherwise read "-5" after the plus.
    text.remove_prefix(1);
    if (text.starts_with('-') || text.starts_with('+')) return {};
  }
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = tubrix::FromChars(text.data(), end, value);
  // The whole trimmed text must be read: "12x" stops at the 'x' and is kNotANumber, as is a lone
  // "+".
  if (text.empty() || ptr != end) return {};
  // An out-of-range figure reports a value of 0, not the one from_chars left.
  if (error == std::errc::result_out_of_range) return {NumberReading::kOutOfRange, 0.0};
  if (error != std::errc()) return {};
  return {NumberReading::kNumber, value};
}

std::optional<double> ParseNumber(std::string_view text) {
  const NumberReading reading = ReadNumber(text);
  if (reading.status != NumberReading::kNumber) return std::nullopt;
  return reading.value;
}

std::string NumberProblem(std::string_view name, std::string_view text,
                          NumberReading::Status status) {
  // For example ("--rpm", "12x", kNotANumber) gives "--rpm: \"12x\" is not a number".
  return std::string(name) + ": " + EchoText(text) +
         (status == NumberReading::kOutOfRange ? " is out of range" : " is not a number");
}
