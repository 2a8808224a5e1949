// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real tubrix-calc program, whose path comes in TUBRIX_CALC, and
// checks what it writes and its exit status.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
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
    "                   [--seam-allowance MM] [--max-sweep DEG] [--units mm|in]\n"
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
        ErrorCase{"NegativeSeamAllowance",
                  {"--format=table", "--seam-allowance", "-2"},
                  "tubrix-calc: --seam-allowance: \"-2\" is not a number of 0 or more (mm)"},
        ErrorCase{"InfiniteSeamAllowance",
                  {"--format=table", "--seam-allowance=inf"},
                  "tubrix-calc: --seam-allowance: \"inf\" is not a number of 0 or more (mm)"},
        ErrorCase{"ZeroMaxSweep",
                  {"--format=json", "--max-sweep", "0"},
                  "tubrix-calc: --max-sweep: \"0\" is not a number from 1 to 360 (degrees)"},
        ErrorCase{"MaxSweepOverAFullTurn",
                  {"--format=json", "--max-sweep", "360.5"},
                  "tubrix-calc: --max-sweep: \"360.5\" is not a number from 1 to 360 (degrees)"},
        ErrorCase{"NaNMaxSweep",
                  {"--format=json", "--max-sweep", "nan"},
                  "tubrix-calc: --max-sweep: \"nan\" is not a number from 1 to 360 (degrees)"},
        ErrorCase{"UnknownUnits",
                  {"--format=json", "--units", "cm"},
                  "tubrix-calc: --units: \"cm\" is not mm or in"},
        ErrorCase{"SeamAllowanceOutOfRange",
                  {"--format=table", "--seam-allowance", "1e400"},
                  "tubrix-calc: --seam-allowance: \"1e400\" is out of range"},
        ErrorCase{"MaxSweepOutOfRange",
                  {"--format=table", "--max-sweep= -1e-400"},
                  "tubrix-calc: --max-sweep: \" -1e-400\" is out of range"},
        ErrorCase{"SeamAllowanceWithAComma",
                  {"--format=table", "--seam-allowance", "6,5"},
                  "tubrix-calc: --seam-allowance: \"6,5\" is not a number of 0 or more (mm)"},
        ErrorCase{"UnitsEchoedSafely",
                  {"--format=json", "--units", "in\r\x1b[2J"},
                  "tubrix-calc: --units: \"in\\r\\x1b[2J\" is not mm or in"},
        ErrorCase{"UnitsWithReport",
                  {"--units", "in"},
                  "tubrix-calc: --seam-allowance, --max-sweep and --units shape the pieces of "
                  "--format json or table"},
        ErrorCase{"SeamAllowanceWithSvg",
                  {"--svg", "c.svg", "--seam-allowance", "5"},
                  "tubrix-calc: --svg draws one design; leave out --seam-allowance, --max-sweep "
                  "and --units"},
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
      "  --seam-allowance MM           a strip this wide along one straight edge of\n",
      "  --max-sweep DEG               the most a cone piece may sweep, 1 to 360\n",
      "  --units mm|in                 the unit of every length json and table\n",
      "  tubrix-calc --format table --power 60 --seam-allowance 6 --units in\n",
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
// widest figure and a blank. The cones of so long a chamber are nearly
// parallel and rolled as pipes, so it is the lengths that widen.
TEST_F(TubrixCalc, TableColumnsStayApartForWideFigures) {
  const Result r = Run({"--format", "table", "--exhaust-duration", "1e5"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {
           "  D2     50.12     L23  91635.70\n",
           "  LT 620867.52     (header start to stinger outlet)\n",
           "  Section          Ends                      Length    Slant        R        r    "
           "Sweep    Angle\n",
           "  Diffuser cone 1  D1  37.41 > D2  50.12  137703.92   rectangle 137.49 x 137703.92   "
           "straightened, see the note\n",
       }) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "in\n" << r.out;
  }
  const Result inches = Run({"--format", "table", "--exhaust-duration", "1e5", "--units", "in"});
  ASSERT_EQ(inches.status, 0) << inches.err;
  for (const char* line : {
           "  D2     1.973     L23 3607.705\n",
           "  LT 24443.603     (header start to stinger outlet)\n",
       }) {
    EXPECT_NE(inches.out.find(line), std::string::npos) << line << "in\n" << inches.out;
  }
}

}  // namespace

