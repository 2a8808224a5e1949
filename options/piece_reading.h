// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_pieces.h"
#include "calc/length_unit.h"

// The options the pieces are cut with, as tubrix-calc's --sheet-thickness,
// --seam-allowance, --weld-gap, --max-sweep, --units, --bend and --seam-at
// give them.
struct PieceSettings {
  double sheetThickness = 0.0;
  PieceOptions pieces;
  LengthUnit unit = LengthUnit::kMillimetre;
  BendOptions bends;
};

// The settings read, or the refusal and the option it names.
struct PieceReading {
  PieceSettings settings;
  std::optional<std::string> refusal;
  std::string option;  // "weld-gap"; empty when the refusal names none
};

// Reads the pieces' options from a form's words: the options as a person
// types them on tubrix-calc's command line, each ended by a line feed
// ("--sheet-thickness\n1.5\n--seam-allowance\n8\n"), by the same readers and
// rules; a refusal names the field by its form label ("Weld gap: ...").
PieceReading ReadPieceWords(std::string_view words);

// The words of a form's text, each ended by a line feed (the last one may
// lack it), as the web page passes options.
std::vector<std::string> LineWords(std::string_view text);
