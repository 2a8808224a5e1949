// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/option_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "calc/char_conv.h"
#include "calc/chamber_pieces.h"
#include "calc/stock_sheet.h"
#include "report/design_options.h"

namespace {

using R = OptionReading;

// The options, in the order of --help. The ranges are the model's own
// limits; a number with no upper limit of its own has none here either.
const std::array<OptionRule, 12> kRules = {{
    {"sheet-thickness", "Sheet thickness", "MM", R::kNumber, "mm", 0.0, kMaxSheetThickness, true,
     "0",
     "the sheet's thickness, 0 to 10: the diameters are inner diameters, and the patterns are "
     "developed on the sheet's mid-surface"},
    {"seam-allowance", "Seam allowance", "MM", R::kNumber, "mm", 0.0, kMaxSeamAllowance, true, "0",
     "a strip this wide, 0 to 50, along one straight edge of every piece, the overlap or weld "
     "tab"},
    {"weld-gap", "Weld gap", "MM", R::kNumber, "mm", 0.0, kMaxWeldGap, true, "0",
     "the gap a butt seam leaves open, 0 to 10 (default 0; 0 to 1 on 0.8 to 1 mm sheet): one "
     "straight edge "
     "of every piece moves in, parallel to itself, by the gap; not with --seam-allowance"},
    {"max-sweep", "Largest sweep", "DEG", R::kNumber, "degrees", kMinMaxSweep, kMaxMaxSweep, true,
     "180", "the most a cone piece may sweep, 1 to 360: a cone sweeping more is cut into the "
            "fewest equal pieces within it"},
    {"units", "Units", "mm|in", R::kChoice, "", 0.0, 0.0, true, "mm",
     "the unit of every length written; the eight inputs keep their own units"},
    {"bend", "Bends", "SECTION=ANGLE/SEGMENTS[@ROLL]", R::kBend, "degrees", 0.0, 180.0, false, "",
     "bend a section by ANGLE degrees in SEGMENTS pieces; repeat it for each bent section"},
    {"seam-at", "Seams of bends", "inside|outside|top|bottom", R::kChoice, "", 0.0, 0.0, true,
     "inside", "where the seam of each bent segment lies"},
    {"stock", "Stock", "WIDTHxHEIGHT", R::kSize, "mm", 0.0, kMaxStockSide, false, "",
     "nest the pieces on stock sheets of this size in mm (\"1250x2500\"; repeat it to offer "
     "several sizes)"},
    {"kerf", "Kerf", "MM", R::kNumber, "mm", 0.0, kMaxKerf, true, "2",
     "the cutter's kerf, 0 to 50 (default 2): nested pieces are kept at least this far apart "
     "and from the sheet's edges"},
    {"nest-turns", "Nest turns", "N", R::kWholeNumber, "", 1.0, kMaxNestTurns, true, "8",
     "turn nested pieces in steps of 360/N degrees, from 1 to 360 (default 8: 45 degrees; 4: "
     "quarter turns)"},
    {"nest-mirror", "Nest mirror", "", R::kFlag, "", 0.0, 0.0, true, "",
     "let the nest turn pieces over as well"},
    {"nest-seconds", "Nest seconds", "S", R::kNumber, "s", 0.0, kMaxNestSeconds, true, "2",
     "the nest's search, 0 to 3600 (default 2): a budget of work worth S seconds on the "
     "reference machine, so the same nest on every machine"},
}};

const OptionRule kDensity = {"density", "Density", "G/CM3", R::kNumber, "g/cm3", 0.0, kMaxDensity,
                             false, "7.85",
                             "the sheet's density, above 0 and at most 25 (default 7.85, steel), "
                             "for the masses, which also take --sheet-thickness"};

// A figure as --help and the refusals write it, shortest.
std::string Figure(double value) {
  char digits[32];
  const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value).ptr;
  return std::string(digits, end);
}

// Two options that cannot go together, or one that needs another.
struct Pairing {
  std::string_view option;
  std::string_view other;
  bool needs;               // `option` needs `other`; else they exclude each other
  std::string_view reason;  // why, after the option's name
};

