// SPDX-License-Identifier: GPL-3.0-or-later
// tubrix-draw with bent sections: the options' refusals and the segments on
// the drawings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace {

class BendDraw : public ProgramTest {};

TEST_F(BendDraw, RefusesBendsWhereTheyDoNotApply) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"-o", "c.svg", "--seam-at", "outside"},
       "--seam-at places the seams of bent segments; give a --bend"},
      {{"-o", "c.svg", "--profile-only", "--bend", "belly=30/3"},
       "--bend and --seam-at shape the flat patterns, which --profile-only leaves out"},
      {{"-o", "c.svg", "--sweep", "rpm=9000:9500:250", "--bend", "belly=30/3"},
       "--sweep draws a chart; leave out --bend and --seam-at"},
      {{"-o", "c.dxf", "--bend", "belly=30"},
       "--bend: \"belly=30\" is not SECTION=ANGLE/SEGMENTS[@ROLL]"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Draw(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tubrix-draw: " + c.message);
  }
  const ProgramResult tight = Draw({"-o", "c.dxf", "--bend", "belly=180/19"});
  EXPECT_EQ(tight.status, 2);
  EXPECT_EQ(tight.err,
            "tubrix-draw: Belly: a 180 degree bend in 19 segments is too tight for its length: its "
            "joints cross on the inside of the bend; use fewer segments or a smaller angle\n");
}

TEST_F(BendDraw, EverySegmentIsNamedOnTheDrawings) {
  const ProgramResult dxf = Shell("\"$TUBRIX_DRAW\" -o bent.dxf --bend diffuser-cone-1=90/4 "
                                  "--bend stinger=30/2@90 --seam-allowance 6");
  ASSERT_EQ(dxf.status, 0) << dxf.err;
  const ProgramResult text = Shell("cat bent.dxf");
  for (const char* name : {"Diffuser cone 1, segment 1 of 4", "Diffuser cone 1, segment 4 of 4",
                           "Stinger, segment 2 of 2", "within 0.01 mm of the true curves",
                           "inside", "outside"}) {
    EXPECT_NE(text.out.find(name), std::string::npos) << name;
  }
  const ProgramResult pdf = Shell("\"$TUBRIX_DRAW\" -o bent.pdf --bend diffuser-cone-1=90/4 && "
                                  "pdftotext bent.pdf - | grep -c 'segment . of 4'");
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_GE(std::stoi(pdf.out), 4);
}

// A weld gap on segments is named under each, with the edge it is taken off
// (a pipe segment's right, a cone segment's left) and the curves as cut.
TEST_F(BendDraw, SegmentFiguresGiveTheWeldGap) {
  const ProgramResult svg = Shell("\"$TUBRIX_DRAW\" -o bent.svg --bend header=30/2 --bend "
                                  "diffuser-cone-1=90/4 --weld-gap 1 && cat bent.svg");
  ASSERT_EQ(svg.status, 0) << svg.err;
  const auto count = [&svg](const std::string& text) {
    int found = 0;
    for (std::size_t at = svg.out.find(text); at != std::string::npos;
         at = svg.out.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_EQ(count("weld gap 1.00 mm off the right edge (butt seam)"), 2);  // the header's
  // The cone's four segments and the five straight pieces.
  EXPECT_EQ(count("weld gap 1.00 mm off the left edge (butt seam)"), 4 + 5);
  // The header's first segment starts square: the pipe's width, 1 mm short.
  EXPECT_NE(svg.out.find("curves as cut: start 116.53, end "), std::string::npos) << svg.out;
  EXPECT_EQ(count("curves as cut: start "), 2 + 4);
}

// Page 1 of the PDF draws the bent chamber's views beside the profile, with
// the box the SVG gives too; a top view only when a bend is rolled, and no
// views at all for a straight chamber.
TEST_F(BendDraw, PdfFirstPageShowsTheViews) {
  struct Case {
    std::string bends;
    bool views;
    bool top;
  };
  for (const Case& c : {Case{"", false, false}, Case{"--bend diffuser-cone-1=90/4", true, false},
                        Case{"--bend diffuser-cone-1=90/4@90", true, true}}) {
    SCOPED_TRACE(c.bends);
    const ProgramResult page = Shell("\"$TUBRIX_DRAW\" -o c.pdf " + c.bends +
                                     " && pdftotext -f 1 -l 1 -layout c.pdf -");
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out.find("Side view, first bend's plane, 1:") != std::string::npos, c.views);
    EXPECT_EQ(page.out.find("Top view 1:") != std::string::npos, c.top);
    const ProgramResult box =
        Shell("\"$TUBRIX_DRAW\" -o c.svg " + c.bends + " && grep -o 'Box L[^<]*' c.svg");
    if (!c.views) {
      EXPECT_EQ(box.out, "");
      continue;
    }
    ASSERT_FALSE(box.out.empty());
    EXPECT_NE(page.out.find(box.out.substr(0, box.out.size() - 1)), std::string::npos) << box.out;
  }
}

}  // namespace
