// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/parameter_report.h"

#include <cerrno>
#include <iterator>
#include <filesystem>
#include <system_error>

#include "report/echo_text.h"
#include "report/format_value.h"
#include "report/number_reading.h"
#include "report/replace_file.h"

namespace {

// The report's lines in order: the text before the figure (its separator
// included), the text after it, and the figure.
struct ReportLine {
  const char* label;
  const char* unit;
  double (*value)(const ChamberDesign&);
};

using D = ChamberDesign;

// The order of these rows fixes both the written report and how ReadParameterReport reads it: line
// n is checked against row n-1. The first eight rows must stay in kInputs order, and their unit is
// empty, so an input line ends with its figure.
const ReportLine kLines[26] = {
    {"Displacement : ", "", [](const D& d) { return d.displacement; }},
    {"Exhaust phase duration : ", "", [](const D& d) { return d.exhaustDuration; }},
    {"Exhaust port height : ", "", [](const D& d) { return d.portHeight; }},
    {"Exhaust port width : ", "", [](const D& d) { return d.portWidth; }},
    {"Exhaust in cylinder : ", "", [](const D& d) { return d.exhaustInCylinder; }},
    {"Power : ", "", [](const D& d) { return d.power; }},
    {"Engine RPM : ", "", [](const D& d) { return d.rpm; }},
    {"Horn coefficient: ", "", [](const D& d) { return d.hornCoefficient; }},
    {"D0 : ", " mm", [](const D& d) { return d.D0; }},
    {"D1 : ", " mm", [](const D& d) { return d.D1; }},
    {"D2 : ", " mm", [](const D& d) { return d.D2; }},
    {"D3 : ", " mm", [](const D& d) { return d.D3; }},
    {"D4 : ", " mm", [](const D& d) { return d.D4; }},
    {"D5 : ", " mm", [](const D& d) { return d.D5; }},
    {"D6 : ", " mm", [](const D& d) { return d.D6; }},
    {"D7 : ", " mm", [](const D& d) { return d.D7; }},
    {"L01 : ", " mm", [](const D& d) { return d.L01; }},
    {"L12 : ", " mm", [](const D& d) { return d.L12; }},
    {"L23 : ", " mm", [](const D& d) { return d.L23; }},
    {"L34 : ", " mm", [](const D& d) { return d.L34; }},
    {"L45 : ", " mm", [](const D& d) { return d.L45; }},
    {"L56 : ", " mm", [](const D& d) { return d.L56; }},
    {"L67 : ", " mm", [](const D& d) { return d.L67; }},
    {"Total Length : ", " mm", [](const D& d) { return d.TotalLength(); }},
    {"Total Length without stinger: ", " mm", [](const D& d) { return d.LengthWithoutStinger(); }},
    {"Total Tuned Length (piston face to middle of baffle cone) : ", " mm",
     [](const D& d) { return d.TunedLengthToBaffleMiddle(); }},
};

// The inputs the first eight lines hold, in record order.
double ChamberDesign::* const kInputs[8] = {
    &D::displacement, &D::exhaustDuration, &D::portHeight, &D::portWidth,
    &D::exhaustInCylinder, &D::power, &D::rpm, &D::hornCoefficient,
};

// What the report's line `number` (from 1) should read, for a message.
std::string Expected(std::size_t number) {
  // number counts from 1 and must be at most 26.
  const ReportLine& line = kLines[number - 1];
  return std::string(line.label) + "NUMBER" + line.unit;
}

}  // namespace

// Each line is label, FormatValue's padded figure and unit. For example, D0 = 37.41 gives "D0 :
// 37.41 mm", with one pad space because "37.41" has five characters.
std::string ParameterReportText(const ChamberDesign& d) {
  // The totals are worked out here, from the record as it is now.
  std::string text;
  text.reserve(1024);
  for (const ReportLine& line : kLines) {
    text += line.label;
    text += FormatValue(line.value(d));
    text += line.unit;
    text += '\n';
  }
  return text;
}

std::optional<std::string> ReadParameterReport(std::string_view text, ChamberDesign& design) {
  // The inputs are gathered here and copied into design only after the whole report has passed, so
  // any problem leaves design untouched.
  double inputs[8] = {};
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' is still read, while a text ending in '\n' stops the loop without
    // reading an empty extra line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (++number > std::size(kLines)) {
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      return "line " + std::to_string(number) + ": a report has 26 lines, and this one more";
    }
    const ReportLine& expected = kLines[number - 1];
    const std::string_view unit = expected.unit;
    // The size check keeps the label and unit from overlapping. For example, "D0 : mm" starts with
    // "D0 : " and ends with " mm", but its 7 characters are fewer than 5 + 3, so it is refused.
    const bool framed = line.starts_with(expected.label) && line.ends_with(unit) &&
                        line.size() >= std::string_view(expected.label).size() + unit.size();
    std::optional<double> value;
    if (framed) {
      line.remove_prefix(std::string_view(expected.label).size());
      line.remove_suffix(unit.size());
      // ParseNumber accepts blanks around the figure, so FormatValue's padding reads back.
      value = ParseNumber(line);
    }
    // The message quotes the whole line when its label or unit does not match, but only the figure
    // when the frame matched and the number did not.
    if (!value) {
      return "line " + std::to_string(number) + ": " + EchoText(line) + " is not \"" +
             Expected(number) + "\"";
    }
    if (number <= std::size(inputs)) inputs[number - 1] = *value;
  }
  if (number < std::size(kLines)) {
    return "line " + std::to_string(number + 1) + ": the report ends here; \"" +
           Expected(number + 1) + "\" and the lines after it are missing";
  }
  for (std::size_t i = 0; i < std::size(inputs); ++i) design.*kInputs[i] = inputs[i];
  return std::nullopt;
}

bool WriteParameterReport(const ChamberDesign& design, std::u16string_view path) {
  // An empty path fails with ENOENT before the filesystem is touched.
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  std::filesystem::path target;
  try {
    target = std::filesystem::path(std::u16string(path));  // UTF-16 to the UTF-8 file name
  } catch (const std::exception&) {
    errno = EILSEQ;  // unpaired surrogate: no file name can be made of it
    return false;
  }
  // The whole report text is built before ReplaceFile receives it.
  return ReplaceFile(target, ParameterReportText(design));
}
