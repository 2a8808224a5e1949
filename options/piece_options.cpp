// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/piece_options.h"

#include <string>

#include "report/bend_reading.h"
#include "report/echo_text.h"
#include "options/piece_option_reading.h"

namespace {

// Declares option `option` whose value `read` reads (naming it "--option"
// in its messages) into `stored`.
template <typename Value, typename Read>
void AddReadOption(DesignOptions& options, std::string_view option, Read read,
                   std::optional<Value>& stored) {
  options.AddValueOption(option, 0, [option, read, &stored](std::string_view text) {
    Value value{};
    std::optional<std::string> problem = read("--" + std::string(option), text, value);
    if (!problem) stored = value;
    return problem;
  });
}

}  // namespace

void AddSeamAllowanceOption(DesignOptions& options, std::optional<double>& allowance) {
  AddReadOption(options, "seam-allowance", ReadSeamAllowance, allowance);
}

void AddWeldGapOption(DesignOptions& options, std::optional<double>& gap) {
  AddReadOption(options, "weld-gap", ReadWeldGap, gap);
}

void AddMaxSweepOption(DesignOptions& options, std::optional<double>& maxSweep) {
  AddReadOption(options, "max-sweep", ReadMaxSweep, maxSweep);
}

void AddUnitsOption(DesignOptions& options, std::optional<LengthUnit>& unit) {
  AddReadOption(options, "units", ReadLengthUnit, unit);
}

void AddStockOption(DesignOptions& options, std::vector<StockSize>& stock) {
  options.AddRepeatableValueOption("stock", 0, [&stock](std::string_view text) {
    StockSize size;
    std::optional<std::string> problem = ReadStockSize("--stock", text, size);
    if (!problem) stock.push_back(size);
    return problem;
  });
}

void AddKerfOption(DesignOptions& options, std::optional<double>& kerf) {
  AddReadOption(options, "kerf", ReadKerf, kerf);
}

void AddNestOptions(DesignOptions& options, NestChoices& nest) {
  AddReadOption(options, "nest-turns", ReadNestTurns, nest.turns);
  AddReadOption(options, "nest-seconds", ReadNestSeconds, nest.seconds);
  options.AddFlag("nest-mirror", 0, [&nest] { nest.mirror = true; });
}

void AddDensityOption(DesignOptions& options, std::optional<double>& density) {
  AddReadOption(options, "density", ReadDensity, density);
}

std::optional<std::string> CommandLinePairingProblem(const DesignOptions& options) {
  return PairingProblem(
      [&](std::string_view option) {
        // Their values decide: PiecePairingProblem, once they are read.
        if (option == "seam-allowance" || option == "weld-gap") return false;
        return options.Given(option);
      },
      CommandLineName);
}

std::optional<std::string> PiecePairingProblem(const PieceOptions& pieces,
                                               const OptionNamer& name) {
  return PairingProblem(
      [&](std::string_view option) {
        if (option == "seam-allowance") return pieces.seamAllowance > 0.0;
        if (option == "weld-gap") return pieces.weldGap > 0.0;
        return false;
      },
      name);
}

void AddBendOption(DesignOptions& options, std::vector<SectionBend>& bends) {
  options.AddRepeatableValueOption("bend", 0, [&bends](std::string_view text) {
    return AddBend("--bend", text, bends);
  });
}

void AddSeamAtOption(DesignOptions& options, std::optional<SeamPlace>& seam) {
  options.AddValueOption("seam-at", 0, [&seam](std::string_view text) -> std::optional<std::string> {
    seam = FindSeamPlace(text);
    if (!seam) return "--seam-at: " + EchoText(text) + " is not inside, outside, top or bottom";
    return std::nullopt;
  });
}

void AddBendMethodOption(DesignOptions& options, std::optional<BendMethod>& method) {
  options.AddValueOption("bend-method", 0,
                         [&method](std::string_view text) -> std::optional<std::string> {
                           method = FindBendMethod(text);
                           if (!method) {
                             return "--bend-method: " + EchoText(text) +
                                    " is not cut-and-turn or exact-axis";
                           }
                           return std::nullopt;
                         });
}

BendOptions BendOptionsOf(const std::vector<SectionBend>& bends,
                          const std::optional<SeamPlace>& seam,
                          const std::optional<BendMethod>& method) {
  return {bends, seam.value_or(SeamPlace::kInside), method.value_or(BendMethod::kCutAndTurn)};
}
