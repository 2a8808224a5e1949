// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/design_inputs.h"

// One description of every option that shapes a chamber's pieces, and of
// the eight design inputs as the forms show them: the name on the command
// line, the label in the desktop dialogs and on the web page, the unit, the
// range, the default, the help text and how the value is read. tubrix-calc,
// tubrix-draw, the desktop dialogs and the web page take their rules and
// their words from here, so that a refusal says the same everywhere.

// How an option's value is read.
enum class OptionReading {
  kNumber,       // one number within the range
  kWholeNumber,  // one whole number within the range
  kChoice,       // one of the words of `choices`
  kSize,         // WIDTHxHEIGHT, each side within the range
  kBend,         // SECTION=ANGLE/SEGMENTS[@ROLL]
  kFlag,         // no value
};

struct OptionRule {
  std::string_view option;     // "weld-gap", "--weld-gap" on the command line
  std::string_view label;      // the form's label, "Weld gap"; empty where no form has it
  std::string_view valueName;  // what --help calls the value: "MM", "WIDTHxHEIGHT"
  OptionReading reading;
  std::string_view unit;  // "mm", "degrees", "g/cm3", "s"; empty for none
  double low;             // the range, for the numbers and sizes
  double high;
  bool lowIncluded;
  std::string_view defaultText;  // as --help gives it; empty for none
  std::string_view help;         // --help's description, after the name
};

// Every option described, in the order of --help.
std::span<const OptionRule> OptionRules();

// The rule of `option` ("weld-gap"), or null.
const OptionRule* FindOptionRule(std::string_view option);

// What a value in range is, as a refusal says it: "a number from 0 to 10
// (mm)", "a number above 0 and at most 25 (g/cm3)", "a whole number from 1
// to 360".
std::string RangeText(const OptionRule& rule);

// Whether `value` lies in the rule's range (a whole number for kWholeNumber).
bool InRange(const OptionRule& rule, double value);

// The option's --help entry: "  --weld-gap MM" and its description filled
// into lines, each ended by a line feed.
std::string OptionHelp(const OptionRule& rule);

// How a front end names an option in its refusals: the command line by
// the option ("--kerf"), a form by the field's label ("Weld gap").
using OptionNamer = std::function<std::string(const OptionRule& rule)>;
std::string CommandLineName(const OptionRule& rule);
std::string FormLabel(const OptionRule& rule);

// Whether the person set an option: given, or for a number that only works
// above 0 (a weld gap, a seam allowance), given above 0.
using OptionSet = std::function<bool(std::string_view option)>;

// The options that cannot go together and those that need another: a weld
// gap with a seam allowance; a kerf, a density or a nest's choices without
// stock sheets. Returns the refusal of the first rule broken, naming the
// option that breaks it first ("--kerf: ..." or "Weld gap: ..."), or
// nothing.
std::optional<std::string> PairingProblem(const OptionSet& set, const OptionNamer& name);

// The option a pairing refusal names first, for a form to put the focus
// on: "kerf" for "--kerf: ..."; empty when there is none.
std::string_view PairedOption(const OptionSet& set);

// An input's label in the forms (the desktop form's and the page's): the
// desktop form's own spelling, "Exhaut port width" among them.
std::string_view InputFormLabel(const DesignInput& input);

// ValidateDesignInputs in the forms' words: the first input outside the
// model's domain, by its form label; or nothing.
std::optional<std::string> FormInputsProblem(const ChamberDesign& design);
