// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sweep_option.h"

#include <array>
#include <string>
#include <vector>

#include "report/echo_text.h"
#include "report/number_reading.h"

std::optional<std::string> ParseSweep(std::string_view text, SweepRange& range) {
  const std::string quoted = "--sweep: " + EchoText(text);
  const std::size_t equals = text.find('=');
  if (equals == text.npos) return quoted + " is not INPUT=FROM:TO:STEP, such as rpm=8000:13000:250";
  const std::string_view name = text.substr(0, equals);
  const DesignInput* input = FindDesignInput(name);
  if (input == nullptr) {
    return "--sweep: " + EchoText(name) +
           " is not a design input; name one as its option is spelt, such as rpm or "
           "exhaust-duration";
  }
  std::array<double, 3> numbers{};
  std::string_view rest = text.substr(equals + 1);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::size_t colon = i + 1 < numbers.size() ? rest.find(':') : rest.npos;
    if (i + 1 < numbers.size() && colon == rest.npos) {
      return quoted + " is not INPUT=FROM:TO:STEP, such as rpm=8000:13000:250";
    }
    const std::string_view part = rest.substr(0, colon);
    const NumberReading number = ReadNumber(part);
    if (number.status != NumberReading::kNumber) {
      return NumberProblem("--sweep", part, number.status);
    }
    numbers[i] = number.value;
    rest = colon == rest.npos ? std::string_view() : rest.substr(colon + 1);
  }
  const SweepRange parsed{input, numbers[0], numbers[1], numbers[2]};
  std::vector<double> values;
  if (std::optional<std::string> refused = SweepValues(parsed, values)) {
    return quoted + ": " + *refused;
  }
  range = parsed;
  return std::nullopt;
}

void AddSweepOption(DesignOptions& options, std::optional<SweepRange>& range) {
  options.AddValueOption("sweep", 0, [&range](std::string_view text) {
    SweepRange parsed;
    std::optional<std::string> error = ParseSweep(text, parsed);
    if (!error) range = parsed;
    return error;
  });
}
