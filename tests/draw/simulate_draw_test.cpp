// SPDX-License-Identifier: GPL-3.0-or-later
// tubrix-draw --simulate and --simulate-sweep: the charts, read back from
// the written files, and their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace {

class SimulateDraw : public ProgramTest {};

// The trace's chart names its speed and marks the ports' timing and the
// waves by their angles, in its text as in its <desc>.
TEST_F(SimulateDraw, TraceChartMarksTheWaves) {
  const ProgramResult r = Draw({"--simulate", "-o", "trace.svg"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = Shell("cat trace.svg").out;
  EXPECT_NE(svg.find("<title>Pressure at the exhaust port over one cycle at 9800 rpm (sized for "
                     "9800 rpm)</title>"),
            std::string::npos);
  EXPECT_NE(svg.find("exhaust opening at 89.6 degrees to the next; the exhaust closes at 270.4"),
            std::string::npos);
  for (const char* label : {">EO<", ">EC<", ">suction<", ">plug<", ">exhaust port<"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  const ProgramResult pdf = Draw({"--simulate", "-o", "trace.pdf"});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(Shell("head -c 5 trace.pdf").out, "%PDF-");
}

TEST_F(SimulateDraw, SweepChartMarksTheDesignSpeed) {
  const ProgramResult r = Draw({"--simulate-sweep", "rpm=9000:10500:750", "-o", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(">sized<"), std::string::npos);
  EXPECT_NE(r.out.find("from 9000 to 10500 rpm; the design was sized for 9800 rpm."),
            std::string::npos);
}

TEST_F(SimulateDraw, RefusesWhatAChartCannotBe) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--simulate", "-o", "t.dxf"},
       "--simulate draws a chart to a CHART.svg or CHART.pdf, not a DXF"},
      {{"--simulate", "--sim", "cfl=2", "-o", "t.svg"}, "--sim: cfl 2 is out of range: above 1"},
      {{"--sim", "cfl=0.5", "-o", "t.svg"},
       "--sim sets a figure of the simulation; give --simulate or --simulate-sweep"},
      {{"--simulate", "--sweep", "rpm=9000:9500:250", "-o", "t.svg"},
       "--simulate and --simulate-sweep draw a chart; leave out --sweep, --stock, --kerf, --bend "
       "and --seam-at"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Draw(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tubrix-draw: " + c.message);
  }
}

}  // namespace
