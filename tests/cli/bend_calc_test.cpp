// SPDX-License-Identifier: GPL-3.0-or-later
// tubrix-calc with bent sections: the options, their refusals and what
// json and table list, read back as a user's script would.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace {

using Json = nlohmann::json;

class BendCalc : public ProgramTest {};

TEST_F(BendCalc, RefusesBendsWhereTheyDoNotApply) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--bend", "header=30/2"},
       "--bend and --seam-at shape the pieces of --format json or table"},
      {{"--bend", "header=30/2", "--format", "csv"},
       "--bend and --seam-at shape the pieces of --format json or table"},
      {{"--format", "json", "--seam-at", "top"},
       "--seam-at places the seams of bent segments; give a --bend"},
      {{"--format", "json", "--seam-at", "side", "--bend", "header=30/2"},
       "--seam-at: \"side\" is not inside, outside, top or bottom"},
      {{"--svg", "c.svg", "--bend", "header=30/2"},
       "--svg draws one straight design; leave out --bend and --seam-at"},
      {{"--sweep", "rpm=9000:9500:250", "--bend", "header=30/2"},
       "--sweep lists designs; leave out --bend and --seam-at"},
      {{"--batch", "--bend", "header=30/2"}, "--batch writes CSV; leave out --bend and --seam-at"},
      {{"--format", "table", "--bend", "header=30/2", "--bend", "header=20/2"},
       "--bend: header is bent twice; give one bend for each section"},
      {{"--format", "table", "--bend", "muffler=30/2"},
       "--bend: \"muffler\" is not a section; name one of header, diffuser-cone-1, "
       "diffuser-cone-2, diffuser-cone-3, belly, baffle-cone, stinger"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Calc(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tubrix-calc: " + c.message);
    EXPECT_NE(r.err.find("\nusage: tubrix-calc"), std::string::npos) << c.message;
  }
}

