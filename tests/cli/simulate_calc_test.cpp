// SPDX-License-Identifier: GPL-3.0-or-later
// tubrix-calc --simulate and --simulate-sweep: the options, their refusals,
// and the table, JSON and CSV read back as a user's script would.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace {

using Json = nlohmann::json;

class SimulateCalc : public ProgramTest {};

TEST_F(SimulateCalc, RefusesOptionsOutOfRangeOrOutOfPlace) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--simulate", "--sim", "cfl=1.5"}, "--sim: cfl 1.5 is out of range: above 1"},
      {{"--simulate", "--sim", "release-pressure=0"},
       "--sim: release-pressure 0 bar is out of range: at or below 0"},
      {{"--simulate", "--sim", "ambient-pressure=-1"},
       "--sim: ambient-pressure -1 bar is out of range: at or below 0"},
      {{"--simulate", "--sim", "turbo=2"},
       "--sim: \"turbo\" is not a figure of the model; --help lists them"},
      {{"--simulate", "--sim", "cfl"},
       "--sim: \"cfl\" is not NAME=VALUE, such as release-pressure=6"},
      {{"--simulate", "--sim", "cfl=0.5", "--sim", "cfl=0.6"},
       "--sim: cfl is given twice; give it once"},
      {{"--sim", "cfl=0.5"},
       "--sim sets a figure of the simulation; give --simulate or --simulate-sweep"},
      {{"--simulate", "--simulate-sweep", "rpm=9000:9500:500"},
       "--simulate, --simulate-sweep and --simulate-case each run the simulation; give one"},
      {{"--simulate-sweep", "power=20:30:5"},
       "--simulate-sweep: \"power\" is not rpm; the simulation sweeps the speed"},
      {{"--simulate-sweep", "rpm=1000:100000:100"},
       "--simulate-sweep: \"rpm=1000:100000:100\": 991 speeds; at most 200"},
      {{"--simulate-sweep", "rpm=-500:500:500"},
       "--simulate-sweep: \"rpm=-500:500:500\": every speed must be greater than 0"},
      {{"--simulate", "--format", "report"},
       "--simulate and --simulate-sweep write --format table, json or csv, not report"},
      {{"--simulate", "-o", "x.txt"},
       "--simulate and --simulate-sweep write one design's simulation to standard output; leave "
       "out --sweep, "
       "--batch, --svg, -o and --tuned-length"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Calc(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tubrix-calc: " + c.message);
  }
}