constexpr std::array<Pairing, 5> kPairings = {{
    {"weld-gap", "seam-allowance", false,
     "a weld gap and a seam allowance cannot go together: a butt seam is welded edge to edge, a "
     "lap seam over its strip; give one of them"},
    {"kerf", "stock", true, "the kerf spaces the pieces nested on stock sheets"},
    {"density", "stock", true, "the density weighs the pieces nested on stock sheets"},
    {"nest-turns", "stock", true, "the nest's turns shape the nest on stock sheets"},
    {"nest-seconds", "stock", true, "the nest's search shapes the nest on stock sheets"},
}};

const Pairing* BrokenPairing(const OptionSet& set) {
  for (const Pairing& pairing : kPairings) {
    if (set(pairing.option) && set(pairing.other) != pairing.needs) return &pairing;
  }
  // The mirror flag has no value, and no rule of its own above.
  static constexpr Pairing kMirror = {"nest-mirror", "stock", true,
                                      "the nest's mirroring shapes the nest on stock sheets"};
  if (set(kMirror.option) && !set(kMirror.other)) return &kMirror;
  return nullptr;
}

}  // namespace

std::span<const OptionRule> OptionRules() { return kRules; }

const OptionRule* FindOptionRule(std::string_view option) {
  for (const OptionRule& rule : kRules) {
    if (rule.option == option) return &rule;
  }
  return option == kDensity.option ? &kDensity : nullptr;
}

std::string RangeText(const OptionRule& rule) {
  const std::string unit = rule.unit.empty() ? "" : " (" + std::string(rule.unit) + ")";
  if (rule.reading == R::kWholeNumber) {
    return "a whole number from " + Figure(rule.low) + " to " + Figure(rule.high) + unit;
  }
  if (!rule.lowIncluded) {
    return "a number above " + Figure(rule.low) + " and at most " + Figure(rule.high) + unit;
  }
  return "a number from " + Figure(rule.low) + " to " + Figure(rule.high) + unit;
}

bool InRange(const OptionRule& rule, double value) {
  const bool aboveLow = rule.lowIncluded ? value >= rule.low : value > rule.low;
  const bool whole = rule.reading != R::kWholeNumber || value == std::floor(value);
  return aboveLow && value <= rule.high && whole;
}

std::string OptionHelp(const OptionRule& rule) {
  std::string name = "--" + std::string(rule.option);
  if (!rule.valueName.empty()) name += " " + std::string(rule.valueName);
  // The last word is the one never broken from the line before it.
  const std::size_t last = rule.help.rfind(' ');
  return HelpEntry(name, rule.help.substr(0, last), rule.help.substr(last + 1));
}

std::string CommandLineName(const OptionRule& rule) { return "--" + std::string(rule.option); }

std::string FormLabel(const OptionRule& rule) {
  return rule.label.empty() ? CommandLineName(rule) : std::string(rule.label);
}

std::optional<std::string> PairingProblem(const OptionSet& set, const OptionNamer& name) {
  const Pairing* broken = BrokenPairing(set);
  if (broken == nullptr) return std::nullopt;
  const OptionRule* option = FindOptionRule(broken->option);
  std::string text = name(*option) + ": " + std::string(broken->reason);
  if (broken->needs) {
    const OptionRule* other = FindOptionRule(broken->other);
    text += "; give a " + name(*other);
    if (name(*other) == CommandLineName(*other)) text += " " + std::string(other->valueName);
  }
  return text;
}

std::string_view PairedOption(const OptionSet& set) {
  const Pairing* broken = BrokenPairing(set);
  return broken == nullptr ? std::string_view() : broken->option;
}

std::string_view InputFormLabel(const DesignInput& input) {
  // The desktop form's label for the port's width has its own spelling,
  // which the page shows too.
  if (input.option == "port-width") return "Exhaut port width";
  return input.label;
}

std::optional<std::string> FormInputsProblem(const ChamberDesign& design) {
  std::optional<std::string> problem = ValidateDesignInputs(design);
  if (!problem) return problem;
  for (const DesignInput& input : kDesignInputs) {
    const std::string label(input.label);
    if (problem->starts_with(label + " ")) {
      return std::string(InputFormLabel(input)) + problem->substr(label.size());
    }
  }
  return problem;
}