// The pieces of --power 60, read through a JSON parser: the cones over 180
// degrees come in the fewest equal pieces, which together sweep the whole
// cone and cover the frustum's surface, each with its seam allowance.
TEST_F(TubrixCalc, JsonPiecesOfASplitDesign) {
  const Result r = Run({"--format=json", "--power", "60", "--seam-allowance", "6",
                        "--sheet-thickness", "0.8"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["units"], "mm");
  EXPECT_EQ(doc["seamAllowance"], 6.0);
  EXPECT_EQ(doc["maxSweep"], 180.0);
  const auto& sections = doc["sections"];
  const auto& pieces = doc["pieces"];
  ASSERT_EQ(pieces.size(), 10u);
  std::vector<double> sweeps(sections.size()), areas(sections.size());
  double total = 0.0, withAllowances = 0.0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& piece = pieces[i];
    EXPECT_EQ(piece["number"], i + 1);
    const auto& section = sections[piece["section"].get<std::size_t>()];
    areas[piece["section"]] += piece["area"].get<double>();
    total += piece["area"].get<double>();
    withAllowances += piece["area"].get<double>() + piece["allowanceArea"].get<double>();
    if (piece["shape"] == "rectangle") {
      EXPECT_DOUBLE_EQ(piece["allowanceArea"].get<double>(), 6.0 * section["length"].get<double>());
      continue;
    }
    EXPECT_LE(piece["sweepDegrees"].get<double>(), 180.0);
    sweeps[piece["section"]] += piece["sweepDegrees"].get<double>();
    EXPECT_DOUBLE_EQ(piece["allowanceArea"].get<double>(),
                     6.0 * section["slantLength"].get<double>());
  }
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const auto& section = sections[s];
    if (section["kind"] == "pipe") continue;
    EXPECT_NEAR(sweeps[s], section["sweepDegrees"].get<double>(), 1e-9) << s;
    // The mid-surface frustum: pi (D + d + 2 t) / 2 times the slant.
    const double surface =
        std::numbers::pi *
        (section["startDiameter"].get<double>() + section["endDiameter"].get<double>() + 1.6) /
        2.0 * section["slantLength"].get<double>();
    EXPECT_NEAR(areas[s], surface, surface * 1e-12) << s;
  }
  EXPECT_EQ(pieces[2]["name"], "Diffuser cone 2, piece 1 of 2");
  EXPECT_EQ(pieces[8]["name"], "Baffle cone, piece 2 of 2");
  EXPECT_EQ(pieces[8]["start"]["neighbour"], "belly");
  EXPECT_EQ(pieces[8]["end"]["neighbour"], "stinger");
  EXPECT_EQ(doc["material"]["pieces"], 10);
  EXPECT_NEAR(doc["material"]["area"].get<double>(), total, total * 1e-12);
  EXPECT_NEAR(doc["material"]["areaWithAllowances"].get<double>(), withAllowances,
              withAllowances * 1e-12);
}

// Every length of the results is the same in inches, every area in square
// inches; inputs and angles keep theirs.
TEST_F(TubrixCalc, JsonInInches) {
  const std::vector<std::string> design{"--format=json", "--seam-allowance=6",
                                        "--horn-coefficient", "20"};
  std::vector<std::string> inches = design;
  inches.push_back("--units=in");
  const nlohmann::json mm = nlohmann::json::parse(Run(design).out);
  const nlohmann::json in = nlohmann::json::parse(Run(inches).out);
  EXPECT_EQ(in["units"], "in");
  constexpr double kInch = 25.4;
  for (const char* key : {"portWidth", "exhaustInCylinder", "rpm", "bmep", "waveSpeed"}) {
    EXPECT_EQ(in[key], mm[key]) << key;
  }
  for (const char* key : {"tunedLength", "D0", "D4", "L67", "TotalLength", "seamAllowance"}) {
    EXPECT_DOUBLE_EQ(in[key].get<double>(), mm[key].get<double>() / kInch) << key;
  }
  for (std::size_t i = 0; i < mm["pieces"].size(); ++i) {
    const auto& a = mm["pieces"][i];
    const auto& b = in["pieces"][i];
    EXPECT_DOUBLE_EQ(b["area"].get<double>(), a["area"].get<double>() / (kInch * kInch));
    EXPECT_DOUBLE_EQ(b["box"]["width"].get<double>(), a["box"]["width"].get<double>() / kInch);
    EXPECT_DOUBLE_EQ(b["start"]["diameter"].get<double>(),
                     a["start"]["diameter"].get<double>() / kInch);
    if (a["shape"] == "sector") {
      EXPECT_EQ(b["sweepDegrees"], a["sweepDegrees"]);
      EXPECT_DOUBLE_EQ(b["outerRise"].get<double>(), a["outerRise"].get<double>() / kInch);
    }
  }
  EXPECT_EQ(mm["sections"][1]["kind"], "pipe");
  EXPECT_EQ(mm["sections"][1]["straightened"], true);
  EXPECT_EQ(mm["pieces"][2]["longArcs"], true);
}

