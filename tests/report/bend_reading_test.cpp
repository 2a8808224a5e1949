// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/bend_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each text must read as SECTION=ANGLE/SEGMENTS[@ROLL]. A missing roll reads as 0 and spaces
// around the roll are allowed. A roll of 450 is kept as it is. The angle "+1e1" reads as 10 and
// segments "3.0" read as 3.
TEST(BendReading, ReadsSectionAngleSegmentsAndRoll) {
  struct Case {
    const char* text;
    SectionBend bend;
  };
  const Case cases[] = {
      {"header=90/4", {"header", 90.0, 4, 0.0}},
      {"diffuser-cone-1=12.5/2@-90", {"diffuser-cone-1", 12.5, 2, -90.0}},
      {"stinger=180/36@ 450 ", {"stinger", 180.0, 36, 450.0}},
      {"belly=+1e1/3.0", {"belly", 10.0, 3, 0.0}},
  };
  for (const Case& c : cases) {
    const BendReading reading = ReadBend("--bend", c.text);
    // When a text is refused, the problem text is shown beside it.
    ASSERT_TRUE(reading.bend) << c.text << ": " << reading.problem;
    EXPECT_EQ(reading.bend->section, c.bend.section);
    EXPECT_EQ(reading.bend->angle, c.bend.angle);
    EXPECT_EQ(reading.bend->segments, c.bend.segments);
    EXPECT_EQ(reading.bend->roll, c.bend.roll);
  }
}

// Each message starts with the option name and quotes the piece at fault. Section names are case
// sensitive. The angle must lie above 0 and at most 180, the segments must be whole numbers from 2
// to 36, and the roll must be finite; an empty roll or NaN is refused.
TEST(BendReading, NamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"header", "--bend: \"header\" is not SECTION=ANGLE/SEGMENTS[@ROLL]"},
      {"header=90", "--bend: \"header=90\" is not SECTION=ANGLE/SEGMENTS[@ROLL]"},
      {"Header=90/4",
       "--bend: \"Header\" is not a section; name one of header, diffuser-cone-1, "
       "diffuser-cone-2, diffuser-cone-3, belly, baffle-cone, stinger"},
      {"header=0/4", "--bend: the angle \"0\" is not a number above 0 and at most 180 (degrees)"},
      {"header=180.5/4",
       "--bend: the angle \"180.5\" is not a number above 0 and at most 180 (degrees)"},
      {"header=nan/4", "--bend: the angle \"nan\" is not a number above 0 and at most 180 (degrees)"},
      {"header=90/1", "--bend: the segments \"1\" are not a whole number from 2 to 36"},
      {"header=90/37", "--bend: the segments \"37\" are not a whole number from 2 to 36"},
      {"header=90/2.5", "--bend: the segments \"2.5\" are not a whole number from 2 to 36"},
      {"header=90/4@", "--bend: the roll \"\" is not a finite number (degrees)"},
      {"header=90/4@inf", "--bend: the roll \"inf\" is not a finite number (degrees)"},
  };
  for (const Case& c : cases) {
    const BendReading reading = ReadBend("--bend", c.text);
    EXPECT_FALSE(reading.bend) << c.text;
    EXPECT_EQ(reading.problem, c.problem);
  }
}

// AddBend answers nullopt on success and a message on a second bend for a section. The duplicate
// is not added, so two bends remain and the first belly bend keeps its angle of 30.
TEST(BendReading, OneBendPerSection) {
  std::vector<SectionBend> bends;
  EXPECT_EQ(AddBend("--bend", "belly=30/3", bends), std::nullopt);
  EXPECT_EQ(AddBend("--bend", "header=30/2", bends), std::nullopt);
  EXPECT_EQ(AddBend("--bend", "belly=40/3", bends),
            "--bend: belly is bent twice; give one bend for each section");
  ASSERT_EQ(bends.size(), 2u);
  EXPECT_EQ(bends[0].angle, 30.0);
}

// Every seam name reads to a place whose name is the same text again. The lookup is case sensitive
// and an empty name finds nothing.
TEST(BendReading, SeamPlaces) {
  for (const char* name : {"inside", "outside", "top", "bottom"}) {
    const std::optional<SeamPlace> place = FindSeamPlace(name);
    ASSERT_TRUE(place) << name;
    EXPECT_EQ(SeamPlaceName(*place), name);
  }
  EXPECT_EQ(FindSeamPlace("Inside"), std::nullopt);
  EXPECT_EQ(FindSeamPlace(""), std::nullopt);
}

}  // namespace
