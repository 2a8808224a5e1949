// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_pieces.h"

#include "calc/length_unit.h"
#include "calc/stock_sheet.h"
#include "options/option_rules.h"
#include "report/design_options.h"

// The options that shape the pieces a chamber is cut into and the unit its
// figures are written in, shared by tubrix-calc and tubrix-draw. Each
// stores its value (left empty when the option is not given) and refuses a
// bad one with a message that names the option.

// "--seam-allowance MM": a finite number of 0 or more.
void AddSeamAllowanceOption(DesignOptions& options, std::optional<double>& allowance);

// "--weld-gap MM": a number from 0 to kMaxWeldGap.
void AddWeldGapOption(DesignOptions& options, std::optional<double>& gap);

// "--max-sweep DEG": a number from kMinMaxSweep to kMaxMaxSweep degrees.
void AddMaxSweepOption(DesignOptions& options, std::optional<double>& maxSweep);

// "--bend SECTION=ANGLE/SEGMENTS[@ROLL]", repeatable, one per section (see
// ReadBend).
void AddBendOption(DesignOptions& options, std::vector<SectionBend>& bends);

// "--seam-at inside|outside|top|bottom".
void AddSeamAtOption(DesignOptions& options, std::optional<SeamPlace>& seam);

// "--bend-method cut-and-turn|exact-axis".
void AddBendMethodOption(DesignOptions& options, std::optional<BendMethod>& method);

// The bends as the options gave them, for BendChamber (cut and turned when
// no method is given).
BendOptions BendOptionsOf(const std::vector<SectionBend>& bends,
                          const std::optional<SeamPlace>& seam,
                          const std::optional<BendMethod>& method = std::nullopt);

// "--stock WIDTHxHEIGHT", repeatable: the sizes of stock sheet on offer,
// in the order given.
void AddStockOption(DesignOptions& options, std::vector<StockSize>& stock);

// "--kerf MM": a number from 0 to kMaxKerf.
void AddKerfOption(DesignOptions& options, std::optional<double>& kerf);

// "--density G/CM3": a number above 0 and at most kMaxDensity.
void AddDensityOption(DesignOptions& options, std::optional<double>& density);

// How the nest may turn the pieces and how long it searches, as given.
struct NestChoices {
  std::optional<int> turns;       // --nest-turns N; kDefaultNestTurns when not given
  bool mirror = false;            // --nest-mirror
  std::optional<double> seconds;  // --nest-seconds S; kDefaultNestSeconds when not given
  bool Given() const { return turns || mirror || seconds; }
};

// "--nest-turns N" (1 to kMaxNestTurns), "--nest-mirror" and
// "--nest-seconds S" (0 to kMaxNestSeconds).
void AddNestOptions(DesignOptions& options, NestChoices& nest);

// The pairing rules (PairingProblem) over a command line, each option set
// when given: a usage error that names the option, "--kerf: ...". A weld
// gap and a seam allowance, set by their values, are PiecePairingProblem's.
std::optional<std::string> CommandLinePairingProblem(const DesignOptions& options);

// The pairing rules over the pieces' options alone, as a front end that
// gives every value holds them: a weld gap and a seam allowance set when
// above 0; named by `name`.
std::optional<std::string> PiecePairingProblem(const PieceOptions& pieces,
                                               const OptionNamer& name);

// "--units mm|in".
void AddUnitsOption(DesignOptions& options, std::optional<LengthUnit>& unit);
