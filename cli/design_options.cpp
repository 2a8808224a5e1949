// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/design_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>
#include <utility>

#include "calc/design_inputs.h"

// Succeeds only when std::from_chars reads the whole text. "12.5" gives 12.5, but "12.5mm" stops
// at 'm', so ptr differs from end and the result is nullopt. An empty text or an out-of-range
// number also gives nullopt.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

namespace {

// NotANumber("--rpm", "x") gives: --rpm: "x" is not a number
std::string NotANumber(std::string_view name, std::string_view value) {
  return std::string(name) + ": \"" + std::string(value) + "\" is not a number";
}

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

// The option's name, then the words of the description filled into lines
// from kHelpColumn on; the last word, `ending`, may hold spaces and is
// never broken.
std::string HelpEntry(std::string_view name, std::string_view description,
                      std::string_view ending) {
  // Splits at each single space, so two spaces in a row yield an empty word. "Rated power" becomes
  // "Rated" and "power".
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < description.size();) {
    const std::size_t end = std::min(description.find(' ', at), description.size());
    words.push_back(description.substr(at, end - at));
    at = end + 1;
  }
  // The ending goes in as one word, so "(default 30)" always stays whole on one line.
  words.push_back(ending);
  std::string text = "  " + std::string(name);
  // Pads the name out to column 32. A name that already reaches the column still gets one space
  // after it.
  text.resize(std::max(text.size() + 1, kHelpColumn), ' ');
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The first word always follows the name. A later word starts a new line, indented to
    // kHelpColumn, when the current line plus a space and that word would pass 79 characters.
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

}  // namespace

// Each design input becomes a long-only value option (short name 0) with its member pointer and no
// handler; Apply writes such options straight into the design. These come first in options_, so
// Find reaches them before any option added later.
DesignOptions::DesignOptions() {
  for (const DesignInput& input : kDesignInputs) {
    options_.push_back({std::string(input.option), 0, true, input.member, {}});
  }
}

void DesignOptions::AddValueOption(std::string_view longName, char shortName,
                                   ValueHandler onValue) {
  options_.push_back({std::string(longName), shortName, true, nullptr, std::move(onValue)});
}

// The name used in messages: "--kerf" for the long name "kerf", or "-k" when only a short name is
// given.
void DesignOptions::AddNumberOption(std::string_view longName, char shortName, double& target) {
  const std::string name =
      longName.empty() ? std::string{'-', shortName} : "--" + std::string(longName);
  // The handler keeps a reference to target, so that double must outlive every call to Parse.
  AddValueOption(longName, shortName, [name, &target](std::string_view value) {
    const std::optional<double> number = ParseNumber(value);
    if (!number) return std::optional<std::string>(NotANumber(name, value));
    target = *number;
    return std::optional<std::string>();
  });
}

// Flags are stored with takesValue false; their handler ignores the empty value Parse passes.
void DesignOptions::AddFlag(std::string_view longName, char shortName, FlagHandler onSeen) {
  auto onValue = [onSeen = std::move(onSeen)](std::string_view) {
    onSeen();
    return std::optional<std::string>();
  };
  options_.push_back({std::string(longName), shortName, false, nullptr, std::move(onValue)});
}

// "--x..." longer than two characters is a long name, and exactly "-x" with x not '-' is a short
// one. "-" and "--" match nothing, and options with short name 0 never match a short form. The
// first match in registration order wins.
const DesignOptions::Option* DesignOptions::Find(std::string_view arg) const {
  const bool isLong = arg.size() > 2 && arg.starts_with("--");
  const bool isShort = arg.size() == 2 && arg[0] == '-' && arg[1] != '-';
  for (const Option& option : options_) {
    if ((isLong && arg.substr(2) == option.longName) ||
        (isShort && option.shortName != 0 && arg[1] == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

// Defaults come from a default-constructed ChamberDesign and are written with to_chars in its
// shortest form.
std::string DesignOptions::InputsHelp() {
  const ChamberDesign defaults;
  std::string text;
  for (std::size_t i = 0; i < kDesignInputs.size(); ++i) {
    const DesignInput& input = kDesignInputs[i];
    char number[32];
    const auto end = std::to_chars(std::begin(number), std::end(number), defaults.*input.member);
    text += HelpEntry("--" + std::string(input.option) + " NUMBER",
                      std::string(input.label) + std::string(kInputMeanings[i]),
                      "(default " + std::string(number, end.ptr) + ")");
  }
  return text;
}

// An option with no input member goes to its handler. An input has its value parsed and written
// through the member pointer, and the design is left unchanged when the value is not a number.
std::optional<std::string> DesignOptions::Apply(const Option& option, std::string_view name,
                                                std::string_view value, ChamberDesign& design) {
  if (option.input == nullptr) return option.onValue(value);
  const std::optional<double> number = ParseNumber(value);
  if (!number) return NotANumber(name, value);
  design.*option.input = *number;
  return std::nullopt;
}

// Stops at the first error, after the earlier arguments have already been applied to the design.
// Only arguments starting "--" are split at their first '='; "-o=x" stays whole and is unknown.
// Any other option needing a value takes the next argument.
std::optional<std::string> DesignOptions::Parse(std::span<const char* const> args,
                                                ChamberDesign& design) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> value;
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const Option* option = Find(name);
    if (option == nullptr) {
      // Anything not starting with '-' is a stray argument rather than an unknown option.
      const char* what = name.starts_with('-') ? "unknown option \"" : "unexpected argument \"";
      return what + std::string(args[i]) + "\"";
    }
    if (!option->takesValue && value) return std::string(name) + " takes no value";
    if (option->takesValue && !value) {
      if (i + 1 == args.size()) return std::string(name) + " needs a value";
      value = args[++i];
    }
    // Flags receive an empty value here.
    if (auto error = Apply(*option, name, value.value_or(std::string_view()), design)) {
      return error;
    }
  }
  return std::nullopt;
}
