// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real tubrix-calc program, whose path comes in TUBRIX_CALC, and
// checks what it writes and its exit status.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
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
    "                   [--seam-allowance MM | --weld-gap MM] [--max-sweep DEG]\n"
    "                   [--units mm|in] [--bend SECTION=ANGLE/SEGMENTS[@ROLL]]...\n"
    "                   [--seam-at WHERE] [--stock WxH]... [--kerf MM]\n"
    "                   [--density G/CM3] [--nest-...] [--INPUT NUMBER]...\n"
    "       tubrix-calc --batch [FILE] [--INPUT NUMBER]...\n"
    "       tubrix-calc --svg FILE.svg [--INPUT NUMBER]...\n"
    "       tubrix-calc --sweep INPUT=FROM:TO:STEP [--format table|json|csv]\n"
    "                   [--INPUT NUMBER]...\n"
    "       tubrix-calc --tuned-length MM [--format report|json|table|csv]\n"
    "                   [-o FILE] [--INPUT NUMBER]...\n"
    "       tubrix-calc --simulate | --simulate-sweep rpm=FROM:TO:STEP\n"
    "                   [--sim NAME=VALUE]... [--format table|json|csv]\n"
    "                   [--INPUT NUMBER]...\n"
    "       tubrix-calc --simulate-case FILE.json [--format table|json|csv]\n";

constexpr const char* kCsvHeader =
    "displacement,exhaustDuration,portHeight,portWidth,exhaustInCylinder,power,rpm,"
    "hornCoefficient,bmep,waveSpeed,tunedLength,D0,D1,D2,D3,D4,D5,D6,D7,L01,L12,L23,L34,L45,"
    "L56,L67,TotalLength,LengthWithoutStinger,TunedLengthToBaffleMiddle,warnings\n";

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
  ASSERT_EQ(row.size(), fields.size() + 1);
  EXPECT_EQ(row.back(), "") << "the default design has no warnings";
  for (std::size_t i = 0; i < fields.size(); ++i) {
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
                  "tubrix-calc: --format: \"xml\" is not report, json, table or csv"},
        ErrorCase{"Positional", {"report.txt"}, "tubrix-calc: unexpected argument \"report.txt\""},
        ErrorCase{"BatchWithOutput",
                  {"--batch", "-o", "r.txt"},
                  "tubrix-calc: --batch writes to standard output; leave out -o"},
        ErrorCase{"OutputWithJson",
                  {"-o", "r.txt", "--format", "json"},
                  "tubrix-calc: -o writes the parameter report; leave out --format json, table and csv"},
        ErrorCase{"SheetThicknessWithReport",
                  {"--sheet-thickness", "1"},
                  "tubrix-calc: --sheet-thickness shapes the sections of --format json or table"},
        ErrorCase{"NegativeSheetThickness",
                  {"--format=json", "--sheet-thickness=-1"},
                  "tubrix-calc: --sheet-thickness: \"-1\" is not a number from 0 to 10 (mm)"},
        ErrorCase{"NegativeSeamAllowance",
                  {"--format=table", "--seam-allowance", "-2"},
                  "tubrix-calc: --seam-allowance: \"-2\" is not a number from 0 to 50 (mm)"},
        ErrorCase{"InfiniteSeamAllowance",
                  {"--format=table", "--seam-allowance=inf"},
                  "tubrix-calc: --seam-allowance: \"inf\" is not a number from 0 to 50 (mm)"},
        // A sheet of 1e308 mm once gave infinite patterns and status 0.
        ErrorCase{"HugeSheetThickness",
                  {"--format=json", "--sheet-thickness=1e308"},
                  "tubrix-calc: --sheet-thickness: \"1e308\" is not a number from 0 to 10 (mm)"},
        ErrorCase{"WideSeamAllowance",
                  {"--format=table", "--seam-allowance", "50.5"},
                  "tubrix-calc: --seam-allowance: \"50.5\" is not a number from 0 to 50 (mm)"},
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
                  "tubrix-calc: --seam-allowance: \"6,5\" is not a number from 0 to 50 (mm)"},
        ErrorCase{"UnitsEchoedSafely",
                  {"--format=json", "--units", "in\r\x1b[2J"},
                  "tubrix-calc: --units: \"in\\r\\x1b[2J\" is not mm or in"},
        ErrorCase{"UnitsWithReport",
                  {"--units", "in"},
                  "tubrix-calc: --seam-allowance, --weld-gap, --max-sweep and --units shape the "
                  "pieces of --format json or table"},
        ErrorCase{"NegativeWeldGap",
                  {"--format=json", "--weld-gap", "-0.5"},
                  "tubrix-calc: --weld-gap: \"-0.5\" is not a number from 0 to 10 (mm)"},
        ErrorCase{"SeamAllowanceWithSvg",
                  {"--svg", "c.svg", "--seam-allowance", "5"},
                  "tubrix-calc: --svg draws one design; leave out --seam-allowance, --weld-gap, "
                  "--max-sweep and --units"},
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

