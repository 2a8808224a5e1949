// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_design.h"
#include "report/number_reading.h"

// The command line of a Tubrix command: the eight design inputs
// (--displacement, --exhaust-duration, --port-height, --port-width,
// --exhaust-in-cylinder, --power, --rpm, --horn-coefficient), each written
// "--name VALUE" or "--name=VALUE", plus the options that the command
// declares for itself (its output file, format, help, ...), all kept in one
// table. A short option takes its value as the next argument or joined to
// it ("-o FILE", "-oFILE"); "--" ends the options; "-" and every argument
// that is not an option is an operand, which a command may accept.
//
// A command declares its own options, then parses:
//
//   DesignOptions options;
//   options.AddValueOption("output", 'o', [&](std::string_view file) {
//     output = file;
//     return std::optional<std::string>();
//   });
//   options.AddFlag("help", 0, [&] { help = true; });
//   if (auto error = options.Parse(args, design)) { /* usage error */ }
class DesignOptions {
 public:
  DesignOptions();

  // Receives the value of an option; returns an error message for a value
  // the command does not accept, or nothing.
  using ValueHandler = std::function<std::optional<std::string>(std::string_view value)>;
  using FlagHandler = std::function<void()>;

  // Declares "--longName VALUE" (also "--longName=VALUE") and, when
  // shortName is not 0, "-s VALUE". Either name may be left empty / 0.
  void AddValueOption(std::string_view longName, char shortName, ValueHandler onValue);

  // Declares a value option that may be given any number of times, each
  // value handed to onValue in turn (such as --bend, one per section).
  void AddRepeatableValueOption(std::string_view longName, char shortName, ValueHandler onValue);

  // Declares an option whose value must be a number (as ParseNumber reads
  // it), stored into target; an other text is refused like a design input's.
  void AddNumberOption(std::string_view longName, char shortName, double& target);

  // Declares an option without a value, "--longName" and "-s".
  void AddFlag(std::string_view longName, char shortName, FlagHandler onSeen);

  // Declares a flag such as --help that wins over everything else on the
  // command line: when it is given (as an option, not as the value of
  // another), Parse reports no problem with any other argument.
  void AddWinningFlag(std::string_view longName, char shortName, FlagHandler onSeen);

  // Accepts operands, each handed to onOperand; without this, an operand is
  // refused as an unexpected argument.
  void AcceptOperands(ValueHandler onOperand);

  // Help lines for the eight design inputs, one per input with its unit and
  // default, for a command's --help text.
  static std::string InputsHelp();

  // Parses args (the program name left out) from left to right, storing
  // each design input into design and calling the handlers of the command's
  // options in the order given. An option that takes a value may be given
  // once: a second one, whose value would silently replace the first, is a
  // problem that names it ("--rpm is given twice; give it once"); a flag
  // may be repeated. Returns the message of the first problem, which names
  // the option concerned ("--rpm: \"12x\" is not a number"), or nothing
  // when every argument was understood or a winning flag was given. Checks
  // no ranges: see ValidateDesignInputs.
  std::optional<std::string> Parse(std::span<const char* const> args, ChamberDesign& design);

  // Whether the last Parse met the option of this long name.
  bool Given(std::string_view longName) const;

 private:
  struct Option {
    std::string longName;
    char shortName;
    bool takesValue;
    bool wins;                     // a winning flag
    double ChamberDesign::*input;  // the design input it sets, or null
    ValueHandler onValue;          // the command's handler when input is null
    bool repeatable = false;       // a value option that may be given again
  };

  // Finds the option that name ("--name" or "-s") names.
  const Option* Find(std::string_view name) const;
  static std::optional<std::string> Apply(const Option& option, std::string_view name,
                                          std::string_view value, ChamberDesign& design);

  std::vector<Option> options_;
  std::vector<const Option*> given_;  // by the last Parse, in their order
  ValueHandler onOperand_;
};

// A --help entry: "  " and the option's name, then the words of the
// description filled into lines from column 32 on, none longer than 79;
// the last word, `ending`, may hold spaces and is never broken.
std::string HelpEntry(std::string_view name, std::string_view description,
                      std::string_view ending);
