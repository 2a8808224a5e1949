// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// Reads CSV as RFC 4180 and spreadsheets write it, one record at a time:
// fields separated by commas, records by "\n" or "\r\n"; a field in double
// quotes may hold commas, line breaks and doubled quotes ("" for one "). A
// UTF-8 byte-order mark at the start is skipped. Blanks (spaces, tabs)
// around a field are not part of it; inside quotes they are.
//
// Memory follows the fields a caller keeps, not the input: the stream is
// read a block at a time, a record keeps only its first maxFields fields
// (the rest are counted and skipped), and a field keeps only its first
// kFieldKeep bytes. A line of a hundred million commas costs no more than a
// short one.
class CsvReader {
 public:
  static constexpr std::size_t kFieldKeep = 1024;

  struct Field {
    std::string text;             // at most kFieldKeep bytes of it
    bool cut = false;             // longer than kFieldKeep: text holds its start
    bool quoted = false;          // written in double quotes
    bool textAfterQuote = false;  // more text followed its closing quote, as in "9"8
  };

  explicit CsvReader(std::FILE* in) : in_(in) {}

  // Reads the next record, keeping its first maxFields fields (at least
  // one). Returns false at the end of the input or on a read error.
  bool Next(std::size_t maxFields);

  // The kept fields of the record.
  std::span<const Field> Fields() const { return {fields_.data(), kept_}; }
  // The record's fields, kept or not.
  std::size_t FieldCount() const { return count_; }
  // The line the record starts on, the first being 1.
  long Line() const { return line_; }
  // An empty line, or one of blanks only.
  bool Blank() const;
  // The input ended inside a quoted field, which took in the rest of it.
  bool Unclosed() const { return unclosed_; }
  // The input started with a byte-order mark.
  bool ByteOrderMark() const { return byteOrderMark_; }
  // The errno of a failed read, or 0.
  int ReadError() const { return readError_; }

 private:
  int Get();  // the next byte, or -1 at the end or on a read error
  bool Refill();
  void SkipByteOrderMark();
  Field& StartField(std::size_t maxFields);
  void EndField();

  std::FILE* in_;
  char buffer_[1 << 16];
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool started_ = false;
  bool ended_ = false;
  bool byteOrderMark_ = false;
  int readError_ = 0;
  long nextLine_ = 1;

  std::vector<Field> fields_;
  Field skipped_;  // the field being read beyond maxFields
  Field* field_ = nullptr;
  std::size_t kept_ = 0;
  std::size_t count_ = 0;
  long line_ = 0;
  bool unclosed_ = false;
};
