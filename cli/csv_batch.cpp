// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/csv_batch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "calc/compute_chamber.h"
#include "calc/design_findings.h"
#include "calc/design_inputs.h"
#include "calc/tuned_speed.h"
#include "cli/csv_reader.h"
#include "report/design_field.h"
#include "report/echo_text.h"
#include "report/number_reading.h"
#include "report/number_text.h"

namespace {

// Output is gathered in text_ and written once it reaches this size, so memory stays bounded
// however many rows come.
constexpr std::size_t kFlushSize = 1 << 16;

// Names a field count with the right plural, as in "1 field" or "3 fields".
std::string Fields(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " field" : " fields");
}

// The column of the tuned length to find the speed for: no member of the
// design takes it.
const DesignInput kTunedLengthColumn{"tunedLength", "tuned-length", "Tuned length", nullptr,
                                     true};

// The names of the column that asks for the speed of a tuned length.
bool NamesTunedLength(std::string_view name) {
  return name == "tunedLength" || name == "tuned-length" || name == "TunedLengthToBaffleMiddle";
}

// A column that the batch and sweep CSV write beside the inputs: a result
// or a total, or what a row says of its design.
bool NamesResult(std::string_view name) {
  // The loop starts past the entries for the inputs, so only result fields count here and an
  // input's name is never taken for a result.
  if (name == "warnings" || name == "refused") return true;
  for (std::size_t i = kDesignInputs.size(); i < kDesignFields.size(); ++i) {
    if (kDesignFields[i].name == name) return true;
  }
  return false;
}

}  // namespace

CsvBatch::CsvBatch(const ChamberDesign& defaults, std::FILE* out, std::FILE* errors)
    : defaults_(defaults), out_(out), errors_(errors) {
  // The slack above kFlushSize lets the row that crosses the limit be appended, usually without
  // the string growing.
  text_.reserve(kFlushSize + 4096);
}

void CsvBatch::Message(const std::string& message) {
  std::fprintf(errors_, "tubrix-calc: %s\n", message.c_str());
}

void CsvBatch::Error(long line, const std::string& message) {
  Message("line " + std::to_string(line) + ": " + message);
}

BatchStatus CsvBatch::Run(std::FILE* in, std::string_view source) {
  CsvReader reader(in);
  // Every column a header may name, and one more to show a repeat.
  constexpr std::size_t kHeaderFields = kDesignInputs.size() + kDesignFields.size() + 4;
  // Blank lines before the header are skipped; the header alone is read with the wide limit, and
  // later rows keep only as many fields as there are columns.
  bool record = reader.Next(kHeaderFields);
  while (record && reader.Blank()) record = reader.Next(kHeaderFields);
  // A read error and an input that is simply empty are told apart: the first is a bad run, the
  // second an unusable one.
  if (!record) {
    if (reader.ReadError() != 0) {
      Message("cannot read " + std::string(source) + ": " + std::strerror(reader.ReadError()));
      return kBatchBadRows;
    }
    Message("--batch: " + std::string(source) +
            (reader.ByteOrderMark() ? " holds only a byte-order mark, no header row"
                                    : " holds no header row"));
    return kBatchUnusable;
  }
  if (!ReadHeader(reader)) return kBatchUnusable;
  // The output header is written even if no rows follow.
  AppendHeader();
  // Reading stops once a write has failed, since nothing more could reach the output.
  while (!writeFailed_ && reader.Next(columns_.size())) {
    if (!reader.Blank() && !ComputeRow(reader)) badRow_ = true;
    if (text_.size() >= kFlushSize) Flush();
  }
  // A read error met after some rows still marks the run bad, after the rows read so far are
  // written.
  if (!writeFailed_ && reader.ReadError() != 0) {
    Message("cannot read " + std::string(source) + ": " + std::strerror(reader.ReadError()));
    badRow_ = true;
  }
  // The last flush sends what is left; a write failure makes the run bad even when every row was
  // good.
  if (!Flush()) return kBatchBadRows;
  return badRow_ ? kBatchBadRows : kBatchOk;
}

