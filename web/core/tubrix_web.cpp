// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/core/tubrix_web.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/chamber_pieces.h"
#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "report/design_json.h"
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
};

Module& State() {
  static Module module;
  return module;
}

const char* Return(std::string text) {
  State().returned = std::move(text);
  return State().returned.c_str();
}

// The refusal of a typed text that is not one number, as the desktop form
// words it.
std::string NotANumber(std::string_view label, std::string_view text) {
  std::string message(label);
  message += ": \"";
  message += text;
  message += "\" is not a number";
  if (text.find(',') != text.npos) message += " (use a point for decimals)";
  return message + ".";
}

// A typed figure: one number, blanks around it allowed. A figure beyond a
// double's range is taken as the C library reads it (infinity, or 0 for a
// tiny one), so that the domain check names it as the form does.
std::optional<double> ReadFigure(std::string_view text) {
  const NumberReading reading = ReadNumber(text);
  if (reading.status == NumberReading::kNumber) return reading.value;
  if (reading.status == NumberReading::kOutOfRange) {
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
  }
  return std::nullopt;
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
    const std::optional<double> figure = ReadFigure(text);
    if (!figure) {
      state.refusedInput = static_cast<int>(i);
      return Return(NotANumber(kFormInputs[i].label, text));
    }
    design.*FindDesignInput(kFormInputs[i].field)->member = *figure;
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
  WriteDesignJson(json, design, development, CutChamber(development, PieceOptions()),
                  LengthUnit::kMillimetre);
  return Return("");
}

EMSCRIPTEN_KEEPALIVE int tubrix_refused_input(void) { return State().refusedInput; }

EMSCRIPTEN_KEEPALIVE const char* tubrix_report(void) { return State().report.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* tubrix_design_json(void) { return State().json.c_str(); }

}  // extern "C"
