// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/chamber_design.h"

// The 26-line parameter report of a design: the eight inputs in record
// order, D0..D7, L01..L67 and the three totals, each behind its fixed label
// and rendered with FormatValue, every line ended by '\n'. Plain ASCII for
// finite figures.
std::string ParameterReportText(const ChamberDesign& design);

// Reads a report back: its eight inputs go into design's inputs, which is
// how a saved design is opened again; the dimensions are checked for their
// labels and numbers ("nan" and "inf" included) but not used, as the next
// computation makes them anew. Lines may end in "\r\n", and blank lines may
// follow the 26th. The inputs hold what the report shows, two decimals.
// Gives the message that names the first line that is not as the report
// writes it ("line 3: \"abc\" is not \"Exhaust port height : NUMBER\""),
// leaving design as it was.
std::optional<std::string> ReadParameterReport(std::string_view text, ChamberDesign& design);

// Writes the report to path (UTF-16; the file name on disk is its UTF-8
// form) through ReplaceFile, which says what is kept of a file that was
// there. Returns false when the file cannot be written: a folder that does
// not exist, a read-only file, a new file in a folder the user may not
// write, a path that names a folder, a failed write, sync or close (a full
// disk). An existing writable file is replaced without a question. After
// false, errno holds the cause (EILSEQ for a path that is not valid UTF-16).
bool WriteParameterReport(const ChamberDesign& design, std::u16string_view path);