// What a builder reads: the nearly parallel cone as a pipe with its note,
// the 29 m cone by chord and rise, the pieces and the sheet they take.
TEST_F(TubrixCalc, TableOfPiecesAndMaterial) {
  const Result r = Run({"--format=table", "--horn-coefficient", "20", "--seam-allowance", "6"});
  ASSERT_EQ(r.status, 0) << r.err;
  constexpr const char* kLines[] = {
      "  Diffuser cone 1  D1  37.41 > D2  37.41    248.97   rectangle 117.53 x 248.97   "
      "straightened, see the note\n",
      "  Note: Diffuser cone 1 is nearly parallel (D1 37.41 mm to D2 37.41 mm): developed as a "
      "straight pipe of the mean diameter 37.41 mm.\n",
      "Pieces (mm, mm2, degrees): at most 180.00 degrees a piece; seam allowance 6.00 mm along "
      "one straight edge, outside the pattern's figures\n",
      "   No.  Piece                           Pattern                                     Area"
      "                     Box          With allowance\n",
      "     3  Diffuser cone 2                 R 29087.54  r 28921.86  sweep 0.23      19527.33"
      "         118.20 x 165.74         124.20 x 165.75\n",
      "        chord / rise of the arcs (radius over 1 m): outer 118.20 / 0.06, inner 117.53 / "
      "0.06\n",
      "\nMaterial: 7 pieces, 155599.45 mm2 (0.16 m2) of sheet; 162070.12 mm2 (0.16 m2) with "
      "seam allowances\n",
  };
  for (const char* line : kLines) EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

TEST_F(TubrixCalc, TableInInches) {
  const Result r = Run({"--format=table", "--units", "in", "--max-sweep", "30"});
  ASSERT_EQ(r.status, 0) << r.err;
  constexpr const char* kLines[] = {
      "Dimensions (in)\n  D0    1.473     L01    1.517\n",
      "Pieces (in, in2, degrees): at most 30.00 degrees a piece; no seam allowance\n",
      "     4  Diffuser cone 3, piece 1 of 2   R 14.162  r 10.854  sweep 23.67            17.09"
      "           5.808 x 3.539\n",
      "\nMaterial: 10 pieces, 274.05 in2 (1.90 ft2) of sheet\n",
  };
  for (const char* line : kLines) EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

// The piece options read numbers as the design inputs do: a + sign and
// blanks around the figure change nothing.
TEST_F(TubrixCalc, PieceOptionsReadNumbersAsInputsDo) {
  const Result plain = Run({"--format=table", "--seam-allowance", "6", "--max-sweep", "30"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Result signed_ =
      Run({"--format=table", "--seam-allowance", " +6 ", "--max-sweep=\t+30"});
  ASSERT_EQ(signed_.status, 0) << signed_.err;
  EXPECT_EQ(signed_.out, plain.out);
}

// Wide figures keep the piece table's columns apart too: each column is as
// wide as its widest entry and a blank.
TEST_F(TubrixCalc, PieceColumnsStayApartForWideFigures) {
  const Result r = Run({"--format", "table", "--exhaust-duration", "1e8", "--seam-allowance",
                        "1e9"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t pieces = r.out.find("\nPieces");
  ASSERT_NE(pieces, std::string::npos) << r.out;
  const std::vector<std::string> lines =
      SplitLines(r.out.substr(pieces + 1, r.out.find("\nMaterial") - pieces - 1));
  ASSERT_GE(lines.size(), 3u);
  // The header's column titles end where the figures beneath them end.
  const std::string& header = lines[1];
  for (const char* title : {"Area", "Box", "With allowance"}) {
    const std::size_t end = header.find(title) + std::string(title).size();
    for (std::size_t i = 2; i < lines.size(); ++i) {
      if (lines[i].starts_with("        chord")) continue;
      ASSERT_GT(lines[i].size(), end - 1) << lines[i];
      EXPECT_NE(lines[i][end - 1], ' ') << title << " in\n" << lines[i];
      if (std::string(title) != "With allowance") {
        EXPECT_EQ(lines[i][end], ' ') << title << " in\n" << lines[i];
      }
    }
  }
}
