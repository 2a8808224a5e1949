// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the command-line companions' option parsing: the
// input is split at its 0 bytes into arguments, which the shared option
// parser reads with the options tubrix-calc and tubrix-draw declare. An
// accepted command line goes on as tubrix-calc takes it: the inputs
// checked, the chamber computed and developed, and the report, the table
// and the JSON sections written (to memory).
//
// What must hold for every input:
// - a refusal is a message that names an argument it concerns (an option's
//   name, or the whole argument as a message echoes it);
// - an accepted sheet thickness is a finite number of 0 or more;
// - an accepted sweep has between 1 and 10000 values, each a finite number
//   from its first value up to its last, and its table, CSV and JSON are
//   written;
// - an accepted tuned length either gives a speed from 100 to 100000 rpm
//   at which the inputs are in the model's domain, or is refused in a
//   sentence;
// - inputs are refused in a sentence, or the report has its 26 lines and
//   the table is plain ASCII lines;
// - the pieces' options (seam allowance, weld gap, largest sweep, units)
//   and the bends (--bend, --seam-at) are refused with a message, a bend's
//   naming its section, or cut the chamber into pieces of finite boxes,
//   each with a positive area no larger than its box's, every segment's cut
//   curves of finite points ending on its seam edges (short of them by an
//   accepted weld gap, never longer than the whole curves), and the table
//   with its bends is plain ASCII lines and the JSON is written.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_development.h"
#include "calc/chamber_pieces.h"
#include "calc/segment_pieces.h"
#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "calc/tuned_speed.h"
#include "cli/bend_table.h"
#include "report/design_json.h"
#include "report/design_options.h"
#include "options/piece_options.h"
#include "report/echo_text.h"
#include "report/json_writer.h"
#include "report/number_reading.h"
#include "report/section_json.h"
#include "options/sheet_thickness_option.h"
#include "cli/sweep_option.h"
#include "report/sweep_text.h"
#include "cli/table_text.h"
#include "report/parameter_report.h"

namespace {

void Require(bool rule, const char* what) {
  if (rule) return;
  std::fprintf(stderr, "command line rule broken: %s\n", what);
  std::abort();
}

// The arguments as argv holds them: each ends at a 0 byte (the last may
// run to the end of the input instead), so an empty input is no argument.
struct Arguments {
  explicit Arguments(std::string_view input) : text(input) {
    for (std::size_t start = 0; start < text.size();) {
      pointers.push_back(text.c_str() + start);
      start += std::string_view(pointers.back()).size() + 1;
    }
  }

  std::string text;
  std::vector<const char*> pointers;
};

bool NamesAnArgument(const std::string& message, const std::vector<const char*>& args) {
  for (const char* arg : args) {
    std::string_view name = arg;
    if (name.starts_with("--")) {
      name = name.substr(0, name.find('='));
    } else if (name.starts_with('-')) {
      name = name.substr(0, 2);  // "-oFILE" is named as "-o"
    }
    if (message.find(name) != message.npos || message.find(EchoText(arg)) != message.npos) {
      return true;
    }
  }
  return false;
}

bool IsPlainAsciiLines(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || (c < ' ' && c != '\n')) return false;
  }
  return true;
}

// What the command line asks of the pieces: the options as given.
struct PieceRequest {
  std::optional<double> seamAllowance;
  std::optional<double> maxSweep;
  std::optional<double> weldGap;
  std::optional<LengthUnit> unit;
  std::vector<SectionBend> bends;
  std::optional<SeamPlace> seamAt;
};

