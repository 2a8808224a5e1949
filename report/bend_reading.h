// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/bent_chamber.h"

// The bends as a command line or a form gives them, read the same way by
// every front end.

// Reads "SECTION=ANGLE/SEGMENTS[@ROLL]" ("header=90/4", "belly=45/3@-90"):
// SECTION one of the sections' ids (SectionIds), ANGLE degrees more than 0
// and at most 180, SEGMENTS a whole number from 2 to 36, ROLL degrees (any
// finite number, default 0). Numbers are read as ReadNumber reads them.
// Returns the bend, or a sentence after `name` ("--bend: ...") that says
// what is wrong with the text.
struct BendReading {
  std::optional<SectionBend> bend;
  std::string problem;  // when there is no bend
};
BendReading ReadBend(std::string_view name, std::string_view text);

// Adds a bend read by ReadBend to `bends`, refusing a second bend of the
// same section; returns the problem, if any.
std::optional<std::string> AddBend(std::string_view name, std::string_view text,
                                   std::vector<SectionBend>& bends);

// The ids of the sections a chamber has, header to stinger.
const std::vector<std::string>& SectionIds();

// "inside", "outside", "top" or "bottom"; nothing for anything else.
std::optional<SeamPlace> FindSeamPlace(std::string_view text);
std::string_view SeamPlaceName(SeamPlace place);
