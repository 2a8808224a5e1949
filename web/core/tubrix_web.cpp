// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/core/tubrix_web.h"

#include <emscripten/emscripten.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/chamber_pieces.h"
#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "calc/design_sweep.h"
#include "calc/tuned_speed.h"
#include "draw/chamber_drawing.h"
#include "report/design_field.h"
#include "report/design_options.h"
#include "report/design_json.h"
#include "report/format_value.h"
#include "report/json_writer.h"
#include "report/number_reading.h"
#include "report/number_text.h"
#include "report/parameter_report.h"
#include "report/sweep_text.h"

#include "draw/sweep_chart.h"

namespace {

// The form's inputs, top to bottom, with its labels (their spelling is the
// form's own).
struct FormInput {
  std::string_view field;
  std::string_view label;
};

constexpr std::array<FormInput, 8> kFormInputs = {{
    {"displacement", "Displacement"},
    {"exhaustDuration", "Exhaust duration"},
    {"portWidth", "Exhaut port width"},
    {"portHeight", "Exhaust port height"},
    {"exhaustInCylinder", "Exhaust in cylinder"},
    {"rpm", "Engine RPM"},
    {"power", "Desired power"},
    {"hornCoefficient", "Horn coefficient"},
}};

struct Module {
  ChamberDesign design;
  int refusedInput = -1;
  std::string returned;  // the text last handed out
  std::string report;
  std::string json;
  std::string figures;
  std::optional<SweepRange> sweep;  // the last sweep run, on `design`
  std::string drawing;  // the last drawing's bytes
  std::string drawingRefusal;
};

Module& State() {
  static Module module;
  return module;
}

const char* Return(std::string text) {
  State().returned = std::move(text);
  return State().returned.c_str();
}

// A figure as the report writes it, without its padding: "37.41".
std::string Figure(double value) {
  const std::string text = FormatValue(value);
  return text.substr(text.find_first_not_of(' '));
}

// Computes the design and keeps it, with its report, JSON and figures.
void Keep(ChamberDesign design) {
  Module& state = State();
  ComputeChamber(design);
  state.design = design;
  state.sweep.reset();
  state.report = ParameterReportText(design);
  state.json.clear();
  JsonWriter json(state.json);
  const ChamberDevelopment development = DevelopChamber(design, 0.0);
  const ChamberPieces pieces = CutChamber(development, PieceOptions());
  WriteDesignJson(json, design, development, pieces, LengthUnit::kMillimetre);
  state.figures.clear();
  JsonWriter figures(state.figures);
  figures.BeginObject();
  bool dimension = false;  // the fields from D0 on
  for (const DesignField& field : kDesignFields) {
    dimension = dimension || field.name == "D0";
    if (!dimension) continue;
    figures.Key(field.name);
    figures.String(Figure(field.Value(design)));
  }
  figures.Key("pieces");
  figures.BeginArray();
  for (const ChamberPiece& piece : pieces.pieces) {
    figures.BeginObject();
    figures.Key("number");
    figures.Number(static_cast<double>(piece.number));
    figures.Key("name");
    figures.String(piece.name);
    figures.Key("from");
    figures.String(piece.start.label);
    figures.Key("to");
    figures.String(piece.end.label);
    figures.Key("box");
    figures.String(Figure(piece.boxWithAllowance.width) + " x " +
                   Figure(piece.boxWithAllowance.height));
    figures.EndObject();
  }
  figures.EndArray();
  figures.EndObject();
}

// Reads one typed number, or says why it is none in the form's words.
std::optional<std::string> ReadTyped(std::string_view label, std::string_view text, double& value) {
  const NumberReading reading = ReadNumber(text);
  if (reading.status != NumberReading::kNumber) return NumberProblem(label, text, reading.status) + ".";
  value = reading.value;
  return std::nullopt;
}

std::string Shortest(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

// {"refusal": message} and, when it names one, {"input": index}.
std::string RefusalJson(std::string_view message, int input) {
  std::string text;
  JsonWriter json(text);
  json.BeginObject();
  json.Key("refusal");
  json.String(message);
  json.Key("input");
  json.Number(static_cast<double>(input));
  json.EndObject();
  return text;
}

// Reads the option words and draws; the refusal in tubrix-draw's words.
DrawingOutcome Draw(const ChamberDesign& design, bool computed, std::string_view kindName,
                    std::string_view text) {
  const auto refused = [](std::string message) {
    return DrawingOutcome{DrawingOutcome::kRefused, {}, std::move(message)};
  };
  DrawingKind kind = DrawingKind::kSvg;
  bool profile = false;
  if (kindName == "dxf") {
    kind = DrawingKind::kDxf;
  } else if (kindName == "pdf") {
    kind = DrawingKind::kPdf;
  } else if (kindName == "profile") {
    profile = true;
  } else if (kindName != "svg") {
    return refused("the kind of drawing is not svg, dxf, pdf or profile");
  }
  // The words, each ended by a line feed (the last one may lack it).
  std::vector<std::string> words;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    words.emplace_back(text.substr(0, end));
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
  }
  std::vector<const char*> args;
  for (const std::string& word : words) args.push_back(word.c_str());
  DesignOptions options;
  ChamberDrawingWords chamber;
  AddChamberDrawingOptions(options, chamber);
  ChamberDesign scratch;
  if (std::optional<std::string> problem = options.Parse(args, scratch)) return refused(*problem);
  for (const DesignInput& input : kDesignInputs) {
    if (options.Given(input.option)) {
      return refused("--" + std::string(input.option) +
                     " is a design input; the form's inputs give the design");
    }
  }
  chamber.profileOnly = chamber.profileOnly || profile;
  if (std::optional<std::string> problem = ChamberDrawingProblem(chamber, kind)) {
    return refused(*problem);
  }
  if (std::optional<std::string> misfit = ChamberDrawingMisfit(chamber, kind)) {
    return refused(*misfit);
  }
  if (!computed) return refused("Hits Compute first");
  // The PDF through our own writer: the page has no cairo.
  return DrawChamberWith(design, chamber.Options(), kind, WritePdfDrawing);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tubrix_inputs(void) {
  std::string text;
  JsonWriter json(text);
  const ChamberDesign defaults;
  json.BeginArray();
  for (const FormInput& input : kFormInputs) {
    json.BeginObject();
    json.Key("field");
    json.String(input.field);
    json.Key("label");
    json.String(input.label);
    json.Key("default");
    std::string figure;
    AppendNumberText(figure, defaults.*FindDesignInput(input.field)->member);
    json.String(figure);
    json.EndObject();
  }
  json.EndArray();
  return Return(std::move(text));
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_compute(const char* texts, int length) {
  Module& state = State();
  state.refusedInput = -1;
  std::string_view rest(texts, length < 0 ? 0 : static_cast<std::size_t>(length));
  ChamberDesign design = state.design;
  for (std::size_t i = 0; i < kFormInputs.size(); ++i) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    rest = end == rest.npos ? std::string_view() : rest.substr(end + 1);
    const NumberReading reading = ReadNumber(text);
    if (reading.status != NumberReading::kNumber) {
      state.refusedInput = static_cast<int>(i);
      return Return(NumberProblem(kFormInputs[i].label, text, reading.status) + ".");
    }
    design.*FindDesignInput(kFormInputs[i].field)->member = reading.value;
  }
  if (const std::optional<std::string> refusal = ValidateDesignInputs(design)) {
    for (std::size_t i = 0; i < kFormInputs.size(); ++i) {
      const std::string_view label = FindDesignInput(kFormInputs[i].field)->label;
      if (refusal->starts_with(std::string(label) + " ")) state.refusedInput = static_cast<int>(i);
    }
    return Return(*refusal);
  }
  Keep(design);
  return Return("");
}

EMSCRIPTEN_KEEPALIVE int tubrix_refused_input(void) { return State().refusedInput; }

EMSCRIPTEN_KEEPALIVE const char* tubrix_report(void) { return State().report.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* tubrix_design_json(void) { return State().json.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* tubrix_figures(void) { return State().figures.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* tubrix_tuned_length(const char* text, int length) {
  const std::string_view typed(text, length < 0 ? 0 : static_cast<std::size_t>(length));
  double tunedLength = 0.0;
  if (std::optional<std::string> refused = ReadTyped("Tuned length", typed, tunedLength)) {
    return Return(RefusalJson(*refused, 0));
  }
  const TunedSpeed solved = SolveTunedSpeed(State().design, tunedLength);
  if (!solved.rpm) return Return(RefusalJson(solved.refusal, 0));
  ChamberDesign design = State().design;
  design.rpm = *solved.rpm;
  Keep(design);
  std::string line = "Engine RPM for a tuned length of ";
  AppendNumberText(line, tunedLength);
  line += " mm: ";
  AppendNumberText(line, *solved.rpm);
  std::string answer;
  JsonWriter json(answer);
  json.BeginObject();
  json.Key("rpm");
  json.String(Shortest(*solved.rpm));
  json.Key("line");
  json.String(line);
  json.EndObject();
  return Return(std::move(answer));
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_sweep(const char* texts, int length) {
  Module& state = State();
  state.sweep.reset();
  std::string_view rest(texts, length < 0 ? 0 : static_cast<std::size_t>(length));
  std::array<std::string_view, 4> parts;
  for (std::string_view& part : parts) {
    const std::size_t end = rest.find('\n');
    part = rest.substr(0, end);
    rest = end == rest.npos ? std::string_view() : rest.substr(end + 1);
  }
  SweepRange range;
  range.input = FindDesignInput(parts[0]);
  if (range.input == nullptr) return Return(RefusalJson("Sweep: choose the input to sweep.", 0));
  constexpr std::array<std::string_view, 3> kLabels = {"From", "To", "Step"};
  std::array<double*, 3> numbers = {&range.from, &range.to, &range.step};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (std::optional<std::string> refused = ReadTyped(kLabels[i], parts[i + 1], *numbers[i])) {
      return Return(RefusalJson(*refused, static_cast<int>(i + 1)));
    }
  }
  std::vector<double> values;
  if (std::optional<std::string> refused = SweepValues(range, values)) {
    return Return(RefusalJson("Sweep: " + *refused + ".", 3));
  }
  if (std::optional<std::string> refused = ValidateFixedInputs(state.design, *range.input)) {
    return Return(RefusalJson(*refused, -1));
  }
  const std::vector<SweepPoint> points = ComputeSweep(state.design, *range.input, values);
  state.sweep = range;
  std::string answer;
  JsonWriter json(answer);
  json.BeginObject();
  json.Key("table");
  json.String(SweepTableText(range, points));
  json.Key("csv");
  json.String(SweepCsvText(points));
  json.EndObject();
  return Return(std::move(answer));
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_sweep_chart(void) {
  const Module& state = State();
  if (!state.sweep) return Return(RefusalJson("no sweep has been run", -1));
  std::string why;
  const std::optional<SweepChart> chart = ChartSweep(state.design, *state.sweep, why);
  if (!chart) return Return(RefusalJson(why, -1));
  const std::optional<std::string> svg = RenderSweepChartSvg(*chart);
  if (!svg) return Return(RefusalJson("the chart could not be made (out of memory?)", -1));
  std::string answer;
  JsonWriter json(answer);
  json.BeginObject();
  json.Key("svg");
  json.String(*svg);
  json.EndObject();
  return Return(std::move(answer));
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_draw(const char* kind, const char* options, int length) {
  Module& state = State();
  DrawingOutcome outcome =
      Draw(state.design, !state.report.empty(), kind == nullptr ? "" : kind,
           std::string_view(options == nullptr ? "" : options,
                            options == nullptr || length < 0 ? 0 : static_cast<std::size_t>(length)));
  state.drawing.clear();
  state.drawingRefusal.clear();
  if (outcome.status != DrawingOutcome::kDrawn) {
    state.drawingRefusal = std::move(outcome.message);
    return nullptr;
  }
  state.drawing = std::move(outcome.bytes);
  return state.drawing.c_str();
}

EMSCRIPTEN_KEEPALIVE int tubrix_drawing_length(void) {
  return static_cast<int>(State().drawing.size());
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_drawing_refusal(void) {
  return State().drawingRefusal.c_str();
}

}  // extern "C"
