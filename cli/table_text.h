// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/chamber_pieces.h"
#include "calc/length_unit.h"

// A computed design for reading in a terminal: the engine inputs, the
// fifteen dimensions side by side (D0..D7 beside L01..L67) with the total
// length, then one line per section with its ends, length and pattern
// figures in aligned columns, then the pieces cut from the patterns, each
// with its pattern figures, area and boxes (and the chord and rise of arcs
// beyond a trammel's reach), and the sheet they take altogether. The eight
// inputs keep their own units; every other length is in `unit` (mm as
// FormatValue renders them, inches to three decimals), areas in its square.
// A section without a pattern says why instead. Plain ASCII, lines ended
// by '\n'.
std::string TableText(const ChamberDesign& design, const ChamberDevelopment& development,
                      const ChamberPieces& pieces, LengthUnit unit = LengthUnit::kMillimetre);

// The same with the pieces cut as PieceOptions has them by default, in mm.
std::string TableText(const ChamberDesign& design, const ChamberDevelopment& development);

// The findings of a design outside the model's range, to close the table:
// a heading and one line each, "  <id>: <sentence>"; empty for none.
std::string TableWarningsText(const ChamberDesign& design);