// A program may be started without even its own name; it reads no argument
// past the end then.
TEST_F(TubrixCalc, StartedWithoutArgumentsActsAsWithoutOptions) {
  EXPECT_EQ(StatusWithoutArguments(ProgramPath("TUBRIX_CALC")), 0);
}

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
      "  --format report|json|table|csv\n"
      "                                report: the 26-line parameter report (default);\n",
      "  --sheet-thickness MM          the sheet's thickness for the sections of json\n"
      "                                and table, 0 to 10 (default 0):",
      "  -o, --output FILE             write the parameter report to FILE instead of\n"
      "                                standard output (\"-o -\": standard output)\n",
      "  --svg FILE.svg                draw a diagram of the chamber into FILE.svg\n",
      "  --seam-allowance MM           a strip this wide, 0 to 50, along one straight\n",
      "  --max-sweep DEG               the most a cone piece may sweep, 1 to 360\n",
      "  --units mm|in                 the unit of every length json and table\n",
      "  --bend SECTION=ANGLE/SEGMENTS[@ROLL]\n",
      "  --seam-at inside|outside|top|bottom\n",
      "  --stock WIDTHxHEIGHT          nest every piece by its outline on stock sheets\n",
      "  --kerf MM                     the cutter's kerf, 0 to 50 (default 2): nested\n",
      "  --density G/CM3               the sheet's density, above 0 and at most 25\n",
      "  --nest-turns N                turn nested pieces in steps of 360/N degrees,\n",
      "  --nest-mirror                 let the nest turn pieces over as well\n",
      "  --nest-seconds S              the nest's search, 0 to 3600 (default 2): a\n",
      "  tubrix-calc --format table --bend diffuser-cone-1=90/4 --bend stinger=30/2@90\n",
      "  tubrix-calc --format table --max-sweep 30 --seam-allowance 6 --units in\n",
      "  --batch [FILE]                read CSV (RFC 4180, as spreadsheets save it)\n",
      "  --sweep INPUT=FROM:TO:STEP    one design per value of the input named (rpm,\n",
      "  --tuned-length MM             find the engine speed at which the design has\n",
      "  -h, --help                    show this help and do nothing else\n",
      "  -V, --version                 show the version and do nothing else\n",
      "An argument \"--\"\nends the options:",
      "\nExamples:\n  tubrix-calc --rpm 11500 --power 30\n",
      "  printf 'rpm,power\\n9800,27\\n11500,30\\n' | tubrix-calc --batch >designs.csv\n",
      "  tubrix-calc --rpm 11500 --power 30 --svg chamber.svg\n",
      "  tubrix-calc --sweep rpm=9000:11000:250\n",
      "  tubrix-calc --tuned-length 812 --format table\n",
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

