// SPDX-License-Identifier: GPL-3.0-or-later
// The options as data: each option's range and words, the rules between
// options and the forms' labels of the inputs. The front ends' suites keep
// one case of each to show that they read the rules from here.
#include "options/option_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calc/chamber_pieces.h"
#include "calc/stock_sheet.h"
#include "options/piece_option_reading.h"
#include "options/piece_options.h"
#include "report/design_options.h"

namespace {

// A value typed for an option, and the refusal it gets ("" when read).
struct ReadingCase {
  std::string option;
  std::string text;
  std::string refusal;
};

std::optional<std::string> ReadAs(const std::string& option, const std::string& name,
                                  const std::string& text) {
  double number = 0.0;
  int whole = 0;
  StockSize size;
  if (option == "sheet-thickness") return ReadSheetThickness(name, text, number);
  if (option == "seam-allowance") return ReadSeamAllowance(name, text, number);
  if (option == "weld-gap") return ReadWeldGap(name, text, number);
  if (option == "max-sweep") return ReadMaxSweep(name, text, number);
  if (option == "kerf") return ReadKerf(name, text, number);
  if (option == "nest-turns") return ReadNestTurns(name, text, whole);
  if (option == "nest-seconds") return ReadNestSeconds(name, text, number);
  if (option == "density") return ReadDensity(name, text, number);
  if (option == "stock") return ReadStockSize(name, text, size);
  ADD_FAILURE() << "no reader for " << option;
  return std::nullopt;
}

TEST(OptionRules, EachValueIsReadWithinItsRuleAndRefusedInItsWords) {
  const std::vector<ReadingCase> cases = {
      {"sheet-thickness", "0", ""},
      {"sheet-thickness", "10", ""},
      {"sheet-thickness", "10.01", "\"10.01\" is not a number from 0 to 10 (mm)"},
      {"sheet-thickness", "-0.1", "\"-0.1\" is not a number from 0 to 10 (mm)"},
      {"seam-allowance", "50", ""},
      {"seam-allowance", "wide", "\"wide\" is not a number from 0 to 50 (mm)"},
      {"seam-allowance", "1e400", "\"1e400\" is out of range"},
      {"weld-gap", "10", ""},
      {"weld-gap", "11", "\"11\" is not a number from 0 to 10 (mm)"},
      {"weld-gap", "nan", "\"nan\" is not a number from 0 to 10 (mm)"},
      {"max-sweep", "1", ""},
      {"max-sweep", "0.99", "\"0.99\" is not a number from 1 to 360 (degrees)"},
      {"max-sweep", "360.5", "\"360.5\" is not a number from 1 to 360 (degrees)"},
      {"kerf", "0", ""},
      {"kerf", "50.01", "\"50.01\" is not a number from 0 to 50 (mm)"},
      {"nest-turns", "360", ""},
      {"nest-turns", "0", "\"0\" is not a whole number from 1 to 360"},
      {"nest-turns", "4.5", "\"4.5\" is not a whole number from 1 to 360"},
      {"nest-seconds", "3600", ""},
      {"nest-seconds", "-1", "\"-1\" is not a number from 0 to 3600 (s)"},
      {"density", "25", ""},
      {"density", "0", "\"0\" is not a number above 0 and at most 25 (g/cm3)"},
      {"stock", "1250x2500", ""},
      {"stock", "1250 X 2500", ""},
      {"stock", "0x2500",
       "\"0x2500\" is not WIDTHxHEIGHT in mm, each side above 0 and at most 100000"},
  };
  for (const ReadingCase& row : cases) {
    const OptionRule* rule = FindOptionRule(row.option);
    ASSERT_NE(rule, nullptr) << row.option;
    // The same words after the option's name and after the field's label.
    for (const std::string& name : {CommandLineName(*rule), FormLabel(*rule)}) {
      const std::optional<std::string> refusal = ReadAs(row.option, name, row.text);
      EXPECT_EQ(refusal.value_or(""), row.refusal.empty() ? "" : name + ": " + row.refusal)
          << row.option << " " << row.text;
    }
  }
}

TEST(OptionRules, RangesAreTheModelsLimits) {
  struct Limit {
    std::string option;
    double high;
  };
  for (const Limit& limit : {Limit{"sheet-thickness", kMaxSheetThickness},
                             Limit{"seam-allowance", kMaxSeamAllowance},
                             Limit{"weld-gap", kMaxWeldGap}, Limit{"max-sweep", kMaxMaxSweep},
                             Limit{"kerf", kMaxKerf}, Limit{"density", kMaxDensity},
                             Limit{"stock", kMaxStockSide}}) {
    const OptionRule& rule = *FindOptionRule(limit.option);
    EXPECT_EQ(rule.high, limit.high) << limit.option;
    EXPECT_TRUE(InRange(rule, limit.high)) << limit.option;
    EXPECT_FALSE(InRange(rule, limit.high * 1.001)) << limit.option;
  }
  EXPECT_FALSE(InRange(*FindOptionRule("density"), 0.0));
  EXPECT_TRUE(InRange(*FindOptionRule("kerf"), 0.0));
}

// The options set, and the refusal on the command line and in a form.
struct PairingCase {
  std::set<std::string> set;
  std::string commandLine;
  std::string form;
};

TEST(OptionRules, OptionsThatCannotGoTogetherAreRefusedByTheOneTouched) {
  const std::string both =
      ": a weld gap and a seam allowance cannot go together: a butt seam is welded edge to edge, "
      "a lap seam over its strip; give one of them";
  const std::vector<PairingCase> cases = {
      {{}, "", ""},
      {{"weld-gap"}, "", ""},
      {{"seam-allowance"}, "", ""},
      {{"weld-gap", "seam-allowance"}, "--weld-gap" + both, "Weld gap" + both},
      {{"kerf"},
       "--kerf: the kerf spaces the pieces nested on stock sheets; give a --stock WIDTHxHEIGHT",
       "Kerf: the kerf spaces the pieces nested on stock sheets; give a Stock"},
      {{"kerf", "stock"}, "", ""},
      {{"density"},
       "--density: the density weighs the pieces nested on stock sheets; give a --stock "
       "WIDTHxHEIGHT",
       "Density: the density weighs the pieces nested on stock sheets; give a Stock"},
      {{"nest-turns", "stock"}, "", ""},
      {{"nest-turns"},
       "--nest-turns: the nest's turns shape the nest on stock sheets; give a --stock "
       "WIDTHxHEIGHT",
       "Nest turns: the nest's turns shape the nest on stock sheets; give a Stock"},
      {{"nest-seconds"},
       "--nest-seconds: the nest's search shapes the nest on stock sheets; give a --stock "
       "WIDTHxHEIGHT",
       "Nest seconds: the nest's search shapes the nest on stock sheets; give a Stock"},
      {{"nest-mirror"},
       "--nest-mirror: the nest's mirroring shapes the nest on stock sheets; give a --stock "
       "WIDTHxHEIGHT",
       "Nest mirror: the nest's mirroring shapes the nest on stock sheets; give a Stock"},
  };
  for (const PairingCase& row : cases) {
    const OptionSet set = [&](std::string_view option) {
      return row.set.contains(std::string(option));
    };
    std::string given;
    for (const std::string& option : row.set) given += option + " ";
    EXPECT_EQ(PairingProblem(set, CommandLineName).value_or(""), row.commandLine) << given;
    EXPECT_EQ(PairingProblem(set, FormLabel).value_or(""), row.form) << given;
    // The option named first is the one a form puts the focus on.
    const std::string named(PairedOption(set));
    EXPECT_EQ(named.empty(), row.commandLine.empty()) << given;
    if (!named.empty()) {
      EXPECT_TRUE(row.commandLine.starts_with("--" + named + ":")) << given;
    }
  }
}

TEST(OptionRules, PiecesOptionsSetAWeldGapAndAnAllowanceAbove0) {
  PieceOptions pieces;
  pieces.weldGap = 1.0;
  EXPECT_EQ(PiecePairingProblem(pieces, FormLabel), std::nullopt);
  pieces.seamAllowance = 6.0;
  EXPECT_TRUE(PiecePairingProblem(pieces, FormLabel).value_or("").starts_with("Weld gap: "));
  pieces.weldGap = 0.0;
  EXPECT_EQ(PiecePairingProblem(pieces, FormLabel), std::nullopt);
}

TEST(OptionRules, ACommandLineSetsWhatItGives) {
  const struct {
    std::vector<const char*> args;
    std::string refusal;
  } cases[] = {
      {{"--kerf", "3"}, "--kerf: the kerf spaces"},
      {{"--kerf", "3", "--stock", "1000x2000"}, ""},
      // A weld gap and an allowance are refused by their values, once read.
      {{"--weld-gap", "1", "--seam-allowance", "6"}, ""},
  };
  for (const auto& row : cases) {
    DesignOptions options;
    std::optional<double> allowance, gap, kerf;
    std::vector<StockSize> stock;
    AddSeamAllowanceOption(options, allowance);
    AddWeldGapOption(options, gap);
    AddKerfOption(options, kerf);
    AddStockOption(options, stock);
    ChamberDesign design;
    ASSERT_EQ(options.Parse(row.args, design), std::nullopt);
    const std::string refusal = CommandLinePairingProblem(options).value_or("");
    EXPECT_EQ(refusal.substr(0, row.refusal.size()), row.refusal) << row.args[0];
    EXPECT_EQ(refusal.empty(), row.refusal.empty()) << row.args[0];
  }
}

TEST(OptionRules, HelpFillsTheSharedEntry) {
  EXPECT_EQ(OptionHelp(*FindOptionRule("weld-gap")),
            "  --weld-gap MM                 the gap a butt seam leaves open, 0 to 10\n"
            "                                (default 0; 0 to 1 on 0.8 to 1 mm sheet): one\n"
            "                                straight edge of every piece moves in, parallel\n"
            "                                to itself, by the gap; not with\n"
            "                                --seam-allowance\n");
  EXPECT_EQ(OptionHelp(*FindOptionRule("nest-mirror")),
            "  --nest-mirror                 let the nest turn pieces over as well\n");
  // Every entry within 79 columns.
  for (const OptionRule& rule : OptionRules()) {
    const std::string help = OptionHelp(rule);
    for (std::size_t at = 0, end; at < help.size(); at = end + 1) {
      end = help.find('\n', at);
      EXPECT_LE(end - at, 79u) << rule.option;
    }
  }
}

TEST(OptionRules, InputsAreRefusedByTheFormsLabels) {
  ChamberDesign design;
  design.portWidth = 0.0;
  EXPECT_EQ(FormInputsProblem(design).value_or(""),
            "Exhaut port width must be a number greater than 0.");
  design = ChamberDesign();
  design.rpm = -1.0;
  EXPECT_EQ(FormInputsProblem(design).value_or(""), "Engine RPM must be a number greater than 0.");
  EXPECT_EQ(FormInputsProblem(ChamberDesign()), std::nullopt);
  for (const DesignInput& input : kDesignInputs) {
    if (input.option != "port-width") {
      EXPECT_EQ(InputFormLabel(input), input.label);
    }
  }
}

}  // namespace
