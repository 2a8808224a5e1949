// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real tubrix-calc program, whose path comes in TUBRIX_CALC, and
// checks what it writes and its exit status.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/compute_chamber.h"
#include "tests/cli/program_run.h"
#include "tests/support/default_report.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsageLine =
    "usage: tubrix-calc [--format report|json|table] [--sheet-thickness MM] [-o FILE]\n"
    "                   [--INPUT NUMBER]...\n"
    "       tubrix-calc --batch [FILE] [--INPUT NUMBER]...\n"
    "       tubrix-calc --svg FILE.svg [--INPUT NUMBER]...\n";

constexpr const char* kCsvHeader =
    "displacement,exhaustDuration,portHeight,portWidth,exhaustInCylinder,power,rpm,"
    "hornCoefficient,bmep,waveSpeed,tunedLength,D0,D1,D2,D3,D4,D5,D6,D7,L01,L12,L23,L34,L45,"
    "L56,L67,TotalLength,LengthWithoutStinger,TunedLengthToBaffleMiddle\n";

// The keys in the order the program writes them, with the design's values.
std::vector<std::pair<std::string, double>> Fields(const ChamberDesign& d) {
  return {{"displacement", d.displacement},
          {"exhaustDuration", d.exhaustDuration},
          {"portHeight", d.portHeight},
          {"portWidth", d.portWidth},
          {"exhaustInCylinder", d.exhaustInCylinder},
          {"power", d.power},
          {"rpm", d.rpm},
          {"hornCoefficient", d.hornCoefficient},
          {"bmep", d.bmep},
          {"waveSpeed", d.waveSpeed},
          {"tunedLength", d.tunedLength},
          {"D0", d.D0},
          {"D1", d.D1},
          {"D2", d.D2},
          {"D3", d.D3},
          {"D4", d.D4},
          {"D5", d.D5},
          {"D6", d.D6},
          {"D7", d.D7},
          {"L01", d.L01},
          {"L12", d.L12},
          {"L23", d.L23},
          {"L34", d.L34},
          {"L45", d.L45},
          {"L56", d.L56},
          {"L67", d.L67},
          {"TotalLength", d.TotalLength()},
          {"LengthWithoutStinger", d.LengthWithoutStinger()},
          {"TunedLengthToBaffleMiddle", d.TunedLengthToBaffleMiddle()}};
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Reads the whole text as a double, or gives a NaN with a payload no
// computation makes, so that a bad text never compares equal.
double ReadBack(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::bit_cast<double>(std::uint64_t{0x7FF0DEADBEEF0000});
  }
  return value;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == text.npos ? text.size() : end + 1;
  }
  return lines;
}

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == line.npos) return fields;
    start = comma + 1;
  }
}

using Result = ProgramResult;

// The program under test is tubrix-calc.
class TubrixCalc : public ProgramTest {
 protected:
  Result Run(std::vector<std::string> args, const std::string& input = "",
             const fs::path& outPath = {}) const {
    return Calc(std::move(args), ProgramIo::Input(input, outPath));
  }
};

// The output row of the default design, read back field by field.
void ExpectDefaultDesignRow(const std::string& line) {
  ChamberDesign expected;
  ComputeChamber(expected);
  const auto fields = Fields(expected);
  const std::vector<std::string> row = SplitCsv(line);
  ASSERT_EQ(row.size(), fields.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(Bits(ReadBack(row[i])), Bits(fields[i].second)) << fields[i].first;
  }
}

TEST_F(TubrixCalc, DefaultDesignPrintsTheKnownReport) {
  const Result r = Run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDefaultReport);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Run({"--format", "report"}).out, kDefaultReport);
}

