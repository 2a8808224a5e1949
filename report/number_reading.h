// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A number as a person or a spreadsheet writes it, read the same way on the
// command line and in a batch: one decimal figure ("124.9", "-5", "+12",
// "1e3", "nan", "inf"), perhaps with blanks (spaces, tabs) around it. The
// decimal separator is always a point, whatever the process locale.
struct NumberReading {
  enum Status { kNumber, kNotANumber, kOutOfRange };

  Status status = kNotANumber;
  double value = 0.0;  // when status is kNumber
};

// Reads the whole text. Anything else, an empty text, a decimal comma, hex
// or a second sign included, is kNotANumber; a figure beyond the range of a
// double (such as "1e400" or "1e-400") is kOutOfRange.
NumberReading ReadNumber(std::string_view text);

// The number, or nothing when ReadNumber does not give one.
std::optional<double> ParseNumber(std::string_view text);

// What is wrong with text as a number, after the name of what it was given
// for: "--rpm: \"12x\" is not a number", "rpm: \"1e400\" is out of range".
// The command-line tools and the desktop form refuse a number in these
// same words.
std::string NumberProblem(std::string_view name, std::string_view text,
                          NumberReading::Status status);
