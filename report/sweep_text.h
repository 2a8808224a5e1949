// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design_sweep.h"

// The three ways tubrix-calc writes a sweep, one design per value in the
// order of the values. A value whose inputs are refused is a row (an
// element) of its own that says why.

// For reading in a terminal: what was swept and the other inputs, then one
// row per value with the swept input (with as many decimals as the range's
// ends and step need, two at least), then D0..D7, L01..L67 and the three
// totals as FormatValue renders them (mm); a refused value has its message in
// place of the figures; a design outside the model's range ends its row
// with "  ! " and the ids of its findings, explained below the table. Plain
// ASCII, lines ended by '\n'.
std::string SweepTableText(const SweepRange& range, const std::vector<SweepPoint>& points);

// A JSON array of the objects that --format json gives for each design,
// sections for sheet of the given thickness included; a refused value is an
// object with the eight inputs and "refused", the message.
std::string SweepJsonText(const std::vector<SweepPoint>& points, double sheetThickness);

// Takes a piece of a text as it is made; false stops the writing.
using TextSink = std::function<bool(std::string_view)>;

// The same JSON handed to `sink` a design at a time, so that a sweep of
// thousands of designs is never held whole; false when the sink refused a
// piece (the rest then left unwritten).
bool WriteSweepJson(const std::vector<SweepPoint>& points, double sheetThickness,
                    const TextSink& sink);

// CSV: the header and rows that --batch writes, with one more column,
// "refused": empty for a computed design; for a refused one the message,
// quoted, and every result and total left empty; then, as in a batch, the
// last column "warnings" (empty for a refused value).
std::string SweepCsvText(const std::vector<SweepPoint>& points);

// The same CSV handed to `sink` a row at a time; false as WriteSweepJson.
bool WriteSweepCsv(const std::vector<SweepPoint>& points, const TextSink& sink);

// CSV of one computed design: the header and the row that --batch writes.
std::string DesignCsvText(const ChamberDesign& design);