// A design whose header would be shorter than nothing, and a model whose
// figures do not fit together, are refused in one line; a run that breaks
// down says where and when and prints no figures.
TEST_F(SimulateCalc, RefusesWhatCannotBeSimulated) {
  ProgramResult r = Calc({"--simulate", "--exhaust-in-cylinder", "500"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find(": length")), "tubrix-calc: header");
  r = Calc({"--simulate", "--sim", "rod-length=20"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tubrix-calc: --sim: rod-length must be more than half the stroke\n");
  r = Calc({"--simulate", "--sim", "release-pressure=10000", "--sim", "cfl=1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "tubrix-calc: the simulation broke down (NaN or a pressure at or below 0) 10 mm from "
            "the port, in "
            "cycle 1 at 90.6 degrees after TDC\n");
}

// The JSON has every figure and the trace at every degree, which the CSV
// repeats; the table names the waves.
TEST_F(SimulateCalc, WritesTheTraceAsJsonCsvAndTable) {
  const ProgramResult json = Calc({"--simulate", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json j = Json::parse(json.out);
  EXPECT_EQ(j["rpm"], 9800);
  EXPECT_EQ(j["exhaustCloses"], 270.4);
  EXPECT_EQ(j["trace"]["port"].size(), 360u);
  EXPECT_TRUE(j["trace"]["cylinder"][359].is_null());
  EXPECT_EQ(j["model"]["cfl"], 0.8);
  EXPECT_LT(j["cycleChange"].get<double>(), 0.5);
  const ProgramResult csv = Calc({"--simulate", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "angle,port,cylinder");
  std::getline(lines, line);
  const double port = std::stod(line.substr(line.find(',') + 1));
  EXPECT_EQ(port, j["trace"]["port"][0].get<double>());
  const ProgramResult table = Calc({"--simulate"});
  EXPECT_EQ(table.out.substr(0, table.out.find('\n')),
            "Wave-action simulation at 9800 rpm (the design's speed: 9800 rpm)");
  EXPECT_NE(table.out.find("  baffle cone's plugging pulse   "), std::string::npos);
}

// --help lists every figure of the model with its unit, from the model's
// own table, and the options' completion reads them from there.
TEST_F(SimulateCalc, HelpListsTheModelsFigures) {
  const std::string help = Calc({"--help"}).out;
  for (const char* line :
       {"\n  release-pressure (bar)        cylinder pressure at exhaust opening",
        "\n  cfl                           Courant number of the time step (default 0.8)\n",
        "\n  gas-constant (J/(kg K))", "\n  --simulate-case FILE.json     ",
        "\n  --simulate-sweep rpm=FROM:TO:STEP\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  EXPECT_LT(help.find("Figures of the simulation's model"), help.find("\nExamples:\n"));
}

TEST_F(SimulateCalc, SweepFindsWhereThePipeWorks) {
  const ProgramResult r = Calc({"--simulate-sweep", "rpm=9000:10500:750", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(r.out);
  ASSERT_EQ(j["speeds"].size(), 3u);
  EXPECT_EQ(j["speeds"][1]["rpm"], 9750);
  EXPECT_LE(j["worksFromRpm"].get<double>(), j["bestRpm"].get<double>());
  EXPECT_GE(j["worksToRpm"].get<double>(), j["bestRpm"].get<double>());
  const ProgramResult csv = Calc({"--simulate-sweep", "rpm=9000:10500:750", "--format", "csv"});
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 4);
}

}  // namespace

namespace {

class SimulateCaseCalc : public ProgramTest {
 protected:
  ProgramResult RunCase(const std::string& json, std::vector<std::string> more = {}) const {
    const ProgramResult written = Shell("cat > case.json <<'END'\n" + json + "\nEND");
    EXPECT_EQ(written.status, 0);
    std::vector<std::string> args = {"--simulate-case", "case.json"};
    args.insert(args.end(), more.begin(), more.end());
    return Calc(args);
  }
};

constexpr const char* kTube =
    R"({"pipe": [{"length": 1000, "diameter": 50}], "cells": 100, "end-time": 0.5,
        "initial": [{"from": 0, "to": 500, "pressure": 1.2, "temperature": 300},
                    {"from": 500, "to": 1000, "pressure": 1.0, "temperature": 300}],
        "inlet": {"kind": "closed"}, "outlet": {"kind": "open", "pressure": 1.0, "temperature": 300},
        "probes": [250]})";

// A pipe alone: the state along it at the end, as CSV and JSON alike.
TEST_F(SimulateCaseCalc, RunsAPipeFromItsInitialStates) {
  const ProgramResult csv = RunCase(kTube, {"--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "x,density,velocity,pressure,temperature");
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 101);
  const ProgramResult json = RunCase(kTube, {"--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json j = Json::parse(json.out);
  EXPECT_EQ(j["x"].size(), 100u);
  EXPECT_EQ(j["x"][0], 5);
  EXPECT_EQ(j["probes"][0]["pressure"][0], 1.2);
  // The shock has run towards the outlet, the rarefaction towards the inlet.
  EXPECT_GT(j["velocity"][50].get<double>(), 10.0);
}

// Each refusal names the key it is about.
TEST_F(SimulateCaseCalc, RefusesACaseNamingTheKey) {
  struct Case {
    std::string json;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"[1, 2]", "\"case.json\": not a JSON object"},
      {"{\"pipe\": 3}", "\"case.json\": pipe is not an array"},
      {R"({"pipe": [{"length": -5, "diameter": 50}], "cells": 10, "end-time": 1,
           "initial": [{"from": 0, "to": 10, "pressure": 1, "temperature": 300}],
           "inlet": {"kind": "closed"}, "outlet": {"kind": "closed"}})",
       "\"case.json\": section 1: length -0.005 m is not a finite number > 0"},
      {R"({"pipe": [{"length": 5}]})", "\"case.json\": pipe[1].inlet is missing"},
      {R"({"pipe": [{"length": 1000, "diameter": 50}], "cells": 10, "end-time": 1, "cfl": 2,
           "initial": [{"from": 0, "to": 1000, "pressure": 1, "temperature": 300}],
           "inlet": {"kind": "closed"}, "outlet": {"kind": "closed"}})",
       "\"case.json\": cfl 2 is out of range: above 0, at most 1"},
      {R"({"pipe": [{"length": 1000, "diameter": 50}], "cells": 10, "end-time": 1,
           "initial": [{"from": 0, "to": 1000, "pressure": 0, "temperature": 300}],
           "inlet": {"kind": "closed"}, "outlet": {"kind": "shut"}})",
       "\"case.json\": outlet.kind: \"shut\" is not closed, open or transmissive"},
      {R"({"pipe": [{"length": 1000, "diameter": 50}], "engine": {"rpm": 9800, "sim": {"cfl": 3}}})",
       "\"case.json\": engine.sim: cfl 3 is out of range: above 1"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = RunCase(c.json);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tubrix-calc: " + c.message + "\n");
  }
  const ProgramResult r = Calc({"--simulate-case", "case.json", "--rpm", "9000"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "tubrix-calc: --simulate-case takes the design from its file; leave out --rpm");
}

// A builder's own pipe on the engine: the same report as --simulate.
TEST_F(SimulateCaseCalc, RunsAnExistingPipeOnTheEngine) {
  const ProgramResult r = RunCase(
      R"({"pipe": [{"length": 52, "inlet": 33.4, "outlet": 37.4}, {"length": 290, "inlet": 37.4, "outlet": 80},
                   {"length": 200, "diameter": 80}, {"length": 200, "inlet": 80, "outlet": 21},
                   {"length": 200, "diameter": 21}],
          "engine": {"rpm": 9000, "sim": {"release-pressure": 6}}})",
      {"--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(r.out);
  EXPECT_EQ(j["rpm"], 9000);
  EXPECT_EQ(j["model"]["release-pressure"], 6);
  EXPECT_EQ(j["trace"]["port"].size(), 360u);
}

}  // namespace
