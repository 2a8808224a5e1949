// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/csv_reader.h"

#include <cerrno>

namespace {

// Only spaces and tabs count as blanks around a field.
bool IsBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

// Once the input has ended, nothing more is read; a short read ends it, and it is an error only if
// ferror says so, with EIO standing in when errno was left at 0.
bool CsvReader::Refill() {
  if (ended_) return false;
  // fread waits for the whole block or the end, so a pipe gives full blocks.
  errno = 0;
  size_ = std::fread(buffer_, 1, sizeof buffer_, in_);
  position_ = 0;
  if (size_ > 0) return true;
  ended_ = true;
  if (std::ferror(in_)) readError_ = errno != 0 ? errno : EIO;
  return false;
}

int CsvReader::Get() {
  if (position_ == size_ && !Refill()) return -1;
  // The byte goes through unsigned char so that 0xFF reads as 255 and is never mistaken for the
  // end marker -1.
  return static_cast<unsigned char>(buffer_[position_++]);
}

// started_ is set first so this runs once; only the first block is checked for the three-byte
// mark.
void CsvReader::SkipByteOrderMark() {
  started_ = true;
  if (!Refill()) return;
  if (size_ >= 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF') {
    position_ = 3;
    byteOrderMark_ = true;
  }
}

bool CsvReader::Blank() const {
  // Only a record with one unquoted, uncut, empty field is blank; leading blanks are skipped while
  // reading, so "  " counts but a quoted "" does not.
  if (count_ != 1) return false;
  const Field& only = fields_.front();
  return !only.quoted && !only.cut && only.text.empty();
}

CsvReader::Field& CsvReader::StartField(std::size_t maxFields) {
  // Fields past maxFields all share skipped_ and are only counted; fields_ is reused from record
  // to record and only ever grows.
  if (count_ < maxFields) {
    if (fields_.size() <= count_) fields_.emplace_back();
    field_ = &fields_[count_];
    kept_ = count_ + 1;
  } else {
    field_ = &skipped_;
  }
  // The Field object may be left over from an earlier record, so its text and flags are reset.
  field_->text.clear();
  field_->cut = field_->quoted = field_->textAfterQuote = false;
  return *field_;
}

void CsvReader::EndField() {
  Field& field = *field_;
  // Trailing blanks are trimmed only from unquoted, uncut fields, because blanks inside quotes
  // belong to the field.
  if (!field.quoted && !field.cut) {
    while (!field.text.empty() && IsBlank(field.text.back())) field.text.pop_back();
  }
  ++count_;
}

bool CsvReader::Next(std::size_t maxFields) {
  if (!started_) SkipByteOrderMark();
  // At least one field is always kept, so Fields() and Blank's front() always have a field to look
  // at.
  maxFields = std::max<std::size_t>(maxFields, 1);
  enum State {
    kStart,       // before a field's first byte, skipping blanks
    kUnquoted,    // in a field without quotes
    kCarriage,    // after a '\r' outside quotes
    kQuoted,      // inside quotes
    kQuote,       // after a quote inside quotes: the closing one, or the first of ""
    kAfterQuote,  // blanks after the closing quote
  };
  count_ = kept_ = 0;
  unclosed_ = false;
  // A record that spans quoted line breaks reports the line it started on.
  line_ = nextLine_;
  Field* field = &StartField(maxFields);
  const auto append = [&](int c) {
    // Bytes past kFieldKeep are dropped, and the field is marked cut instead.
    if (field->text.size() < kFieldKeep) {
      field->text += static_cast<char>(c);
    } else {
      field->cut = true;
    }
  };
  State state = kStart;
  bool read = false;  // a byte of this record was read
  for (;;) {
    const int c = Get();
    // The end of input with no byte read means no record; otherwise the last record ends without a
    // newline, and it is unclosed if it was still inside quotes.
    if (c < 0) {
      if (!read) return false;
      unclosed_ = state == kQuoted;
      EndField();
      return true;
    }
    read = true;
    // Newlines inside quotes count as well, so later records keep their true line numbers.
    if (c == '\n') ++nextLine_;
    switch (state) {
      case kCarriage:
        // "\r\n" ends the record; a lone '\r' is kept as text, and the byte after it is handled as
        // part of an unquoted field, so "a\rb" reads as one field.
        if (c == '\n') {
          EndField();
          return true;
        }
        // A stray '\r' after a closing quote counts as text after the quote.
        if (field->quoted) field->textAfterQuote = true;
        append('\r');
        state = kUnquoted;
        [[fallthrough]];
      case kStart:
      case kUnquoted:
        if (c == ',') {
          EndField();
          field = &StartField(maxFields);
          state = kStart;
        } else if (c == '\n') {
          EndField();
          return true;
        } else if (c == '\r') {
          state = kCarriage;
        } else if (state == kStart && IsBlank(c)) {
        } else if (state == kStart && c == '"') {
          field->quoted = true;
          state = kQuoted;
        } else {
          append(c);
          state = kUnquoted;
        }
        break;
      case kQuoted:
        if (c == '"') {
          state = kQuote;
        } else {
          append(c);
        }
        break;
      case kQuote:
        // A doubled quote inside quotes gives one '"'; any other byte means the quote was the
        // closing one.
        if (c == '"') {
          append(c);
          state = kQuoted;
          break;
        }
        [[fallthrough]];
      case kAfterQuote:
        if (c == ',') {
          EndField();
          field = &StartField(maxFields);
          state = kStart;
        } else if (c == '\n') {
          EndField();
          return true;
        } else if (c == '\r') {
          state = kCarriage;
        } else if (IsBlank(c)) {
          state = kAfterQuote;
        } else {
          // Text after a closing quote is kept and flagged, so "9"8 gives the text 98 with
          // textAfterQuote set.
          field->textAfterQuote = true;
          append(c);
          state = kUnquoted;
        }
        break;
    }
  }
}