bool CsvBatch::ReadHeader(const CsvReader& reader) {
  // Every field is kept: more names than there are columns cannot all be
  // different, so a problem shows among those kept.
  for (const CsvReader::Field& field : reader.Fields()) {
    // A cut field, or one with text after its quote, is never looked up and so is reported as an
    // unknown column.
    const bool usable = !field.cut && !field.textAfterQuote;
    const DesignInput* input = usable ? FindDesignInput(field.text) : nullptr;
    // The tuned-length spellings map to kTunedLengthColumn, whose member is null; that null is
    // what marks the tuned column from here on.
    if (input == nullptr && usable && NamesTunedLength(field.text)) input = &kTunedLengthColumn;
    const bool result = input == nullptr && usable && NamesResult(field.text);
    if (input == nullptr && !result) {
      Error(reader.Line(), "unknown column " + EchoText(field.text) +
                               "; the columns name design inputs, such as exhaustDuration");
      return false;
    }
    columns_.push_back({field.text, result ? nullptr : input->member, result});
  }
  // A header with results is a batch's or a sweep's output, to be solved
  // again: its tunedLength and TunedLengthToBaffleMiddle are results too.
  const bool output = std::any_of(columns_.begin(), columns_.end(),
                                  [](const Column& column) { return column.ignored; });
  // In an earlier output the tuned-length columns are results too, so every column without a
  // member, tuned ones included, is ignored.
  for (Column& column : columns_) {
    if (output && column.member == nullptr) column.ignored = true;
  }
  // Ignored columns repeat only when spelled alike; others repeat when they set the same member,
  // so "exhaustDuration" beside "exhaust-duration", or two tuned-length columns, are refused.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const bool repeats = columns_[i].ignored ? columns_[j].name == columns_[i].name
                                               : !columns_[j].ignored &&
                                                     columns_[j].member == columns_[i].member;
      if (repeats) {
        Error(reader.Line(), "column " + EchoText(columns_[i].name) + " repeats " +
                                 EchoText(columns_[j].name));
        return false;
      }
    }
  }
  // Finds the first column that is not ignored and sets the given member; has(nullptr) finds the
  // tuned-length column.
  const auto has = [&](double ChamberDesign::*member) {
    for (const Column& column : columns_) {
      if (!column.ignored && column.member == member) return &column;
    }
    return static_cast<const Column*>(nullptr);
  };
  const Column* rpm = has(&ChamberDesign::rpm);
  const Column* tuned = has(nullptr);
  // The tuned length sets the engine speed, so a header with both it and rpm is refused.
  if (rpm != nullptr && tuned != nullptr) {
    Error(reader.Line(), "column " + EchoText(tuned->name) + " finds the engine speed; leave out " +
                             EchoText(rpm->name));
    return false;
  }
  return true;
}

bool CsvBatch::ComputeRow(const CsvReader& reader) {
  if (reader.Unclosed()) {
    Error(reader.Line(), "a quoted field is never closed; it takes in the rest of the input");
    return false;
  }
  // FieldCount counts the fields that were skipped as well as the kept ones, so a row with too
  // many fields is caught even though only columns_.size() of them were kept.
  if (reader.FieldCount() != columns_.size()) {
    Error(reader.Line(), Fields(reader.FieldCount()) + ", but the header names " +
                             std::to_string(columns_.size()));
    return false;
  }
  // Each row starts from the defaults, so an input from one row never carries over into the next.
  ChamberDesign design = defaults_;
  std::optional<double> tunedLength;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const CsvReader::Field& field = reader.Fields()[i];
    // Ignored columns are skipped before any check, so what they hold never matters.
    if (columns_[i].ignored) continue;
    if (field.textAfterQuote) {
      Error(reader.Line(), columns_[i].name + ": text follows the closing quote");
      return false;
    }
    // A field too long to keep whole is no number a person means.
    const NumberReading number = field.cut ? NumberReading{} : ReadNumber(field.text);
    if (number.status != NumberReading::kNumber) {
      Error(reader.Line(), NumberProblem(columns_[i].name, field.text, number.status));
      return false;
    }
    if (columns_[i].member == nullptr) {
      tunedLength = number.value;
    } else {
      design.*columns_[i].member = number.value;
    }
  }
  // The speed is solved only once every input of the row is set, because the solution depends on
  // them.
  if (tunedLength) {
    const TunedSpeed solved = SolveTunedSpeed(design, *tunedLength);
    if (!solved.rpm) {
      Error(reader.Line(), solved.refusal);
      return false;
    }
    design.rpm = *solved.rpm;
  }
  // Validation runs after the solved speed is in place, so that speed is checked like any given
  // one.
  if (const std::optional<std::string> refused = ValidateDesignInputs(design)) {
    Error(reader.Line(), *refused);
    return false;
  }
  ComputeChamber(design);
  const std::vector<DesignFinding> findings = FindDesignProblems(design);
  for (const DesignFinding& finding : findings) {
    // Each finding goes to the error stream with the row's line; the row is still written, with
    // the ids in its last column.
    Message("warning: line " + std::to_string(reader.Line()) + ": " + finding.text);
  }
  AppendRow(design, findings);
  return true;
}

void CsvBatch::AppendHeader() {
  // Every field name is followed by a comma, and "warnings" closes the row, matching the order
  // AppendRow writes.
  for (const DesignField& field : kDesignFields) {
    text_ += field.name;
    text_ += ',';
  }
  text_ += "warnings\n";
}

void CsvBatch::AppendRow(const ChamberDesign& design,
                         const std::vector<DesignFinding>& findings) {
  for (const DesignField& field : kDesignFields) {
    AppendNumberText(text_, field.Value(design));
    text_ += ',';
  }
  text_ += FindingIds(findings);  // letters, digits, '-' and ';': never quoted
  text_ += '\n';
}

// After one failure, later calls return false without writing, so the error is reported once; the
// buffer is cleared either way.
bool CsvBatch::Flush() {
  if (writeFailed_) return false;
  const bool written =
      std::fwrite(text_.data(), 1, text_.size(), out_) == text_.size() && std::fflush(out_) == 0;
  text_.clear();
  if (!written) {
    Message(std::string("cannot write to standard output: ") + std::strerror(errno));
    writeFailed_ = true;
  }
  return written;
}
