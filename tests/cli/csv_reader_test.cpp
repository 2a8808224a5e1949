// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Every record of input, each as "LINE:[field|field]" with marks: q a
// quoted field, ! text after its closing quote, ~ a field cut short,
// "+N" N fields counted beyond those kept, U an unclosed quote, B blank.
std::string Records(const std::string& input, std::size_t maxFields = 8) {
  std::string copy = input + '\0';  // fmemopen wants a buffer even for ""
  std::FILE* in = fmemopen(copy.data(), input.size(), "r");
  if (in == nullptr) return "no stream";
  CsvReader reader(in);
  std::string out;
  while (reader.Next(maxFields)) {
    out += std::to_string(reader.Line()) + ":[";
    for (const CsvReader::Field& field : reader.Fields()) {
      if (&field != reader.Fields().data()) out += '|';
      out += field.text;
      if (field.quoted) out += 'q';
      if (field.textAfterQuote) out += '!';
      if (field.cut) out += '~';
    }
    out += ']';
    if (reader.FieldCount() > reader.Fields().size()) {
      out.append("+").append(std::to_string(reader.FieldCount() - reader.Fields().size()));
    }
    if (reader.Unclosed()) out += 'U';
    if (reader.Blank()) out += 'B';
    out += ' ';
  }
  if (reader.ByteOrderMark()) out += "BOM";
  std::fclose(in);
  return out;
}

struct ReaderCase {
  const char* name;
  std::string input;
  std::string records;
  std::size_t maxFields = 8;
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class CsvRecords : public testing::TestWithParam<ReaderCase> {};

TEST_P(CsvRecords, AreReadAsRfc4180Says) {
  EXPECT_EQ(Records(GetParam().input, GetParam().maxFields), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CsvRecords,
    testing::Values(
        ReaderCase{"Empty", "", ""}, ReaderCase{"Plain", "a,b\n1,2\n", "1:[a|b] 2:[1|2] "},
        ReaderCase{"NoLastLineEnd", "a,b\n1,2", "1:[a|b] 2:[1|2] "},
        ReaderCase{"WindowsLineEnds", "a,b\r\n1,2\r\n", "1:[a|b] 2:[1|2] "},
        ReaderCase{"CarriageReturnAtTheEnd", "a\r", "1:[a] "},
        ReaderCase{"CarriageReturnInsideAField", "a\rb,c\r,d\n", "1:[a\rb|c\r|d] "},
        ReaderCase{"EmptyFields", ",,\n", "1:[||] "},
        ReaderCase{"BlankLines", "\n \t\r\n\"\"\n", "1:[]B 2:[]B 3:[q] "},
        ReaderCase{"BlanksAroundFieldsGo", " a ,\tb\t\n", "1:[a|b] "},
        ReaderCase{"BlanksInQuotesStay", " \" a \" ,b\n", "1:[ a q|b] "},
        ReaderCase{"CommaInQuotes", "\"9,800\",27\n", "1:[9,800q|27] "},
        ReaderCase{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", "1:[say \"hi\"q|\"q] "},
        ReaderCase{"LineBreakInQuotes", "\"a\r\nb\",c\nd\n", "1:[a\r\nbq|c] 3:[d] "},
        ReaderCase{"QuoteInsideAnUnquotedField", "9\"8,1\n", "1:[9\"8|1] "},
        ReaderCase{"TextAfterClosingQuote", "\"9\"8,1\n\"a\" b\n", "1:[98q!|1] 2:[abq!] "},
        ReaderCase{"UnclosedQuote", "a,\"b\nc,d\n", "1:[a|b\nc,d\nq]U "},
        ReaderCase{"ByteOrderMark",
                   "\xEF\xBB\xBF"
                   "a\n",
                   "1:[a] BOM"},
        ReaderCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", "BOM"},
        ReaderCase{"ByteOrderMarkOnlyAtTheStart",
                   "a\n\xEF\xBB\xBF"
                   "b\n",
                   "1:[a] 2:[\xEF\xBB\xBF"
                   "b] "},
        ReaderCase{"FieldsBeyondTheKeptAreCounted", "1,2,3,\"4,5\",6\n7\n", "1:[1|2]+3 2:[7] ", 2},
        ReaderCase{"LongFieldCut", std::string(5000, 'x') + ",y\n",
                   "1:[" + std::string(CsvReader::kFieldKeep, 'x') + "~|y] "}),
    [](const auto& test) { return std::string(test.param.name); });

// The stream is read in blocks of 64 KiB: a line end, a doubled quote and
// a quote's end that straddle two blocks are read as in one.
TEST(CsvReader, RecordsAcrossBlocks) {
  const std::size_t block = 1 << 16;
  const std::string filler(block - 1, ' ');
  EXPECT_EQ(Records(filler + "\r\na\n"), "1:[]B 2:[a] ");
  std::string quoted = "\"";
  quoted.append(block - 2, 'x').append("\"\"y\"\n");
  std::string kept = "1:[";
  kept.append(CsvReader::kFieldKeep, 'x').append("q~] ");
  EXPECT_EQ(Records(quoted), kept);
  EXPECT_EQ(Records(std::string(block - 1, ',') + "\"a\"\n", 1), "1:[]+65535 ");
}

// A failed read ends the records and says why.
TEST(CsvReader, ReadErrorIsKept) {
  std::FILE* in = std::fopen("/", "r");
  ASSERT_NE(in, nullptr);
  CsvReader reader(in);
  EXPECT_FALSE(reader.Next(8));
  EXPECT_EQ(reader.ReadError(), EISDIR);
  std::fclose(in);
}

}  // namespace
