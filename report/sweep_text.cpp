// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/sweep_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/char_conv.h"
#include "calc/design_findings.h"
#include "report/design_field.h"
#include "report/design_json.h"
#include "report/json_writer.h"
#include "report/number_text.h"
#include "report/format_value.h"

namespace {

constexpr std::size_t kFigureWidth = 8;  // "1070.62" and a space
constexpr std::size_t kLineWidth = 79;

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A column of figures: always at least one space before the figure, so
// that a figure wider than the column pushes the row on rather than runs
// into its neighbour.
std::string Cell(std::string text) {
  std::string cell = " ";
  return cell.append(RightAligned(std::move(text), kFigureWidth - 1));
}

std::string Shortest(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

// The figures of a row after the swept input, with their headings.
struct Figure {
  std::string_view heading;
  double (*value)(const ChamberDesign&);
};

constexpr std::array<Figure, 18> kFigures = {{
    {"D0", [](const ChamberDesign& d) { return d.D0; }},
    {"D1", [](const ChamberDesign& d) { return d.D1; }},
    {"D2", [](const ChamberDesign& d) { return d.D2; }},
    {"D3", [](const ChamberDesign& d) { return d.D3; }},
    {"D4", [](const ChamberDesign& d) { return d.D4; }},
    {"D5", [](const ChamberDesign& d) { return d.D5; }},
    {"D6", [](const ChamberDesign& d) { return d.D6; }},
    {"D7", [](const ChamberDesign& d) { return d.D7; }},
    {"L01", [](const ChamberDesign& d) { return d.L01; }},
    {"L12", [](const ChamberDesign& d) { return d.L12; }},
    {"L23", [](const ChamberDesign& d) { return d.L23; }},
    {"L34", [](const ChamberDesign& d) { return d.L34; }},
    {"L45", [](const ChamberDesign& d) { return d.L45; }},
    {"L56", [](const ChamberDesign& d) { return d.L56; }},
    {"L67", [](const ChamberDesign& d) { return d.L67; }},
    {"LT", [](const ChamberDesign& d) { return d.TotalLength(); }},
    {"LT-L67", [](const ChamberDesign& d) { return d.LengthWithoutStinger(); }},
    {"Tuned", [](const ChamberDesign& d) { return d.TunedLengthToBaffleMiddle(); }},
}};

// "Other inputs: displacement 124.9, ..." filled into lines of kLineWidth.
std::string OtherInputs(const SweepRange& range, const ChamberDesign& design) {
  std::vector<std::string> words{"Other inputs:"};
  for (const DesignInput& input : kDesignInputs) {
    if (&input == range.input) continue;
    words.back() += words.size() > 1 ? "," : "";
    words.push_back(std::string(input.option) + " " + Shortest(design.*input.member));
  }
  std::string text = words.front();
  std::size_t lineStart = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (text.size() - lineStart + 1 + words[i].size() > kLineWidth) {
      text += "\n ";
      lineStart = text.size() - 1;
    }
    text += " " + words[i];
  }
  return text + "\n";
}

// The decimals a value needs to be written exactly: those of its shortest
// text, fixed or scientific ("0.001" 3, "2.5e-07" 8, "250" 0, "1e+20" 0).
int DecimalsOf(double value) {
  char text[32];
  const auto end = tubrix::ToChars(std::begin(text), std::end(text), value).ptr;
  const std::string_view written(text, static_cast<std::size_t>(end - text));
  const std::size_t e = std::min(written.find('e'), written.size());
  const std::size_t point = written.find('.');
  const int fraction = point < e ? static_cast<int>(e - point - 1) : 0;
  int exponent = 0;
  if (e < written.size()) {
    std::from_chars(written.data() + e + 1 + (written[e + 1] == '+' ? 1 : 0), end, exponent);
  }
  return std::max(0, fraction - exponent);
}

// The swept input's column: two decimals as every figure has, or as many
// as the range's ends and step need, so that 0:0.003:0.001 reads 0.001,
// 0.002 and not 0.00 on every row. A range that needs more decimals than a
// double holds is written in the shortest text of each value.
std::string SweptValueText(const SweepRange& range, double value) {
  if (!std::isfinite(value)) return FormatValue(value);
  constexpr int kMostDecimals = 17;
  // A range of one value takes no step.
  const int decimals = std::max({2, DecimalsOf(range.from), DecimalsOf(range.to),
                                 range.from != range.to ? DecimalsOf(range.step) : 0});
  if (decimals > kMostDecimals) return Shortest(value);
  char text[400];
  const auto end = tubrix::ToChars(std::begin(text), std::end(text), value,
                                 std::chars_format::fixed, decimals).ptr;
  return std::string(text, end);
}

std::string CsvQuoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string SweepTableText(const SweepRange& range, const std::vector<SweepPoint>& points) {
  const DesignInput& input = *range.input;
  std::string out = std::string(input.label) + " from " + Shortest(range.from) + " to " +
                    Shortest(range.to) + " in steps of " + Shortest(range.step) + ": " +
                    std::to_string(points.size()) + (points.size() == 1 ? " value\n" : " values\n");
  if (!points.empty()) out += OtherInputs(range, points.front().design);
  out +=
      "Dimensions in mm. LT: header start to stinger outlet; LT-L67: the same without\n"
      "the stinger; Tuned: piston face to the middle of the baffle cone.\n\n";
  std::size_t first = std::max(input.option.size(), kFigureWidth) + 1;
  for (const SweepPoint& point : points) {
    first = std::max(first, SweptValueText(range, point.design.*input.member).size() + 1);
  }
  out += RightAligned(std::string(input.option), first);
  for (const Figure& figure : kFigures) out += Cell(std::string(figure.heading));
  out += '\n';
  std::size_t marked = 0;
  for (const SweepPoint& point : points) {
    out += RightAligned(SweptValueText(range, point.design.*input.member), first);
    if (point.refusal) {
      out += "   " + *point.refusal + "\n";
      continue;
    }
    for (const Figure& figure : kFigures) {
      out += Cell(FormatValue(figure.value(point.design)));
    }
    const std::string warnings = FindingIds(FindDesignProblems(point.design));
    if (!warnings.empty()) {
      out += "  ! " + warnings;
      ++marked;
    }
    out += '\n';
  }
  if (marked > 0) {
    out += "\n! outside the range the model was made for, with the ids of the findings; the\n"
           "figures are still the model's, but check them before building.\n";
  }
  return out;
}

bool WriteSweepJson(const std::vector<SweepPoint>& points, double sheetThickness,
                    const TextSink& sink) {
  // The writer only ever appends, so what it has written can be handed on
  // and cleared after each design.
  std::string text;
  JsonWriter json(text);
  json.BeginArray();
  for (const SweepPoint& point : points) {
    if (!point.refusal) {
      WriteDesignJson(json, point.design, sheetThickness);
    } else {
      json.BeginObject();
      for (const DesignInput& input : kDesignInputs) {
        json.Key(input.field);
        json.Number(point.design.*input.member);
      }
      json.Key("refused");
      json.String(*point.refusal);
      json.EndObject();
    }
    if (!sink(text)) return false;
    text.clear();
  }
  json.EndArray();
  return sink(text);
}

std::string SweepJsonText(const std::vector<SweepPoint>& points, double sheetThickness) {
  std::string whole;
  WriteSweepJson(points, sheetThickness, [&whole](std::string_view piece) {
    whole += piece;
    return true;
  });
  return whole;
}

namespace {

void AppendCsvHeader(std::string& text) {
  for (const DesignField& field : kDesignFields) {
    text += field.name;
    text += ',';
  }
}

// Every figure of the design, each followed by a comma; only the inputs,
// the first kDesignInputs.size() columns, when the design was refused.
void AppendCsvFigures(std::string& text, const ChamberDesign& design, bool refused) {
  for (std::size_t i = 0; i < kDesignFields.size(); ++i) {
    if (!refused || i < kDesignInputs.size()) {
      AppendNumberText(text, kDesignFields[i].Value(design));
    }
    text += ',';
  }
}

}  // namespace

bool WriteSweepCsv(const std::vector<SweepPoint>& points, const TextSink& sink) {
  std::string text;
  AppendCsvHeader(text);
  text += "refused,warnings\n";
  for (const SweepPoint& point : points) {
    AppendCsvFigures(text, point.design, point.refusal.has_value());
    if (point.refusal) text += CsvQuoted(*point.refusal);
    text += ',';
    if (!point.refusal) text += FindingIds(FindDesignProblems(point.design));
    text += '\n';
    if (!sink(text)) return false;
    text.clear();
  }
  return sink(text);
}

std::string SweepCsvText(const std::vector<SweepPoint>& points) {
  std::string whole;
  WriteSweepCsv(points, [&whole](std::string_view piece) {
    whole += piece;
    return true;
  });
  return whole;
}

std::string DesignCsvText(const ChamberDesign& design) {
  std::string text;
  AppendCsvHeader(text);
  text += "warnings\n";
  AppendCsvFigures(text, design, false);
  text += FindingIds(FindDesignProblems(design));
  text += '\n';
  return text;
}