TEST_F(BendCalc, RefusesABendTooTightForItsSection) {
  const ProgramResult r = Calc({"--format", "json", "--bend", "belly=180/19"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "tubrix-calc: Belly: a 180 degree bend in 19 segments is too tight for its length: its "
            "joints cross on the inside of the bend; use fewer segments or a smaller angle\n");
}

TEST_F(BendCalc, JsonListsEverySegment) {
  const ProgramResult r = Calc({"--format", "json", "--sheet-thickness", "1", "--bend",
                                "diffuser-cone-1=90/4", "--bend", "stinger=30/2@90", "--seam-at",
                                "outside"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json design = Json::parse(r.out);
  const Json& bends = design.at("bends");
  EXPECT_EQ(bends.at("seamAt"), "outside");
  ASSERT_EQ(bends.at("sections").size(), 2u);
  for (const Json& section : bends.at("sections")) {
    const Json& flat = design.at("sections").at(section.at("section").get<std::size_t>());
    EXPECT_EQ(section.at("id"), flat.at("id"));
    double sum = 0.0;
    for (const Json& segment : section.at("segments")) {
      sum += segment.at("axisLength").get<double>();
      EXPECT_EQ(segment.at("seamAzimuth"), 180.0);
      EXPECT_LT(segment.at("shortestGenerator").get<double>(),
                segment.at("longestGenerator").get<double>());
    }
    EXPECT_NEAR(sum, flat.at("length").get<double>(), 1e-9);
    EXPECT_EQ(section.at("jointGaps").size(), section.at("segments").size() - 1);
  }
  const Json& cone = bends.at("sections")[0];
  EXPECT_EQ(cone.at("segmentCount"), 4);
  EXPECT_EQ(cone.at("jointAngle"), 30.0);
  // Cut and turned by default: no step, the centreline moved outwards.
  EXPECT_EQ(bends.at("method"), "cut-and-turn");
  EXPECT_EQ(cone.at("jointGaps")[0].get<double>(), 0.0);
  EXPECT_GT(cone.at("jointOffsets")[0].get<double>(), 0.1);
  EXPECT_NEAR(cone.at("endDirection").at("z").get<double>(), -1.0, 1e-15);
  EXPECT_EQ(bends.at("sections")[1].at("jointGaps")[0], 0.0);
  EXPECT_EQ(bends.at("sections")[1].at("jointOffsets")[0], 0.0);
  EXPECT_EQ(r.err, "");
  // Down by 90, then 30 more in the plane rolled by 90: towards +y.
  const Json& end = bends.at("endDirection");
  EXPECT_NEAR(end.at("x").get<double>(), 0.0, 1e-15);
  EXPECT_NEAR(end.at("y").get<double>(), 0.5, 1e-15);
  EXPECT_NEAR(end.at("z").get<double>(), -std::sqrt(0.75), 1e-15);
}

// On the exact axis the joints of a cone step by what cut and turn moves
// the centreline, and a step past a quarter of the sheet is warned of, on
// standard error and in the JSON's warnings, naming the joint.
TEST_F(BendCalc, ExactAxisStepsAndWarns) {
  const std::vector<std::string> common = {"--format", "json", "--sheet-thickness", "1",
                                           "--bend", "baffle-cone=60/3"};
  const ProgramResult turned = Calc(common);
  std::vector<std::string> exactArgs = common;
  exactArgs.insert(exactArgs.end(), {"--bend-method", "exact-axis"});
  const ProgramResult exact = Calc(exactArgs);
  ASSERT_EQ(turned.status, 0) << turned.err;
  ASSERT_EQ(exact.status, 0) << exact.err;
  const Json a = Json::parse(turned.out).at("bends");
  const Json b = Json::parse(exact.out).at("bends");
  EXPECT_EQ(b.at("method"), "exact-axis");
  const Json& offsets = a.at("sections")[0].at("jointOffsets");
  const Json& gaps = b.at("sections")[0].at("jointGaps");
  ASSERT_EQ(gaps.size(), 2u);
  for (std::size_t j = 0; j < 2; ++j) {
    // The baffle cone narrows: its axis moves inwards.
    EXPECT_NEAR(-offsets[j].get<double>(), gaps[j].get<double>(), 1e-12);
    EXPECT_GT(gaps[j].get<double>(), 0.25);
  }
  EXPECT_EQ(turned.err, "");
  // The figures a fabricator measured on 1 mm sheet.
  EXPECT_NE(exact.err.find("warning: baffle cone joint 1 (segments 1 and 2) steps 3.34 mm, more "
                           "than a quarter of the 1 mm sheet"),
            std::string::npos)
      << exact.err;
  EXPECT_NE(exact.err.find("baffle cone joint 2 (segments 2 and 3) steps"), std::string::npos)
      << exact.err;
  const Json warnings = Json::parse(exact.out).at("warnings");
  ASSERT_EQ(warnings.size(), 2u) << warnings;
  EXPECT_EQ(warnings[0].at("id"), "baffle-cone-joint-1-step");
}

TEST_F(BendCalc, RefusesSliversAndAnUnknownMethod) {
  const ProgramResult sliver = Calc({"--format", "table", "--sheet-thickness", "1", "--bend",
                                     "header=60/3"});
  EXPECT_EQ(sliver.status, 2);
  EXPECT_NE(sliver.err.find("Header, segment 2 of 3: 2.55 mm long on the inside of the bend, "
                            "shorter than 3 sheet thicknesses (3 mm)"),
            std::string::npos)
      << sliver.err;
  const ProgramResult method =
      Calc({"--format", "table", "--bend", "header=10/2", "--bend-method", "twisted"});
  EXPECT_EQ(method.status, 2);
  EXPECT_NE(method.err.find("--bend-method: \"twisted\" is not cut-and-turn or exact-axis"),
            std::string::npos)
      << method.err;
  const ProgramResult alone = Calc({"--format", "table", "--bend-method", "exact-axis"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--bend-method says how bent segments are joined; give a --bend"),
            std::string::npos)
      << alone.err;
}

TEST_F(BendCalc, TableListsTheSegments) {
  const ProgramResult r =
      Calc({"--format", "table", "--units", "in", "--bend", "stinger=30/2@90"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t bends = r.out.find("\nBends (in, degrees): cut and turned, seams on the inside;");
  ASSERT_NE(bends, std::string::npos) << r.out;
  const std::string tail = r.out.substr(bends);
  EXPECT_NE(tail.find("  Stinger: 30.00 degrees in 2 segments, joints of 30.00, roll 90.00\n"),
            std::string::npos)
      << tail;
  // 217.28 mm / 2 = 108.64 mm = 4.277 in on the axis.
  EXPECT_NE(tail.find("\n       1     4.277   0.0/30.0     4.166     4.388"), std::string::npos) << tail;
  EXPECT_NE(tail.find("    Joint gaps: 0.000\n"), std::string::npos) << tail;
  EXPECT_NE(tail.find("    Centreline offsets at the joints (+ outwards): 0.000\n"),
            std::string::npos)
      << tail;
}

// A weld gap goes with bends: each segment's curves come out short of it,
// in the table and the JSON, and its area less what the gap takes.
TEST_F(BendCalc, WeldGapShortensTheSegmentsCurves) {
  const std::vector<std::string> args = {"--bend", "stinger=30/2", "--weld-gap", "1"};
  std::vector<std::string> json = {"--format", "json"};
  json.insert(json.end(), args.begin(), args.end());
  const ProgramResult r = Calc(json);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json design = Json::parse(r.out);
  EXPECT_EQ(design.at("weldGap"), 1.0);
  int segments = 0;
  for (const Json& piece : design.at("pieces")) {
    if (piece.at("shape") != "segment") continue;
    ++segments;
    // The stinger's square ends: the pipe's width as cut.
    const double whole = piece.at(piece.at("segment") == 1 ? "startCurveLength" : "endCurveLength");
    const double cut =
        piece.at(piece.at("segment") == 1 ? "startCurveCutLength" : "endCurveCutLength");
    EXPECT_NEAR(whole - cut, 1.0, 1e-9);
    // A strip the gap wide along the seam on the inside of the bend, where
    // the cuts run level to within a few micrometres over the gap.
    EXPECT_NEAR(piece.at("gapArea").get<double>(), piece.at("shortestGenerator").get<double>(),
                0.01);
  }
  EXPECT_EQ(segments, 2);

  std::vector<std::string> table = {"--format", "table"};
  table.insert(table.end(), args.begin(), args.end());
  const ProgramResult t = Calc(table);
  ASSERT_EQ(t.status, 0) << t.err;
  const std::size_t row = t.out.find("Stinger, segment 1 of 2");
  ASSERT_NE(row, std::string::npos) << t.out;
  const std::size_t next = t.out.find('\n', row) + 1;
  EXPECT_EQ(t.out.substr(next, t.out.find('\n', next) - next).find(
                "        curves as cut, short of the weld gap: start "),
            0u)
      << t.out;
}

}  // namespace