// A file's name reaches the terminal escaped, and whole.
TEST_F(TubrixCalc, OutputFailureEchoesTheNameEscaped) {
  const std::string missing = (folder_ / "missing" / "\x1b[31mx\r").string();
  const Result r = Run({"-o", missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tubrix-calc: cannot write \"" + (folder_ / "missing").string() +
                       "/\\x1b[31mx\\r\": No such file or directory\n");
  const Result batch = Run({"--batch", missing});
  EXPECT_EQ(batch.err, "tubrix-calc: cannot read \"" + (folder_ / "missing").string() +
                           "/\\x1b[31mx\\r\": No such file or directory\n");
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
        // Blanks may stand round a field, never inside the number.
        BatchCase{"BlankInsideANumber", "180.8,12 500\n", 1,
                  "tubrix-calc: line 2: rpm: \"12 500\" is not a number\n"},
        BatchCase{"TabInsideAQuotedNumber", "180.8,\" 98\t00 \"\n", 1,
                  "tubrix-calc: line 2: rpm: \" 98\\t00 \" is not a number\n"},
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
  // 12 hp is far below what the model was made for: warnings, not errors.
  for (const std::string& line : SplitLines(r.err)) {
    EXPECT_TRUE(line.starts_with("tubrix-calc: warning: line 2: ")) << line;
  }
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<std::string> row = SplitCsv(lines[1]);
  ASSERT_EQ(row.size(), 30u);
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

// A batch's output is a batch's input: the results it holds are computed
// again, and the same bytes come out, tuned-length rows and the columns a
// sweep adds included.
TEST_F(TubrixCalc, BatchOutputReadBackGivesTheSameBytes) {
  const Result first = Run({"--batch"}, "rpm,power\n9800,27\n11500,30\n1e5,0.5\n");
  ASSERT_EQ(first.status, 0) << first.err;
  const Result tuned = Run({"--batch"}, "power,tunedLength\n30,812\n");
  ASSERT_EQ(tuned.status, 0) << tuned.err;
  const std::string designs = first.out + SplitLines(tuned.out)[1] + "\n";
  const Result again = Run({"--batch"}, designs);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, designs);

  const Result sweep = Run({"--sweep", "power=27:30:3", "--format", "csv"});
  ASSERT_EQ(sweep.status, 0);
  const Result fromSweep = Run({"--batch"}, sweep.out);
  EXPECT_EQ(fromSweep.status, 0) << fromSweep.err;
  EXPECT_EQ(fromSweep.out, Run({"--batch"}, "power\n27\n30\n").out);
}

// The results are ignored only where the header is an output; without
// them, a tuned length beside rpm is still refused.
TEST_F(TubrixCalc, BatchResultColumnsAreIgnoredWhateverTheyHold) {
  const Result r = Run({"--batch"}, "D4,rpm,warnings,TunedLengthToBaffleMiddle\nabc,9800,\"x;y\",1\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  ExpectDefaultDesignRow(lines[1]);
  const Result refused = Run({"--batch"}, "rpm,tunedLength\n9800,812\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "tubrix-calc: line 1: column \"tunedLength\" finds the engine speed; leave out "
            "\"rpm\"\n");
  const Result repeated = Run({"--batch"}, "rpm,D4,D4\n9800,1,1\n");
  EXPECT_EQ(repeated.err, "tubrix-calc: line 1: column \"D4\" repeats \"D4\"\n");
}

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

// --- Sweeps and the speed for a tuned length ---

// The columns of a CSV row after its header, by name.
std::vector<std::pair<std::string, std::string>> CsvRecord(const std::string& header,
                                                           const std::string& row) {
  const std::vector<std::string> names = SplitCsv(header);
  const std::vector<std::string> values = SplitCsv(row);
  std::vector<std::pair<std::string, std::string>> record;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    record.emplace_back(names[i], values[i]);
  }
  return record;
}

// Every row of a sweep is what a single run with that value writes, bit for
// bit (the shortest texts of two doubles are equal only when the doubles
// are), and a value outside the model's domain is a row with the message a
// single run refuses it with.
TEST_F(TubrixCalc, SweepRowsAreSingleRuns) {
  const Result sweep =
      Run({"--sweep", "rpm=-3000:12000:3000", "--format", "csv", "--power", "31.5"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::vector<std::string> lines = SplitLines(sweep.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0] + "\n", std::string(kCsvHeader).insert(std::strlen(kCsvHeader) - 10,
                                                            ",refused"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string rpm;
    rpm += std::to_string(-3000 + 3000 * static_cast<int>(i - 1));
    const Result single = Run({"--format", "csv", "--power", "31.5", "--rpm", rpm});
    const std::vector<std::string> row = SplitCsv(lines[i]);
    ASSERT_EQ(row.size(), 31u) << lines[i];
    EXPECT_EQ(row[6], rpm);
    if (single.status == 2) {
      EXPECT_EQ(single.err, "tubrix-calc: " + row[29].substr(1, row[29].size() - 2) + "\n");
      for (std::size_t f = 8; f < 29; ++f) EXPECT_EQ(row[f], "") << rpm;
      continue;
    }
    ASSERT_EQ(single.status, 0) << single.err;
    const std::vector<std::string> singleLines = SplitLines(single.out);
    ASSERT_EQ(singleLines.size(), 2u);
    // The single row's columns, its warnings after an empty "refused".
    std::string expected = singleLines[1];
    expected.insert(expected.rfind(','), ",");
    EXPECT_EQ(lines[i], expected) << rpm;
  }
  EXPECT_EQ(SplitCsv(lines[1])[29], "\"Engine RPM must be a number greater than 0.\"");
}

// The JSON of a sweep is an array of the objects single runs write.
TEST_F(TubrixCalc, SweepJsonIsAnArrayOfSingleDesigns) {
  // Lines without their indentation, which nesting changes.
  const auto unindented = [](const std::string& text) {
    std::string flat;
    for (const std::string& line : SplitLines(text)) {
      flat += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
    }
    return flat;
  };
  const Result sweep = Run({"--sweep=horn-coefficient=1:2:1", "--format=json",
                            "--sheet-thickness=0.8"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  std::string expected = "[\n";
  for (const char* horn : {"1", "2"}) {
    const Result single =
        Run({"--format=json", "--sheet-thickness=0.8", "--horn-coefficient", horn});
    expected += unindented(single.out);
    expected.back() = ',';
    expected += '\n';
  }
  expected.erase(expected.size() - 2, 1);
  expected += "]\n";
  EXPECT_EQ(unindented(sweep.out), expected);
}

TEST_F(TubrixCalc, SweepJsonNamesTheRefusal) {
  const Result r = Run({"--sweep", "displacement=0:1:1", "--format", "json"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("    \"hornCoefficient\": 1.6,\n"
                       "    \"refused\": \"Displacement must be a number greater than 0.\"\n"
                       "  },\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"TunedLengthToBaffleMiddle\""), std::string::npos);
}

// The table for reading: what was swept, the other inputs, a heading and a
// row per value.
TEST_F(TubrixCalc, SweepTableIsTheDefault) {
  const Result r = Run({"--sweep", "power=-10:27:18.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "Desired power from -10 to 27 in steps of 18.5: 3 values");
  EXPECT_EQ(lines[1], "Other inputs: displacement 124.9, exhaust-duration 180.8, port-height 25,");
  EXPECT_EQ(lines[2], "  port-width 35, exhaust-in-cylinder 52, rpm 9800, horn-coefficient 1.6");
  EXPECT_EQ(lines[6],
            "    power      D0      D1      D2      D3      D4      D5      D6      D7     L01"
            "     L12     L23     L34     L45     L56     L67      LT  LT-L67   Tuned");
  EXPECT_TRUE(lines[7].starts_with("   -10.00   82.15   82.15     nan     nan   17.98"))
      << lines[7];
  EXPECT_EQ(lines[9],
            "    27.00   37.41   37.41   50.12   72.49   94.58   94.58   21.06   21.06   38.53"
            "  248.97  165.68   83.29   99.59  217.28  217.28 1070.62  853.34  796.70");
  // The designs outside the model's range end in a mark and their findings.
  EXPECT_TRUE(lines[7].ends_with(
      "  ! diffuser-taper-outside-range;diffuser-cone-1-not-widening;"
      "diffuser-cone-2-not-widening;diffuser-cone-3-not-widening;belly-ratio-outside-range;"
      "baffle-cone-not-narrowing"))
      << lines[7];
  EXPECT_TRUE(lines[8].ends_with("652.25  ! diffuser-taper-outside-range;"
                                 "diffuser-cone-1-not-widening;diffuser-cone-2-not-widening;"
                                 "diffuser-cone-3-not-widening;belly-ratio-outside-range"))
      << lines[8];
  EXPECT_EQ(lines[11], "! outside the range the model was made for, with the ids of the findings; the");
}

TEST_F(TubrixCalc, SweepTableRowOfARefusal) {
  const Result r = Run({"--sweep", "port-width=0:35:35"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[7], "       0.00   Exhaust port width must be a number greater than 0.");
  EXPECT_TRUE(lines[8].starts_with("      35.00   37.41")) << lines[8];
}

struct SweepCountCase {
  const char* name;
  const char* sweep;
  std::size_t values;
};

void PrintTo(const SweepCountCase& c, std::ostream* out) { *out << c.name; }

class SweepCount : public TubrixCalc, public testing::WithParamInterface<SweepCountCase> {};

// Each accepted sweep gives its values, one CSV row each, and ends.
TEST_P(SweepCount, RowsPerValue) {
  const Result r = Run({"--sweep", GetParam().sweep, "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(SplitLines(r.out).size(), GetParam().values + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, SweepCount,
    testing::Values(SweepCountCase{"OneValueTinyStep", "power=27:27:1e-30", 1},
                    SweepCountCase{"OneValueOnceRefusedAsTooMany", "power=27:27:1e-20", 1},
                    SweepCountCase{"OneHugeValue", "rpm=1e20:1e20:1e-10", 1},
                    SweepCountCase{"OneValueTinyStepDown", "rpm=9800:9800:-1e-300", 1},
                    SweepCountCase{"OneValueOnceTenRows", "rpm=10000:10000:1e-13", 1},
                    SweepCountCase{"OneValueOnceThousandsOfRows", "rpm=1e10:1e10:1e-10", 1},
                    SweepCountCase{"Thousandths", "power=0:0.003:0.001", 4},
                    SweepCountCase{"QuarterThousands", "rpm=8000:13000:250", 21}),
    [](const auto& test) { return std::string(test.param.name); });

// The swept input with the decimals its step needs.
TEST_F(TubrixCalc, SweepTableWritesTheDecimalsOfTheStep) {
  const Result r = Run({"--sweep", "power=0:0.003:0.001"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 14u);  // the rows outside the model's range explained below

  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(lines[7 + i].starts_with("    0.00" + std::to_string(i) + "   66.4")) << lines[7 + i];
  }
  const Result one = Run({"--sweep", "rpm=10000:10000:1e-13"});
  EXPECT_TRUE(SplitLines(one.out).back().starts_with(" 10000.00   37.84")) << one.out;
}

// The speed printed, put back in, gives the length asked for.
TEST_F(TubrixCalc, TunedLengthSpeedPutBackGivesTheLength) {
  for (const char* length : {"812", "796.6998276113269", "1234.5"}) {
    const Result solved = Run({"--tuned-length", length, "--power", "30"});
    ASSERT_EQ(solved.status, 0) << solved.err;
    const std::string prefix = "Engine RPM for a tuned length of " + std::string(length) + " mm: ";
    ASSERT_TRUE(solved.out.starts_with(prefix)) << solved.out;
    const std::size_t end = solved.out.find('\n');
    const std::string rpm = solved.out.substr(prefix.size(), end - prefix.size());
    EXPECT_EQ(solved.out.substr(end, 2), "\n\n");
    const Result report = Run({"--rpm", rpm, "--power", "30"});
    EXPECT_EQ(solved.out.substr(end + 2), report.out);

    const Result csv = Run({"--rpm", rpm, "--power", "30", "--format", "csv"});
    const std::vector<std::string> lines = SplitLines(csv.out);
    ASSERT_EQ(lines.size(), 2u);
    const double asked = ReadBack(length);
    double got = 0.0;
    for (const auto& [name, value] : CsvRecord(lines[0], lines[1])) {
      if (name == "TunedLengthToBaffleMiddle") got = ReadBack(value);
    }
    EXPECT_LE(std::fabs(got - asked), std::nextafter(asked, 1e9) - asked) << rpm;
  }
}

TEST_F(TubrixCalc, TunedLengthInEveryFormat) {
  const Result csv = Run({"--tuned-length", "812", "--format", "csv"});
  ASSERT_EQ(csv.status, 0);
  const std::vector<std::string> lines = SplitLines(csv.out);
  ASSERT_EQ(lines.size(), 2u);
  const std::string rpm = CsvRecord(lines[0], lines[1])[6].second;
  const Result json = Run({"--tuned-length", "812", "--format", "json"});
  EXPECT_EQ(json.out, Run({"--rpm", rpm, "--format", "json"}).out);
  const Result table = Run({"--tuned-length", "812", "--format", "table"});
  EXPECT_EQ(table.out, "Engine RPM for a tuned length of 812 mm: " + rpm + "\n\n" +
                           Run({"--rpm", rpm, "--format", "table"}).out);
  const Result file = Run({"--tuned-length", "812", "-o", (folder_ / "r.txt").string()});
  EXPECT_EQ(file.out, "Engine RPM for a tuned length of 812 mm: " + rpm + "\n");
  EXPECT_EQ(ReadFile(folder_ / "r.txt"), Run({"--rpm", rpm}).out);
}

INSTANTIATE_TEST_SUITE_P(
    TunedLength, Refused,
    testing::Values(
        ErrorCase{"ZeroPower",
                  {"--tuned-length", "800", "--power", "0"},
                  "tubrix-calc: Desired power must be a number greater than 0 to find the speed "
                  "for a tuned length.\n"},
        ErrorCase{"NegativeLength",
                  {"--tuned-length=-800"},
                  "tubrix-calc: The tuned length must be a number greater than 0.\n"},
        ErrorCase{"OtherInputs",
                  {"--tuned-length=800", "--exhaust-duration", "0"},
                  "tubrix-calc: Exhaust duration must be a number greater than 0.\n"},
        ErrorCase{"OutOfReach",
                  {"--tuned-length", "50"},
                  "tubrix-calc: No engine speed from 100 to 100000 rpm gives a tuned length of "
                  "50 mm: at these inputs it runs from 1.555e+17 mm at 100 rpm to 60 mm at "
                  "100000 rpm.\n"},
        // Every row would be refused for the same reason: the sweep is.
        ErrorCase{"SweepWithFixedInputOutside",
                  {"--sweep", "rpm=8000:9000:500", "--displacement", "0"},
                  "tubrix-calc: Displacement must be a number greater than 0.\n"}),
    [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SweepAndTunedLength, UsageError,
    testing::Values(
        ErrorCase{"SweepWithPieceOptions",
                  {"--sweep", "rpm=8000:9000:500", "--units", "in"},
                  "tubrix-calc: --sweep lists designs; leave out --seam-allowance, --weld-gap, "
                  "--max-sweep and --units"},
        ErrorCase{"SweepWithoutEquals",
                  {"--sweep", "rpm"},
                  "tubrix-calc: --sweep: \"rpm\" is not INPUT=FROM:TO:STEP, such as "
                  "rpm=8000:13000:250"},
        ErrorCase{"SweepMissingStep",
                  {"--sweep", "rpm=1:2"},
                  "tubrix-calc: --sweep: \"rpm=1:2\" is not INPUT=FROM:TO:STEP, such as "
                  "rpm=8000:13000:250"},
        ErrorCase{"SweepUnknownInput",
                  {"--sweep", "speed=1:2:1"},
                  "tubrix-calc: --sweep: \"speed\" is not a design input; name one as its "
                  "option is spelt, such as rpm or exhaust-duration"},
        ErrorCase{"SweepNotANumber",
                  {"--sweep", "rpm=1:2x:1"},
                  "tubrix-calc: --sweep: \"2x\" is not a number"},
        ErrorCase{"SweepTextAfterStep",
                  {"--sweep", "rpm=8000:9000:500:7"},
                  "tubrix-calc: --sweep: \"500:7\" is not a number"},
        ErrorCase{"SweepZeroStep",
                  {"--sweep=power=1:2:0"},
                  "tubrix-calc: --sweep: \"power=1:2:0\": the step must not be 0"},
        ErrorCase{"SweepTooMany",
                  {"--sweep=rpm=1:20001:2"},
                  "tubrix-calc: --sweep: \"rpm=1:20001:2\": the range has more than 10000 "
                  "values; take a larger step"},
        ErrorCase{"SweepWrongWay",
                  {"--sweep=rpm=2:1:1"},
                  "tubrix-calc: --sweep: \"rpm=2:1:1\": a step of 1 does not lead from 2 to 1"},
        ErrorCase{"SweepAsReport",
                  {"--sweep=rpm=1:2:1", "--format=report"},
                  "tubrix-calc: --sweep writes --format table, json or csv, not report"},
        ErrorCase{"SweepWithBatch",
                  {"--sweep=rpm=1:2:1", "--batch"},
                  "tubrix-calc: --sweep and --batch make their own rows; leave out one"},
        ErrorCase{"SweepWithOutput",
                  {"--sweep=rpm=1:2:1", "-o", "x.txt"},
                  "tubrix-calc: --sweep writes to standard output; leave out -o"},
        ErrorCase{"SweepTableWithSheet",
                  {"--sweep=rpm=1:2:1", "--sheet-thickness=1"},
                  "tubrix-calc: --sheet-thickness shapes the sections, which only --format json "
                  "of a sweep has"},
        ErrorCase{"SweepWithTunedLength",
                  {"--sweep=power=1:2:1", "--tuned-length=800"},
                  "tubrix-calc: --sweep and --tuned-length each make their own designs; leave "
                  "out one"},
        ErrorCase{"TunedLengthNotANumber",
                  {"--tuned-length", "80cm"},
                  "tubrix-calc: --tuned-length: \"80cm\" is not a number"},
        ErrorCase{"TunedLengthOutOfRange",
                  {"--tuned-length", "1e400"},
                  "tubrix-calc: --tuned-length: \"1e400\" is out of range"},
        ErrorCase{"SweepOutOfRange",
                  {"--sweep", "rpm=1:1e-400:1"},
                  "tubrix-calc: --sweep: \"1e-400\" is out of range"},
        ErrorCase{"SweepSecondSign",
                  {"--sweep", "rpm=+-1:2:1"},
                  "tubrix-calc: --sweep: \"+-1\" is not a number"},
        ErrorCase{"SweepEchoesControlCharacters",
                  {"--sweep", "rpm\r\x1b[2J=1:2:1"},
                  "tubrix-calc: --sweep: \"rpm\\r\\x1b[2J\" is not a design input; name one as "
                  "its option is spelt, such as rpm or exhaust-duration"},
        ErrorCase{"FormatUnknown",
                  {"--format", "xml"},
                  "tubrix-calc: --format: \"xml\" is not report, json, table or csv"},
        ErrorCase{"TunedLengthWithBatch",
                  {"--tuned-length", "800", "--batch"},
                  "tubrix-calc: --batch finds the speed for a tunedLength column; leave out "
                  "--tuned-length"},
        ErrorCase{"SweepStepTooSmall",
                  {"--sweep=rpm=10000:10001:1e-13"},
                  "tubrix-calc: --sweep: \"rpm=10000:10001:1e-13\": a step of 1e-13 is too "
                  "small to change 10000; take a larger step"},
        ErrorCase{"SweepGivenTwice",
                  {"--sweep=rpm=1:2:1", "--sweep", "power=1:2:1"},
                  "tubrix-calc: --sweep is given twice; give it once"},
        ErrorCase{"FormatGivenTwice",
                  {"--format=json", "--format", "csv"},
                  "tubrix-calc: --format is given twice; give it once"},
        ErrorCase{"OutputGivenTwice",
                  {"-o", "a.txt", "--output=b.txt"},
                  "tubrix-calc: --output is given twice; give it once"},
        ErrorCase{"InputGivenTwice",
                  {"--rpm", "9800", "--power=27", "--rpm", "11500"},
                  "tubrix-calc: --rpm is given twice; give it once"},
        ErrorCase{"TunedLengthGivenTwice",
                  {"--tuned-length", "800", "--tuned-length", "812"},
                  "tubrix-calc: --tuned-length is given twice; give it once"},
        ErrorCase{"TunedLengthWithRpm",
                  {"--tuned-length", "812", "--rpm", "5000"},
                  "tubrix-calc: --tuned-length finds the engine speed; leave out --rpm"},
        ErrorCase{"EmptyOutputName",
                  {"-o", ""},
                  "tubrix-calc: -o: \"\" names no file; give FILE, or - for standard output"},
        ErrorCase{"SheetThicknessOutOfRange",
                  {"--format=json", "--sheet-thickness", "1e400"},
                  "tubrix-calc: --sheet-thickness: \"1e400\" is out of range"},
        ErrorCase{"TunedLengthWithSvg",
                  {"--tuned-length", "800", "--svg", "c.svg"},
                  "tubrix-calc: --svg draws one design of given inputs; leave out --sweep and "
                  "--tuned-length"}),
    [](const auto& test) { return std::string(test.param.name); });

// A tunedLength column solves each row for its speed, as --tuned-length
// does; a row without an answer is named and left out.
TEST_F(TubrixCalc, BatchFindsTheSpeedForATunedLengthColumn) {
  const Result r = Run({"--batch"},
                       "power,tunedLength\n"
                       "30,812\n"
                       "0,812\n"
                       "27,50\n"
                       "27,796.6998276113269\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "tubrix-calc: line 3: Desired power must be a number greater than 0 to find the "
            "speed for a tuned length.\n"
            "tubrix-calc: line 4: No engine speed from 100 to 100000 rpm gives a tuned length "
            "of 50 mm: at these inputs it runs from 1.555e+17 mm at 100 rpm to 60 mm at "
            "100000 rpm.\n");
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0] + "\n", kCsvHeader);
  const Result single = Run({"--tuned-length", "812", "--power", "30", "--format", "csv"});
  EXPECT_EQ(lines[1], SplitLines(single.out)[1]);
  EXPECT_EQ(CsvRecord(lines[0], lines[2])[28].second, "796.6998276113269");
}

TEST_F(TubrixCalc, BatchTunedLengthColumnReplacesRpm) {
  const Result r = Run({"--batch"}, "rpm,TunedLengthToBaffleMiddle\n9800,800\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "tubrix-calc: line 1: column \"TunedLengthToBaffleMiddle\" finds the engine speed; "
            "leave out \"rpm\"\n");
}

// FROM, TO and STEP are read as every other number: a + sign and blanks
// around them; "-o -" is the standard output a sweep writes to anyway.
TEST_F(TubrixCalc, SweepReadsNumbersAsTheOptionsDo) {
  const Result plain = Run({"--sweep", "rpm=8000:9000:500", "--format", "csv"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--sweep", "rpm=+8000: 9000 :\t+5e2", "--format", "csv"},
           {"--sweep", "rpm=8000:9000:500", "--format", "csv", "-o", "-"}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out) << args[1];
  }
  EXPECT_EQ(SplitLines(plain.out).size(), 4u);
  const Result tuned = Run({"--tuned-length", " +812 ", "-o", "-"});
  EXPECT_EQ(tuned.status, 0) << tuned.err;
  EXPECT_EQ(tuned.out, Run({"--tuned-length", "812"}).out);
}

// The tunedLength column reads its numbers as every column does, quoted or
// not, and names a bad one.
TEST_F(TubrixCalc, BatchTunedLengthColumnReadsNumbersAsEveryColumn) {
  const Result r = Run({"--batch"},
                       "\"tuned-length\",power\r\n"
                       "\" +812 \",30\r\n"
                       "1e400,30\r\n"
                       "\"81\r2\",30\r\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "tubrix-calc: line 3: tuned-length: \"1e400\" is out of range\n"
            "tubrix-calc: line 4: tuned-length: \"81\\r2\" is not a number\n");
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  const Result single = Run({"--tuned-length", "812", "--power", "30", "--format", "csv"});
  EXPECT_EQ(lines[1], SplitLines(single.out)[1]);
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
    // The strip's ends run on round the arcs' circles: its area is the
    // integral of sqrt(R^2 - y^2) - sqrt(r^2 - y^2) over its 6 mm width,
    // here by the midpoint rule.
    const double outer = piece["outerRadius"].get<double>();
    const double inner = piece["innerRadius"].get<double>();
    double strip = 0.0;
    for (int k = 0; k < 1000; ++k) {
      const double y = 6.0 * (k + 0.5) / 1000.0;
      strip += (std::sqrt(outer * outer - y * y) - std::sqrt(inner * inner - y * y)) * 6.0 / 1000.0;
    }
    EXPECT_NEAR(piece["allowanceArea"].get<double>(), strip, 1e-6 * strip);
    EXPECT_GT(piece["allowanceArea"].get<double>(), 6.0 * section["slantLength"].get<double>());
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
      "\nMaterial: 7 pieces, 155599.45 mm2 (0.16 m2) of sheet; 162070.93 mm2 (0.16 m2) with "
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
// A weld gap shortens every piece by the gap at one edge: the JSON gives
// the gap, each pipe's width as cut and each cone's arcs as cut, where the
// moved edge lies the gap from the true one (rho sin(sweep - cut) = gap).
// With a seam allowance it is refused in one line.
TEST_F(TubrixCalc, WeldGapInTheJsonAndItsRefusal) {
  const Result r = Run({"--format=json", "--weld-gap", "0.8"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["weldGap"], 0.8);
  for (const auto& piece : doc["pieces"]) {
    if (piece["shape"] == "rectangle") {
      EXPECT_NEAR(piece["cutWidth"].get<double>(), piece["width"].get<double>() - 0.8, 1e-12);
      EXPECT_NEAR(piece["gapArea"].get<double>(), 0.8 * piece["height"].get<double>(), 1e-9);
      continue;
    }
    const double sweep = piece["sweepDegrees"].get<double>();
    for (const char* arc : {"outer", "inner"}) {
      const double radius = piece[std::string(arc) + "Radius"].get<double>();
      const double cut = piece[std::string(arc) + "CutDegrees"].get<double>();
      EXPECT_NEAR(radius * std::sin((sweep - cut) * std::numbers::pi / 180.0), 0.8, 1e-9);
      EXPECT_NEAR(piece[std::string(arc) + "CutLength"].get<double>(),
                  radius * cut * std::numbers::pi / 180.0, 1e-9);
    }
  }
  const Result both = Run({"--format=table", "--weld-gap", "1", "--seam-allowance", "4"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.out, "");
  EXPECT_EQ(both.err,
            "tubrix-calc: --weld-gap: a weld gap and a seam allowance cannot go together: a butt "
            "seam is welded edge to edge, a lap seam over its strip; give one of them\n");
}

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
                        "50"});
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

// A sweep's JSON is written a design at a time: 9,501 designs, 118 MB of
// JSON, fit in 100 MB of address space, whole and the same as each design's.
TEST_F(TubrixCalc, SweepStreamsWhatWouldNotFitInMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
  const fs::path json = folder_ / "sweep.json";
  const Result r = Shell("ulimit -v 102400 && exec \"$TUBRIX_CALC\" --sweep rpm=1000:20000:2 "
                         "--format json >" + Quoted(json.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GT(fs::file_size(json), 102400u * 1024u);
  const std::string text = ReadFile(json);
  std::size_t designs = 0;
  for (std::size_t at = text.find("\n  {\n"); at != std::string::npos;
       at = text.find("\n  {\n", at + 1)) {
    ++designs;
  }
  EXPECT_EQ(designs, 9501u);
  EXPECT_TRUE(text.starts_with("[\n  {\n")) << text.substr(0, 40);
  EXPECT_TRUE(text.ends_with("\n  }\n]\n")) << text.substr(text.size() - 40);
  // The default design, rpm 1000 + 4400 * 2, as --format json gives it,
  // indented one level deeper in the array.
  std::string single = Run({"--format", "json"}).out;
  single.pop_back();  // its final newline
  std::string indented = "  ";
  for (const char c : single) {
    indented += c;
    if (c == '\n') indented += "  ";
  }
  EXPECT_NE(text.find(indented), std::string::npos);
#endif
}

// The table on standard output and the diagram of --svg carry the findings
// of a design outside the model's range, as standard error does; a design
// within it has none of them.
TEST_F(TubrixCalc, TableAndDiagramCarryTheFindings) {
  const Result warned = Run({"--format", "table", "--power", "60"});
  ASSERT_EQ(warned.status, 0) << warned.err;
  const std::size_t heading = warned.out.find(
      "\nWarnings: outside the range the model was made for; the figures are the model's,\n"
      "but check them before building\n");
  ASSERT_NE(heading, std::string::npos) << warned.out;
  EXPECT_NE(warned.out.find("  diffuser-cone-3-not-widening: diffuser cone 3 narrows: "
                            "D3 1813.96 mm > D4 415.71 mm\n",
                            heading),
            std::string::npos)
      << warned.out.substr(heading);
  // One line a finding, as many as standard error gives.
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count(warned.out.substr(heading), "\n  "), count(warned.err, ": warning: "));
  EXPECT_EQ(Run({"--format", "table"}).out.find("Warnings"), std::string::npos);

  const fs::path svg = folder_ / "chamber.svg";
  ASSERT_EQ(Run({"--power", "60", "--svg", svg.string()}).status, 0);
  const std::string diagram = ReadFile(svg);
  EXPECT_NE(diagram.find("WARNING"), std::string::npos);
  EXPECT_NE(diagram.find("diffuser cone 3 narrows"), std::string::npos);
  ASSERT_EQ(Run({"--svg", svg.string()}).status, 0);
  EXPECT_EQ(ReadFile(svg).find("WARNING"), std::string::npos);
}