bool Finite(FlatPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void CheckSegment(const ChamberPiece& piece, double gap) {
  const SegmentOutline& s = *piece.segment;
  Require(s.startCurve.size() >= 2 && s.endCurve.size() >= 2, "a segment without its cut curves");
  for (const std::vector<FlatPoint>* curve : {&s.startCurve, &s.endCurve}) {
    for (const FlatPoint p : *curve) Require(Finite(p), "a cut curve's point not finite");
  }
  Require(s.weldGap == gap, "an accepted weld gap left off a segment");
  // 1e-9 of the length: the same sums, one of them cut short.
  const double slack = 1e-9 * std::max(1.0, s.startCurveLength + s.endCurveLength);
  Require(std::isfinite(s.startCurveLength) && std::isfinite(s.endCurveLength) &&
              s.startCurveCutLength > 0.0 && s.endCurveCutLength > 0.0 &&
              s.startCurveCutLength <= s.startCurveLength + slack &&
              s.endCurveCutLength <= s.endCurveLength + slack,
          "a cut curve as cut longer than the whole, or not finite");
  for (const auto* lines : {&s.insideLines, &s.outsideLines, &s.ticks}) {
    for (const auto& [from, to] : *lines) Require(Finite(from) && Finite(to), "a mark not finite");
  }
}

void RunPieces(const ChamberDesign& design, const ChamberDevelopment& development,
               const PieceRequest& request) {
  PieceOptions options;
  options.seamAllowance = request.seamAllowance.value_or(options.seamAllowance);
  options.maxSweep = request.maxSweep.value_or(options.maxSweep);
  options.weldGap = request.weldGap.value_or(options.weldGap);
  if (!PieceOptionsProblem(development, options).empty()) return;
  const ChamberBends bends = BendChamber(development, BendOptionsOf(request.bends, request.seamAt));
  if (!bends.refusal.empty()) {
    bool named = false;
    for (const SectionBend& bend : request.bends) {
      for (const SectionDevelopment& section : development.sections) {
        if (section.id != bend.section) continue;
        named = named || bends.refusal.find(section.name) != std::string::npos ||
                bends.refusal.find(section.id) != std::string::npos;
      }
    }
    Require(named, "a bend refused without naming its section");
    return;
  }
  const ChamberPieces pieces = CutBentChamber(development, bends, options);
  for (const ChamberPiece& piece : pieces.pieces) {
    Require(std::isfinite(piece.box.width) && std::isfinite(piece.box.height) &&
                piece.box.width > 0.0 && piece.box.height > 0.0,
            "a piece whose box is empty or not finite");
    // The pattern lies in its box. Inputs far outside the model's domain
    // give pieces of finite sides whose area no double holds (or so small
    // it is 0): their area is then as large or as small as their box's.
    const double boxArea = piece.box.width * piece.box.height;
    Require(piece.area >= 0.0 && piece.area <= boxArea * (1.0 + 1e-9) && piece.gapArea >= 0.0,
            "a piece's area negative, not a number or larger than its box");
    Require(piece.area > 0.0 || boxArea < 1e-290, "a piece of no area");
    if (piece.segment) CheckSegment(piece, options.seamAllowance > 0.0 ? 0.0 : options.weldGap);
  }
  const LengthUnit unit = request.unit.value_or(LengthUnit::kMillimetre);
  Require(IsPlainAsciiLines(TableText(design, development, pieces, unit) +
                            BendTableText(bends, unit)),
          "a table of pieces and bends that is not ASCII lines");
  std::string json;
  JsonWriter writer(json);
  WriteDesignJson(writer, design, development, pieces, unit, &bends);
}

void RunDesign(ChamberDesign design, double sheetThickness, const PieceRequest& request) {
  if (const std::optional<std::string> refused = ValidateDesignInputs(design)) {
    Require(!refused->empty() && refused->back() == '.', "a refusal that is not a sentence");
    return;
  }
  ComputeChamber(design);
  const std::string report = ParameterReportText(design);
  Require(std::count(report.begin(), report.end(), '\n') == 26, "a report without 26 lines");
  const ChamberDevelopment development = DevelopChamber(design, sheetThickness);
  Require(IsPlainAsciiLines(TableText(design, development)), "a table that is not ASCII lines");
  std::string json;
  JsonWriter writer(json);
  WriteSectionsJson(writer, development);
  if (development.MissingPatterns().empty()) RunPieces(design, development, request);
}

void RunTunedLength(const ChamberDesign& design, double length) {
  const TunedSpeed solved = SolveTunedSpeed(design, length);
  if (!solved.rpm) {
    Require(!solved.refusal.empty() && solved.refusal.back() == '.',
            "a tuned length refused not in a sentence");
    return;
  }
  Require(*solved.rpm >= kLowestTunedSpeed && *solved.rpm <= kHighestTunedSpeed,
          "a tuned speed outside the range searched");
  ChamberDesign atSpeed = design;
  atSpeed.rpm = *solved.rpm;
  Require(!ValidateDesignInputs(atSpeed), "a tuned speed whose design is refused");
}

void RunSweep(const ChamberDesign& design, const SweepRange& range) {
  std::vector<double> values;
  Require(!SweepValues(range, values), "an accepted sweep refused");
  Require(!values.empty() && values.size() <= kMaxSweepValues, "a sweep of too many values");
  // Values within a millionth of a step of the last value reach it.
  const double slack = std::fabs(range.step) * 1e-6;
  const double low = std::min(range.from, range.to) - slack;
  const double high = std::max(range.from, range.to) + slack;
  for (const double value : values) {
    Require(std::isfinite(value) && value >= low && value <= high, "a value outside the sweep");
  }
  // A few of the designs are enough to check the writers.
  values.resize(std::min<std::size_t>(values.size(), 3));
  const std::vector<SweepPoint> points = ComputeSweep(design, *range.input, values);
  Require(IsPlainAsciiLines(SweepTableText(range, points)), "a sweep table that is not ASCII");
  Require(IsPlainAsciiLines(SweepCsvText(points)), "a sweep CSV that is not ASCII lines");
  SweepJsonText(points, 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Arguments args({reinterpret_cast<const char*>(data), size});
  DesignOptions options;
  std::optional<double> sheetThickness;
  options.AddValueOption("format", 0, [](std::string_view name) -> std::optional<std::string> {
    if (name == "report" || name == "json" || name == "table" || name == "csv") return std::nullopt;
    return "--format: \"" + std::string(name) + "\" is not report, json, table or csv";
  });
  options.AddValueOption("output", 'o', [](std::string_view) { return std::optional<std::string>(); });
  options.AddValueOption("paper", 0, [](std::string_view) { return std::optional<std::string>(); });
  AddSheetThicknessOption(options, sheetThickness);
  std::optional<SweepRange> sweep;
  AddSweepOption(options, sweep);
  std::optional<double> tunedLength;
  options.AddValueOption("tuned-length", 0, [&](std::string_view text) {
    const NumberReading number = ReadNumber(text);
    if (number.status != NumberReading::kNumber) {
      return std::optional<std::string>(NumberProblem("--tuned-length", text, number.status));
    }
    tunedLength = number.value;
    return std::optional<std::string>();
  });
  PieceRequest request;
  AddSeamAllowanceOption(options, request.seamAllowance);
  AddMaxSweepOption(options, request.maxSweep);
  AddWeldGapOption(options, request.weldGap);
  AddUnitsOption(options, request.unit);
  AddBendOption(options, request.bends);
  AddSeamAtOption(options, request.seamAt);
  for (const char* flag : {"batch", "help", "version"}) options.AddFlag(flag, 0, [] {});

  ChamberDesign design;
  if (const std::optional<std::string> error = options.Parse(args.pointers, design)) {
    Require(!error->empty() && NamesAnArgument(*error, args.pointers),
            "a refusal that names no argument");
    return 0;
  }
  Require(!sheetThickness || (std::isfinite(*sheetThickness) && *sheetThickness >= 0.0),
          "a sheet thickness accepted that is not a finite number of 0 or more");
  if (sweep) RunSweep(design, *sweep);
  if (tunedLength) RunTunedLength(design, *tunedLength);
  RunDesign(design, sheetThickness.value_or(0.0), request);
  return 0;
}
