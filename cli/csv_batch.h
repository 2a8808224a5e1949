// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_findings.h"

class CsvReader;

// Exit statuses of a batch run.
enum BatchStatus { kBatchOk = 0, kBatchBadRows = 1, kBatchUnusable = 2 };

// Computes one design per record of a CSV stream (RFC 4180, as CsvReader
// reads it).
//
// The input: a header row naming some of the eight inputs (by field name,
// "exhaustDuration", or by option spelling, "exhaust-duration"), then one
// design per row; inputs without a column take their value from defaults.
// Numbers are read as ReadNumber reads them; blank lines are skipped.
//
// The output: a header row and, per good row, every input, result and total
// (the columns of kDesignFields) in the shortest text that reads back to the
// same double, NaN as "nan" and infinities as "inf" and "-inf", and a last
// column "warnings": the ids of the design's findings outside the model's
// range joined by ';' (empty when none), each finding also on the error
// stream as a warning naming the line.
//
// A "tunedLength" column (also "tuned-length" or, as the output names it,
// "TunedLengthToBaffleMiddle") takes the place of "rpm": each row's engine
// speed is the one SolveTunedSpeed finds for that length, and a row for which
// it finds none is refused with its message.
//
// The columns that the output has beside the inputs (bmep, waveSpeed,
// tunedLength, D0..D7, L01..L67, TotalLength, LengthWithoutStinger,
// TunedLengthToBaffleMiddle) and those a sweep or a later version adds
// ("refused", "warnings") are results: a header that names any of them is
// an earlier output, whose results are ignored and computed afresh, its
// tuned lengths included, so that the output read back gives the same bytes.
//
// A row that does not parse or whose inputs ValidateDesignInputs refuses is
// left out of the output, and a message naming its line and field goes to
// the error stream; the following rows are still computed. Streams: memory
// follows the header's width, not the number of rows or a row's length.
class CsvBatch {
 public:
  CsvBatch(const ChamberDesign& defaults, std::FILE* out, std::FILE* errors);

  // Reads in; source names it in messages ("standard input", or a file's
  // name in quotes). Returns kBatchOk; kBatchBadRows when a row was bad or
  // the input could not be read or the output written; kBatchUnusable when
  // the header is missing or names an unknown or repeated column.
  BatchStatus Run(std::FILE* in, std::string_view source = "standard input");

 private:
  struct Column {
    std::string name;  // as the header spells it
    double ChamberDesign::*member;  // null for the tuned length
    bool ignored;  // a result of an earlier run, computed afresh
  };

  bool ReadHeader(const CsvReader& reader);
  bool ComputeRow(const CsvReader& reader);  // false for a bad row
  void AppendHeader();
  void AppendRow(const ChamberDesign& design, const std::vector<DesignFinding>& findings);
  bool Flush();
  void Error(long line, const std::string& message);
  void Message(const std::string& message);

  const ChamberDesign defaults_;
  std::FILE* out_;
  std::FILE* errors_;
  std::vector<Column> columns_;
  std::string text_;
  bool badRow_ = false;
  bool writeFailed_ = false;
};