TEST_F(TubrixCalc, InputsFromTheCommandLineReachTheReport) {
  const Result r = Run({"--exhaust-in-cylinder=100", "--rpm", "9800"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exhaust in cylinder : 100.00\n"), std::string::npos);
  EXPECT_NE(r.out.find("L01 :  -9.47 mm\n"), std::string::npos);
}

// Every key in order, and every number reads back to the computed bits.
TEST_F(TubrixCalc, JsonNumbersReadBackExactly) {
  const Result r = Run({"--format=json"});
  ASSERT_EQ(r.status, 0);
  ChamberDesign expected;
  ComputeChamber(expected);
  const auto fields = Fields(expected);
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_GT(lines.size(), fields.size() + 2);  // the sections follow the figures
  EXPECT_EQ(lines.front(), "{");
  EXPECT_EQ(lines.back(), "}");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string prefix = "  \"" + fields[i].first + "\": ";
    const std::string& line = lines[i + 1];
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    std::string number = line.substr(prefix.size());
    if (number.ends_with(',')) number.pop_back();
    EXPECT_EQ(Bits(ReadBack(number)), Bits(fields[i].second)) << line;
  }
  EXPECT_EQ(lines[14], "  \"D2\": 50.11974367783588,");
  EXPECT_EQ(lines[27], "  \"TotalLength\": 1070.6224843614152,");
}

TEST_F(TubrixCalc, JsonWritesNullForNaN) {
  const Result r = Run({"--format", "json", "--power", "12"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("  \"D1\": 51.46228426187414,\n  \"D2\": null,\n  \"D3\": null,\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  \"D6\": 27.685375365249477,\n"), std::string::npos);
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // first line on standard error
};

// Keeps the case's name, not its bytes, in the test's listing.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class Refused : public TubrixCalc, public testing::WithParamInterface<ErrorCase> {};

TEST_P(Refused, ValidationExitsWithTwo) {
  const Result r = Run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    OutsideTheModel, Refused,
    testing::Values(ErrorCase{"ZeroRpm",
                              {"--rpm", "0"},
                              "tubrix-calc: Engine RPM must be a number greater than 0.\n"},
                    ErrorCase{"NegativeDisplacement",
                              {"--displacement=-1"},
                              "tubrix-calc: Displacement must be a number greater than 0.\n"},
                    ErrorCase{"NaNPortWidth",
                              {"--port-width", "nan"},
                              "tubrix-calc: Exhaust port width must be a number greater than 0.\n"},
                    ErrorCase{"InfiniteHorn",
                              {"--horn-coefficient", "inf"},
                              "tubrix-calc: Horn coefficient must be a finite number.\n"},
                    // Refused before tubrix-draw is looked for.
                    ErrorCase{"SvgOfZeroRpm",
                              {"--svg", "c.svg", "--rpm", "0"},
                              "tubrix-calc: Engine RPM must be a number greater than 0.\n"}),
    [](const auto& test) { return std::string(test.param.name); });

class UsageError : public TubrixCalc, public testing::WithParamInterface<ErrorCase> {};

TEST_P(UsageError, ShowsTheUsageLineAndExitsWithTwo) {
  const Result r = Run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string(GetParam().message) + "\n" + kUsageLine +
                       "Try 'tubrix-calc --help' for more.\n");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageError,
    testing::Values(
        ErrorCase{
            "TrailingLetters", {"--rpm", "12x"}, "tubrix-calc: --rpm: \"12x\" is not a number"},
        ErrorCase{"EmptyValue", {"--power="}, "tubrix-calc: --power: \"\" is not a number"},
        ErrorCase{
            "OutOfRange", {"--rpm", "1e400"}, "tubrix-calc: --rpm: \"1e400\" is out of range"},
        ErrorCase{"TwoSigns", {"--rpm", "+-5"}, "tubrix-calc: --rpm: \"+-5\" is not a number"},
        ErrorCase{"ControlCharactersEscaped",
                  {"--rpm", "\r98\x01"},
                  "tubrix-calc: --rpm: \"\\r98\\x01\" is not a number"},
        ErrorCase{"LongValueCut",
                  {"--rpm", std::string(100, '9') + "x"},
                  "tubrix-calc: --rpm: \"9999999999999999999999999999999999999999\u2026\" is not a "
                  "number"},
        ErrorCase{"ShortFlagWithText", {"-hx"}, "tubrix-calc: unknown option \"-hx\""},
        ErrorCase{"OperandWithoutBatch",
                  {"designs.csv"},
                  "tubrix-calc: unexpected argument \"designs.csv\""},
        ErrorCase{"TwoBatchFiles",
                  {"--batch", "a.csv", "b.csv"},
                  "tubrix-calc: unexpected argument \"b.csv\""},
        ErrorCase{"OptionAfterDoubleDash",
                  {"--", "--rpm=5"},
                  "tubrix-calc: unexpected argument \"--rpm=5\""},
        ErrorCase{"MissingValue", {"--port-height"}, "tubrix-calc: --port-height needs a value"},
        ErrorCase{"UnknownOption", {"--speed=5"}, "tubrix-calc: unknown option \"--speed=5\""},
        ErrorCase{"UnknownFormat",
                  {"--format", "xml"},
                  "tubrix-calc: --format: \"xml\" is not report, json or table"},
        ErrorCase{"Positional", {"report.txt"}, "tubrix-calc: unexpected argument \"report.txt\""},
        ErrorCase{"BatchWithOutput",
                  {"--batch", "-o", "r.txt"},
                  "tubrix-calc: --batch writes to standard output; leave out -o"},
        ErrorCase{"OutputWithJson",
                  {"-o", "r.txt", "--format", "json"},
                  "tubrix-calc: -o writes the parameter report; leave out --format json and table"},
        ErrorCase{"SheetThicknessWithReport",
                  {"--sheet-thickness", "1"},
                  "tubrix-calc: --sheet-thickness shapes the sections of --format json or table"},
        ErrorCase{"NegativeSheetThickness",
                  {"--format=json", "--sheet-thickness=-1"},
                  "tubrix-calc: --sheet-thickness: \"-1\" is not a number of 0 or more (mm)"},
        ErrorCase{"SvgOfAnotherKind",
                  {"--svg", "c.png"},
                  "tubrix-calc: --svg: \"c.png\" does not end in .svg"},
        ErrorCase{"SvgWithBatch",
                  {"--batch", "--svg", "c.svg"},
                  "tubrix-calc: --svg draws one design; leave out --batch, --format, -o and "
                  "--sheet-thickness"},
        ErrorCase{"SvgWithFormat",
                  {"--svg=c.svg", "--format=json"},
                  "tubrix-calc: --svg draws one design; leave out --batch, --format, -o and "
                  "--sheet-thickness"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TubrixCalc, HelpAndVersion) {
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            "tubrix-calc 1.0.0.1\n"
            "Copyright (C) 2009 the Tubrix project\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(Run({"-V"}).out, version.out);
  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(kUsageLine));
  EXPECT_EQ(Run({"-h"}).out, help.out);
  // Every option, the design inputs with their units and defaults, and an
  // example of each way to use the program.
  constexpr const char* kLines[] = {
      "  --displacement NUMBER         Displacement, cm3 (default 124.9)\n",
      "  --power NUMBER                Desired power, horsepower (default 27)\n",
      "                                diffuser's horn law, no unit (default 1.6)\n",
      "  --format report|json|table    report: the 26-line parameter report (default);\n",
      "  --sheet-thickness MM          the sheet's thickness for the sections of json\n"
      "                                and table (default 0):",
      "  -o, --output FILE             write the parameter report to FILE instead of\n"
      "                                standard output (\"-o -\": standard output)\n",
      "  --svg FILE.svg                draw a diagram of the chamber into FILE.svg\n",
      "  --batch [FILE]                read CSV (RFC 4180, as spreadsheets save it)\n",
      "  -h, --help                    show this help and do nothing else\n",
      "  -V, --version                 show the version and do nothing else\n",
      "An argument \"--\"\nends the options:",
      "\nExamples:\n  tubrix-calc --rpm 11500 --power 30\n",
      "  printf 'rpm,power\\n9800,27\\n11500,30\\n' | tubrix-calc --batch >designs.csv\n",
      "  tubrix-calc --rpm 11500 --power 30 --svg chamber.svg\n",
  };
  for (const char* line : kLines) EXPECT_NE(help.out.find(line), std::string::npos) << line;
}

// --help and --version win over every other option and every error on the
// line, wherever they stand; as the value of an option they are that value.
TEST_F(TubrixCalc, HelpAndVersionWinOverEverythingElse) {
  const std::string help = Run({"--help"}).out;
  const std::vector<std::vector<std::string>> lines = {
      {"--rpm=x", "--help"},
      {"-h", "--bogus"},
      {"--svg", "c.png", "-h"},
      {"stray", "--help"},
      {"--batch", "--format=json", "--help"},
      {"--version", "--help"},
  };
  for (const std::vector<std::string>& args : lines) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(r.out, help) << args[0];
    EXPECT_EQ(r.err, "") << args[0];
  }
  const Result version = Run({"--format", "xml", "--rpm", "0", "-V"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, Run({"--version"}).out);
  EXPECT_TRUE(version.out.starts_with("tubrix-calc 1.0.0.1\n")) << version.out;
  // "--help" as the file of -o is a file name.
  EXPECT_EQ(Run({"-o", "--help"}).status, 0);
  EXPECT_EQ(ReadFile(folder_ / "--help"), kDefaultReport);
}

// --svg runs the tubrix-draw beside the program; a copy of tubrix-calc
// alone in a folder says where it looked.
TEST_F(TubrixCalc, SvgWithoutTubrixDrawBesideItNamesThePath) {
  const fs::path alone = folder_ / "bin" / "tubrix-calc";
  fs::create_directory(folder_ / "bin");
  fs::copy_file(ProgramPath("TUBRIX_CALC"), alone);
  const Result r = ProgramTest::Run(alone.string(), {"--svg", (folder_ / "c.svg").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: --svg: cannot run \"" +
                       (folder_ / "bin" / "tubrix-draw").string() +
                       "\": No such file or directory; tubrix-draw draws the diagram and "
                       "belongs in the same folder as tubrix-calc\n");
  EXPECT_FALSE(fs::exists(folder_ / "c.svg"));
}

TEST_F(TubrixCalc, OutputFileHoldsTheReport) {
  const Result r = Run({"-o", (folder_ / "r\xC3\xA9sum\xC3\xA9.txt").string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(folder_ / "r\xC3\xA9sum\xC3\xA9.txt"), kDefaultReport);
}

TEST_F(TubrixCalc, OutputFailureNamesTheFileAndTheReason) {
  const std::string missing = (folder_ / "missing" / "r.txt").string();
  Result r = Run({"--output", missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot write \"" + missing + "\": No such file or directory\n");
  r = Run({"-o", folder_.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot write \"" + folder_.string() + "\": Is a directory\n");
  r = Run({"-o", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot write \"/dev/full\": No space left on device\n");
}

// -o takes its value joined as well ("-oFILE"); "-" is standard output;
// a number may carry a + sign and blanks around it.
TEST_F(TubrixCalc, ConventionalCommandLines) {
  Result r = Run({"-oreport.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(folder_ / "report.txt"), kDefaultReport);
  EXPECT_FALSE(fs::exists(folder_ / "-"));
  r = Run({"-o", "-"});
  EXPECT_EQ(r.out, kDefaultReport);
  EXPECT_FALSE(fs::exists(folder_ / "-"));
  r = Run({"--rpm", " +9800 ", "--power=+27"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kDefaultReport);
}

// Every output of the program on a full disk: a message and status 1,
// never a silent loss.
TEST_F(TubrixCalc, EveryOutputToAFullDeviceFails) {
  const std::vector<std::vector<std::string>> lines = {
      {},          {"--format", "json"}, {"--format", "table"},
      {"-o", "-"}, {"--batch"},          {"--batch", "-"},
      {"--help"},  {"--version"},
  };
  for (const std::vector<std::string>& args : lines) {
    const Result r = Calc(args, ProgramIo::Input("rpm\n9800\n", "/dev/full"));
    EXPECT_EQ(r.status, 1) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "tubrix-calc: cannot write to standard output: No space left on device\n")
        << testing::PrintToString(args);
  }
}

TEST_F(TubrixCalc, FullStandardOutputIsAnError) {
  const Result r = Run({}, "", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot write to standard output: No space left on device\n");
}

// Good rows are computed, bad ones are named by line and left out, missing
// columns take the defaults.
TEST_F(TubrixCalc, BatchReportsBadRowsAndComputesTheRest) {
  const Result r = Run({"--batch"},
                       "exhaustDuration, rpm\r\n"
                       "180.8,9800\r\n"
                       "190,12x\n"
                       "\n"
                       "\"180.8\" , 9800\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: line 3: rpm: \"12x\" is not a number\n");
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0] + "\n", kCsvHeader);
  EXPECT_EQ(lines[1], lines[2]);
  ExpectDefaultDesignRow(lines[1]);
}

struct BatchCase {
  const char* name;
  std::string input;
  int status;
  std::string err;  // all of standard error
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class BatchRows : public TubrixCalc, public testing::WithParamInterface<BatchCase> {};

// One kind of row per case, after a header of two columns: spreadsheets'
// CSV read as they write it, bad rows named and left out.
TEST_P(BatchRows, StatusMessageAndRows) {
  const Result r = Run({"--batch"}, "exhaustDuration,rpm\n" + GetParam().input);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.err, GetParam().err);
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0] + "\n", kCsvHeader);
  // The good cases hold the default design once.
  ASSERT_EQ(lines.size(), GetParam().status == 0 ? 2u : 1u);
  if (GetParam().status == 0) ExpectDefaultDesignRow(lines[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, BatchRows,
    testing::Values(
        BatchCase{"Plain", "180.8,9800\n", 0, ""},
        BatchCase{"WindowsLineEnd", "180.8,9800\r\n", 0, ""},
        BatchCase{"NoLastLineEnd", "180.8,9800", 0, ""},
        BatchCase{"QuotedNumbers", "\"180.8\",\"9800\"\n", 0, ""},
        BatchCase{"SignAndBlanks", " +180.8 ,\t\" 9800 \"\n", 0, ""},
        BatchCase{"BlankLinesSkipped", "\n  \r\n180.8,9800\n\n", 0, ""},
        BatchCase{"NotANumber", "180.8,12x\n", 1,
                  "tubrix-calc: line 2: rpm: \"12x\" is not a number\n"},
        BatchCase{"Empty", ",9800\n", 1,
                  "tubrix-calc: line 2: exhaustDuration: \"\" is not a number\n"},
        BatchCase{"OutOfRange", "1e400,9800\n", 1,
                  "tubrix-calc: line 2: exhaustDuration: \"1e400\" is out of range\n"},
        BatchCase{"OneField", "180.8\n", 1,
                  "tubrix-calc: line 2: 1 field, but the header names 2\n"},
        BatchCase{"ThreeFields", "180.8,9800,1\n", 1,
                  "tubrix-calc: line 2: 3 fields, but the header names 2\n"},
        BatchCase{"CommaInQuotesIsOneField", "180.8,\"9,800\"\n", 1,
                  "tubrix-calc: line 2: rpm: \"9,800\" is not a number\n"},
        BatchCase{"DoubledQuote", "180.8,\"98\"\"00\"\n", 1,
                  "tubrix-calc: line 2: rpm: \"98\"00\" is not a number\n"},
        BatchCase{"TextAfterClosingQuote", "\"180\".8,9800\n", 1,
                  "tubrix-calc: line 2: exhaustDuration: text follows the closing quote\n"},
        BatchCase{"QuotedLineBreakIsOneRecord", "\"180\n.8\",9800\n180.8\n", 1,
                  "tubrix-calc: line 2: exhaustDuration: \"180\\n.8\" is not a number\n"
                  "tubrix-calc: line 4: 1 field, but the header names 2\n"},
        BatchCase{"UnclosedQuote", "180.8,\"9800\n180.8,9800\n", 1,
                  "tubrix-calc: line 2: a quoted field is never closed; it takes in the rest of "
                  "the input\n"},
        BatchCase{"CarriageReturnEscaped", "180.8,98\r00\n", 1,
                  "tubrix-calc: line 2: rpm: \"98\\r00\" is not a number\n"},
        BatchCase{"NulEscaped", std::string("180.8,98\0\n", 10), 1,
                  "tubrix-calc: line 2: rpm: \"98\\x00\" is not a number\n"},
        BatchCase{
            "LongFieldCut", "180.8," + std::string(10'000'000, '7') + "x\n", 1,
            "tubrix-calc: line 2: rpm: \"" + std::string(40, '7') + "\u2026\" is not a number\n"},
        BatchCase{"MillionCommas", "180.8" + std::string(1'000'000, ',') + "\n", 1,
                  "tubrix-calc: line 2: 1000001 fields, but the header names 2\n"},
        BatchCase{"OutsideTheModel", "180.8,0\n", 1,
                  "tubrix-calc: line 2: Engine RPM must be a number greater than 0.\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TubrixCalc, BatchTakesOptionSpellingsAndCommandLineDefaults) {
  const Result r = Run({"--batch", "--power", "12"}, "exhaust-duration\n180.8\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<std::string> row = SplitCsv(lines[1]);
  ASSERT_EQ(row.size(), 29u);
  EXPECT_EQ(row[5], "12");
  EXPECT_EQ(row[12], "51.46228426187414");
  EXPECT_EQ(row[13], "nan");
  EXPECT_EQ(row[14], "nan");
}

// A header in quotes, after a spreadsheet's byte-order mark.
TEST_F(TubrixCalc, BatchReadsAQuotedHeaderAfterAByteOrderMark) {
  const Result r = Run({"--batch"}, "\xEF\xBB\xBF\"exhaustDuration\",\"rpm\"\r\n180.8,9800\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  ExpectDefaultDesignRow(lines[1]);
}

struct HeaderCase {
  const char* name;
  std::string input;
  std::string err;
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class BatchHeader : public TubrixCalc, public testing::WithParamInterface<HeaderCase> {};

TEST_P(BatchHeader, IsRefusedWithTwo) {
  const Result r = Run({"--batch"}, GetParam().input);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Csv, BatchHeader,
    testing::Values(
        HeaderCase{"UnknownColumn", "rmp\n9800\n",
                   "tubrix-calc: line 1: unknown column \"rmp\"; the columns name design inputs, "
                   "such as exhaustDuration\n"},
        HeaderCase{"RepeatedColumn", "rpm,rpm\n1,2\n",
                   "tubrix-calc: line 1: column \"rpm\" repeats \"rpm\"\n"},
        HeaderCase{"RepeatedInAnotherSpelling", "\n\nexhaust-duration,exhaustDuration\n",
                   "tubrix-calc: line 3: column \"exhaustDuration\" repeats "
                   "\"exhaust-duration\"\n"},
        HeaderCase{"ManyColumns", std::string(5'000'000, ',') + "\n",
                   "tubrix-calc: line 1: unknown column \"\"; the columns name design inputs, "
                   "such as exhaustDuration\n"},
        HeaderCase{"ControlCharactersEscaped", "rpm\x1b[2J\n",
                   "tubrix-calc: line 1: unknown column \"rpm\\x1b[2J\"; the columns name design "
                   "inputs, such as exhaustDuration\n"},
        HeaderCase{"Empty", "", "tubrix-calc: --batch: standard input holds no header row\n"},
        HeaderCase{"OnlyBlankLines", "\n \r\n",
                   "tubrix-calc: --batch: standard input holds no header row\n"},
        HeaderCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF",
                   "tubrix-calc: --batch: standard input holds only a byte-order mark, no "
                   "header row\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TubrixCalc, BatchWithOnlyAHeaderWritesTheHeader) {
  const Result r = Run({"--batch"}, "rpm\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kCsvHeader);
}

// The CSV from a file named after --batch, "-" or nothing for standard
// input, "--" before a name that starts with "-".
TEST_F(TubrixCalc, BatchReadsTheNamedFileOrStandardInput) {
  std::ofstream(folder_ / "-designs.csv") << "rpm\n9800\n";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--batch", "--", "-designs.csv"}, {"-", "--batch"}, {"--batch"}}) {
    const Result r = Calc(args, ProgramIo::Input("rpm\n9800\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << args[0];
    ExpectDefaultDesignRow(lines[1]);
  }
}

// Input that cannot be read is said to be so, never taken for an empty one.
TEST_F(TubrixCalc, BatchInputThatCannotBeRead) {
  Result r = Calc({"--batch"}, ProgramIo::Closed());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "tubrix-calc: --batch: standard input is closed; give the CSV there or name its "
            "file\n");
  r = Calc({"--batch"}, ProgramIo::From(folder_));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot read standard input: Is a directory\n");
  r = Calc({"--batch", folder_.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot read \"" + folder_.string() + "\": Is a directory\n");
  r = Calc({"--batch", "missing.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot read \"missing.csv\": No such file or directory\n");
  EXPECT_EQ(r.out, "");
}

struct NonFiniteCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::vector<std::string> shown;  // what the output holds for NaN and infinity
};

void PrintTo(const NonFiniteCase& c, std::ostream* out) { *out << c.name; }

class NonFinite : public TubrixCalc, public testing::WithParamInterface<NonFiniteCase> {};

// The smallest engine speed makes infinite lengths and NaN diameters; each
// output format writes them its own way, JSON as null (valid JSON).
TEST_P(NonFinite, EachFormatWritesThemItsWay) {
  const Result r = Run(GetParam().args, GetParam().input);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& text : GetParam().shown) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text << " in\n" << r.out;
  }
  if (GetParam().name == std::string("Json")) {
    for (const char* bad : {": inf", ": -inf", ": nan", ": -nan"}) {
      EXPECT_EQ(r.out.find(bad), std::string::npos) << bad;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, NonFinite,
    testing::Values(
        NonFiniteCase{"Report",
                      {"--rpm", "5e-324"},
                      "",
                      {"D2 :    nan mm\n", "D4 :    inf mm\n", "L01 :    inf mm\n"}},
        NonFiniteCase{"Json",
                      {"--rpm", "5e-324", "--format", "json"},
                      "",
                      {"  \"tunedLength\": null,\n", "  \"D2\": null,\n", "  \"L01\": null,\n"}},
        NonFiniteCase{"Table",
                      {"--rpm", "5e-324", "--format", "table"},
                      "",
                      {"  D2      nan     L23      inf\n", "  LT      inf     (header start"}},
        NonFiniteCase{"Batch",
                      {"--batch"},
                      "rpm\n5e-324\n",
                      {",5e-324,1.6,inf,inf,inf,0,0,nan,nan,inf,inf,0,0,inf,"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Wide figures keep their columns apart: each column is as wide as its
// widest figure and a blank.
TEST_F(TubrixCalc, TableColumnsStayApartForWideFigures) {
  const Result r = Run({"--format", "table", "--exhaust-duration", "1e5"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {
           "  D2     50.12     L23  91635.70\n",
           "  LT 620867.52     (header start to stinger outlet)\n",
           "  Section          Ends                      Length     Slant         R         r    "
           "Sweep    Angle\n",
           "  Diffuser cone 1  D1  37.41 > D2  50.12  137703.92 137703.92 543022.27 405318.35     "
           "0.02     0.01\n",
       }) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "in\n" << r.out;
  }
}

}  // namespace
