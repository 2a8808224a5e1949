// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/core/tubrix_web.h"

#include <emscripten/emscripten.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/chamber_pieces.h"
#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "report/design_field.h"
#include "report/design_json.h"
#include "report/format_value.h"
#include "report/json_writer.h"
#include "report/number_reading.h"
#include "report/number_text.h"
#include "report/parameter_report.h"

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
  ComputeChamber(design);
  state.design = design;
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
  return Return("");
}

EMSCRIPTEN_KEEPALIVE int tubrix_refused_input(void) { return State().refusedInput; }

EMSCRIPTEN_KEEPALIVE const char* tubrix_report(void) { return State().report.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* tubrix_design_json(void) { return State().json.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* tubrix_figures(void) { return State().figures.c_str(); }

}  // extern "C"
