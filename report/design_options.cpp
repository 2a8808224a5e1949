// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/design_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>
#include <utility>

#include "calc/char_conv.h"
#include "calc/design_inputs.h"
#include "report/echo_text.h"

namespace {

// What --help says of each input after its label, in the order of
// kDesignInputs: what it is where the label does not say, and its unit.
constexpr std::string_view kInputMeanings[] = {
    ", cm3",
    ", degrees of crankshaft rotation",
    ", mm",
    ", mm",
    ": the length of the exhaust passage inside the cylinder, from the piston face to "
    "the start of the header, mm",
    ", horsepower",
    ", revolutions per minute",
    ": the exponent of the diffuser's horn law, no unit",
};

constexpr std::size_t kHelpColumn = 32;  // where the descriptions start
constexpr std::size_t kHelpWidth = 79;   // the longest line

}  // namespace

std::string HelpEntry(std::string_view name, std::string_view description,
                      std::string_view ending) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < description.size();) {
    const std::size_t end = std::min(description.find(' ', at), description.size());
    words.push_back(description.substr(at, end - at));
    at = end + 1;
  }
  words.push_back(ending);
  std::string text = "  " + std::string(name);
  text.resize(std::max(text.size() + 1, kHelpColumn), ' ');
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && text.size() - lineStart + 1 + words[i].size() > kHelpWidth) {
      text += '\n';
      lineStart = text.size();
      text.append(kHelpColumn, ' ');
    } else if (i > 0) {
      text += ' ';
    }
    text += words[i];
  }
  return text + '\n';
}

DesignOptions::DesignOptions() {
  for (const DesignInput& input : kDesignInputs) {
    options_.push_back({std::string(input.option), 0, true, false, input.member, {}});
  }
}

void DesignOptions::AddValueOption(std::string_view longName, char shortName,
                                   ValueHandler onValue) {
  options_.push_back({std::string(longName), shortName, true, false, nullptr, std::move(onValue)});
}

void DesignOptions::AddRepeatableValueOption(std::string_view longName, char shortName,
                                             ValueHandler onValue) {
  AddValueOption(longName, shortName, std::move(onValue));
  options_.back().repeatable = true;
}

void DesignOptions::AddNumberOption(std::string_view longName, char shortName, double& target) {
  const std::string name =
      longName.empty() ? std::string{'-', shortName} : "--" + std::string(longName);
  AddValueOption(longName, shortName, [name, &target](std::string_view value) {
    const NumberReading number = ReadNumber(value);
    if (number.status != NumberReading::kNumber) {
      return std::optional<std::string>(NumberProblem(name, value, number.status));
    }
    target = number.value;
    return std::optional<std::string>();
  });
}

void DesignOptions::AddFlag(std::string_view longName, char shortName, FlagHandler onSeen) {
  auto onValue = [onSeen = std::move(onSeen)](std::string_view) {
    onSeen();
    return std::optional<std::string>();
  };
  options_.push_back({std::string(longName), shortName, false, false, nullptr, std::move(onValue)});
}

void DesignOptions::AddWinningFlag(std::string_view longName, char shortName, FlagHandler onSeen) {
  AddFlag(longName, shortName, std::move(onSeen));
  options_.back().wins = true;
}

void DesignOptions::AcceptOperands(ValueHandler onOperand) { onOperand_ = std::move(onOperand); }

const DesignOptions::Option* DesignOptions::Find(std::string_view name) const {
  const bool isLong = name.size() > 2 && name.starts_with("--");
  const bool isShort = name.size() == 2 && name[0] == '-' && name[1] != '-';
  for (const Option& option : options_) {
    if ((isLong && name.substr(2) == option.longName) ||
        (isShort && option.shortName != 0 && name[1] == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

bool DesignOptions::Given(std::string_view longName) const {
  return std::any_of(given_.begin(), given_.end(),
                     [&](const Option* option) { return option->longName == longName; });
}

std::string DesignOptions::InputsHelp() {
  const ChamberDesign defaults;
  std::string text;
  for (std::size_t i = 0; i < kDesignInputs.size(); ++i) {
    const DesignInput& input = kDesignInputs[i];
    char number[32];
    const auto end = tubrix::ToChars(std::begin(number), std::end(number), defaults.*input.member);
    text += HelpEntry("--" + std::string(input.option) + " NUMBER",
                      std::string(input.label) + std::string(kInputMeanings[i]),
                      "(default " + std::string(number, end.ptr) + ")");
  }
  return text;
}

std::optional<std::string> DesignOptions::Apply(const Option& option, std::string_view name,
                                                std::string_view value, ChamberDesign& design) {
  if (option.input == nullptr) return option.onValue(value);
  const NumberReading number = ReadNumber(value);
  if (number.status != NumberReading::kNumber) return NumberProblem(name, value, number.status);
  design.*option.input = number.value;
  return std::nullopt;
}

// Goes on past a problem to the end of the line, so that a winning flag
// anywhere is seen; the first problem is the one reported.
std::optional<std::string> DesignOptions::Parse(std::span<const char* const> args,
                                                ChamberDesign& design) {
  given_.clear();
  std::optional<std::string> firstProblem;
  const auto note = [&](std::optional<std::string> problem) {
    if (problem && !firstProblem) firstProblem = std::move(problem);
  };
  bool won = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
      note(onOperand_ ? onOperand_(arg) : "unexpected argument " + EchoText(arg));
      continue;
    }
    // "--name=VALUE", "-sVALUE" or the name alone.
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (arg.starts_with("--")) {
      if (const std::size_t equals = arg.find('='); equals != arg.npos) {
        name = arg.substr(0, equals);
        value = arg.substr(equals + 1);
      }
    } else if (arg.size() > 2) {
      name = arg.substr(0, 2);
      value = arg.substr(2);
    }
    const Option* option = Find(name);
    if (option == nullptr || (!option->takesValue && value && !arg.starts_with("--"))) {
      note("unknown option " + EchoText(arg));
      continue;
    }
    if (!option->takesValue && value) {
      note(std::string(name) + " takes no value");
      continue;
    }
    if (option->takesValue && !value) {
      if (i + 1 == args.size()) {
        note(std::string(name) + " needs a value");
        continue;
      }
      value = args[++i];
    }
    won = won || option->wins;
    const bool again = std::find(given_.begin(), given_.end(), option) != given_.end();
    if (!again) given_.push_back(option);
    if (again && option->takesValue && !option->repeatable) {
      note(std::string(name) + " is given twice; give it once");
      continue;
    }
    note(Apply(*option, name, value.value_or(std::string_view()), design));
  }
  if (won) return std::nullopt;
  return firstProblem;
}
