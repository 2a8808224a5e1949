// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/piece_reading.h"

#include <vector>

#include "options/option_rules.h"
#include "options/piece_options.h"
#include "options/sheet_thickness_option.h"
#include "report/design_options.h"

namespace {

// The option a refusal in command-line words names first, and the refusal
// with that name as the form's label.
void NameByLabel(PieceReading& reading) {
  std::string& refusal = *reading.refusal;
  if (!refusal.starts_with("--")) return;
  const std::size_t end = refusal.find_first_of(": ", 2);
  const OptionRule* rule = FindOptionRule(std::string_view(refusal).substr(2, end - 2));
  if (rule == nullptr) return;
  reading.option = rule->option;
  refusal.replace(0, end, FormLabel(*rule));
}

}  // namespace

std::vector<std::string> LineWords(std::string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    words.emplace_back(text.substr(0, end));
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
  }
  return words;
}

PieceReading ReadPieceWords(std::string_view text) {
  const std::vector<std::string> words = LineWords(text);
  std::vector<const char*> args;
  for (const std::string& word : words) args.push_back(word.c_str());
  DesignOptions options;
  std::optional<double> thickness, allowance, gap, sweep;
  std::optional<LengthUnit> unit;
  std::vector<SectionBend> bends;
  std::optional<SeamPlace> seam;
  AddSheetThicknessOption(options, thickness);
  AddSeamAllowanceOption(options, allowance);
  AddWeldGapOption(options, gap);
  AddMaxSweepOption(options, sweep);
  AddUnitsOption(options, unit);
  AddBendOption(options, bends);
  AddSeamAtOption(options, seam);
  PieceReading reading;
  ChamberDesign scratch;
  reading.refusal = options.Parse(args, scratch);
  if (!reading.refusal) {
    reading.refusal = PairingProblem(
        [&](std::string_view option) {
          if (option == "seam-allowance") return allowance.value_or(0.0) > 0.0;
          if (option == "weld-gap") return gap.value_or(0.0) > 0.0;
          return false;
        },
        CommandLineName);
  }
  if (reading.refusal) {
    NameByLabel(reading);
    return reading;
  }
  PieceSettings& settings = reading.settings;
  settings.sheetThickness = thickness.value_or(0.0);
  settings.pieces.seamAllowance = allowance.value_or(settings.pieces.seamAllowance);
  settings.pieces.weldGap = gap.value_or(settings.pieces.weldGap);
  settings.pieces.maxSweep = sweep.value_or(settings.pieces.maxSweep);
  settings.unit = unit.value_or(LengthUnit::kMillimetre);
  settings.bends = BendOptionsOf(bends, seam);
  return reading;
}
