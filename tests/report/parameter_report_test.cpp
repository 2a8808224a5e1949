// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/parameter_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "calc/compute_chamber.h"
#include "tests/support/default_report.h"

// kDefaultReport is the exact text for a default design after ComputeChamber.
TEST(ParameterReportText, DefaultDesignGivesTheKnownReport) {
  ChamberDesign d;
  ComputeChamber(d);
  EXPECT_EQ(ParameterReportText(d), kDefaultReport);
}

// ComputeChamber is not called, so the three total lines must come from these four fields as set.
TEST(ParameterReportText, TotalsUseThePresentRecord) {
  ChamberDesign d;
  d.tunedLength = 800;
  d.exhaustInCylinder = 50;
  d.L67 = 100;
  d.L56 = 200;
  const std::string text = ParameterReportText(d);
  EXPECT_NE(text.find("\nTotal Length : 850.00 mm\n"
                      "Total Length without stinger: 750.00 mm\n"
                      "Total Tuned Length (piston face to middle of baffle cone) : 700.00 mm\n"),
            std::string::npos);
}

// A zero displacement makes D2 NaN, yet its line keeps the label and unit. An RPM wider than six
// characters stays on its own line.
TEST(ParameterReportText, WideAndNonFiniteFiguresKeepTheirLine) {
  ChamberDesign d;
  d.displacement = 0.0;
  d.rpm = 12345.678;
  d.power = 12.0;
  ComputeChamber(d);
  const std::string text = ParameterReportText(d);
  EXPECT_NE(text.find("Displacement :   0.00\n"), std::string::npos);
  EXPECT_NE(text.find("Engine RPM : 12345.68\n"), std::string::npos);
  EXPECT_NE(text.find("D2 :    nan mm\n"), std::string::npos);
}

// A saved report opens again as the design it was saved from: its inputs,
// to the two decimals it shows; the dimensions are recomputed, not read.
TEST(ReadParameterReport, GivesBackTheInputsOfTheSavedDesign) {
  ChamberDesign saved;
  saved.displacement = 249.5;
  saved.rpm = 11250.0;
  saved.power = 0.0;  // D2 and D3 are NaN: still a report
  saved.hornCoefficient = 1.875;
  ComputeChamber(saved);
  // The check is repeated with CRLF endings and a trailing blank line, which the reader must also
  // accept.
  for (const bool crlf : {false, true}) {
    std::string text = ParameterReportText(saved);
    if (crlf) {
      // Stepping to at + 2 skips the inserted \r and its \n, so each line break gets exactly one
      // \r.
      for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, "\r");
      }
      text += "\r\n";  // a blank line at the end, as editors leave one
    }
    ChamberDesign opened;
    ASSERT_EQ(ReadParameterReport(text, opened), std::nullopt) << text;
    EXPECT_EQ(opened.displacement, 249.5);
    EXPECT_EQ(opened.exhaustDuration, saved.exhaustDuration);
    EXPECT_EQ(opened.portHeight, saved.portHeight);
    EXPECT_EQ(opened.portWidth, saved.portWidth);
    EXPECT_EQ(opened.exhaustInCylinder, saved.exhaustInCylinder);
    EXPECT_EQ(opened.power, 0.0);
    EXPECT_EQ(opened.rpm, 11250.0);
    EXPECT_EQ(opened.hornCoefficient, 1.88);  // as the report shows it
    ComputeChamber(opened);
    // After recomputing, the start of the reopened design's report matches the saved one.
    EXPECT_EQ(ParameterReportText(opened).substr(0, 40), ParameterReportText(saved).substr(0, 40));
  }
}

struct BadReport {
  const char* what;
  std::string text;
  std::string message;
};

std::string DefaultReportWith(std::size_t line, const std::string& replacement) {
  std::string text = kDefaultReport;
  std::size_t start = 0;
  for (std::size_t i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  return text.replace(start, text.find('\n', start) - start, replacement);
}

class ReadParameterReportRefuses : public testing::TestWithParam<BadReport> {};

// power is set to 31 first, so the test can show that a refused report leaves the design
// untouched.
TEST_P(ReadParameterReportRefuses, NamingTheLineThatIsWrong) {
  ChamberDesign design;
  design.power = 31.0;
  const std::optional<std::string> problem = ReadParameterReport(GetParam().text, design);
  ASSERT_TRUE(problem) << GetParam().what;
  EXPECT_EQ(*problem, GetParam().message) << GetParam().what;
  EXPECT_EQ(design.power, 31.0) << "the design is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadParameterReportRefuses,
    testing::Values(
        BadReport{"empty", "", "line 1: the report ends here; \"Displacement : NUMBER\" and the lines "
                               "after it are missing"},
        BadReport{"a PDF", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n",
                  "line 1: \"%PDF-1.7\" is not \"Displacement : NUMBER\""},
        BadReport{"an input not a number", DefaultReportWith(3, "Exhaust port height : abc"),
                  "line 3: \"abc\" is not \"Exhaust port height : NUMBER\""},
        BadReport{"a decimal comma", DefaultReportWith(7, "Engine RPM : 9800,00"),
                  "line 7: \"9800,00\" is not \"Engine RPM : NUMBER\""},
        BadReport{"lines swapped", DefaultReportWith(1, "Power :  27.00"),
                  "line 1: \"Power :  27.00\" is not \"Displacement : NUMBER\""},
        BadReport{"a dimension without its unit", DefaultReportWith(12, "D3 :  99.51"),
                  "line 12: \"D3 :  99.51\" is not \"D3 : NUMBER mm\""},
        BadReport{"cut short", std::string(kDefaultReport).substr(0, std::string(kDefaultReport).rfind("Total Length :")),
                  "line 24: the report ends here; \"Total Length : NUMBER mm\" and the lines "
                  "after it are missing"},
        BadReport{"one line too many", std::string(kDefaultReport) + "Notes : rolled from 1 mm steel\n",
                  "line 27: a report has 26 lines, and this one more"}),
    [](const testing::TestParamInfo<BadReport>& param) {
      // Every character that is not a letter or digit becomes an underscore, so "a PDF" names the
      // test a_PDF.
      std::string name = param.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });
