// SPDX-License-Identifier: GPL-3.0-or-later
// The first-result module: the form's inputs, the computation, its figures,
// report and JSON, the tuned-length solve and the sweep's table. The
// drawing module is built from this file too, with tubrix_web_drawing.cpp:
// the same code computes the same design in both.
#include "web/core/tubrix_web.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/bent_chamber.h"
#include "calc/chamber_pieces.h"
#include "calc/segment_pieces.h"
#include "calc/compute_chamber.h"
#include "calc/design_findings.h"
#include "calc/design_inputs.h"
#include "calc/design_sweep.h"
#include "calc/tuned_speed.h"
#include "options/option_rules.h"
#include "options/piece_reading.h"
#include "report/design_field.h"
#include "report/design_json.h"
#include "report/format_value.h"
#include "report/json_writer.h"
#include "report/number_reading.h"
#include "report/number_text.h"
#include "report/parameter_report.h"
#include "report/sweep_text.h"
#include "web/core/web_state.h"

// One state shared by every exported call, created on first use and kept for the module's life;
// each call reads or replaces parts of it.
WebState& State() {
  static WebState state;
  return state;
}

// Keeps the text in the state so that the returned pointer stays valid after this function ends,
// but only until the next call of Return replaces it.
const char* Return(std::string text) {
  State().returned = std::move(text);
  return State().returned.c_str();
}

// Builds {"refusal", "input", "option"}, where input is the index of the page field to blame (-1
// for none); the option key is written only when one is named.
std::string RefusalJson(std::string_view message, int input, std::string_view option) {
  std::string text;
  JsonWriter json(text);
  json.BeginObject();
  json.Key("refusal");
  json.String(message);
  json.Key("input");
  json.Number(static_cast<double>(input));
  if (!option.empty()) {
    json.Key("option");
    json.String(option);
  }
  json.EndObject();
  return text;
}

// Replaces each whole word "nan", "inf", "-nan" or "-inf" with kNoFigure; "info" or "nano" stay as
// they are because the word must end at a boundary too. For example, "D2 nan mm" becomes "D2 "
// then the dash then " mm".
std::string ShownText(std::string_view text, bool columns) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t i = 0;
  // A position counts as a boundary at either end of the text or at a space, newline, comma or
  // parenthesis.
  const auto boundary = [&](std::size_t at) {
    return at >= text.size() || text[at] == ' ' || text[at] == '\n' || text[at] == ',' ||
           text[at] == ')' || text[at] == '(';
  };
  while (i < text.size()) {
    // A word that follows a letter, digit or dash is left alone, so "x-inf" is copied unchanged.
    const bool starts = i == 0 || boundary(i - 1);
    std::size_t length = 0;
    for (const std::string_view word : {"-inf", "-nan", "nan", "inf"}) {
      if (starts && text.substr(i, word.size()) == word && boundary(i + word.size())) {
        length = word.size();
        break;
      }
    }
    if (length == 0) {
      shown += text[i++];
      continue;
    }
    // Right-aligned columns stay aligned: the dash takes one column.
    if (columns) shown.append(length - 1, ' ');
    shown += kNoFigure;
    i += length;
  }
  return shown;
}

namespace {

// The form's inputs, top to bottom (their labels are the options'
// description's, InputFormLabel).
constexpr std::array<std::string_view, 8> kFormInputs = {
    "displacement", "exhaustDuration", "portWidth", "portHeight",
    "exhaustInCylinder", "rpm", "power", "hornCoefficient",
};

std::string_view LabelOf(std::string_view field) {
  return InputFormLabel(*FindDesignInput(field));
}

// A figure as the report writes it, without its padding: "37.41"; a value
// the model gives as NaN or infinite is no figure, and is shown as a dash.
std::string Figure(double value) {
  // Checked first because the model's NaN or infinity has no report form.
  if (!std::isfinite(value)) return std::string(kNoFigure);
  const std::string text = FormatValue(value);
  // Drops the leading spaces FormatValue pads with, so " 37.41" becomes "37.41".
  return text.substr(text.find_first_not_of(' '));
}

// The finding that explains why `field` has no figure: the first whose
// sentence gives that field as "nan", "inf" or "-inf" ("D2 nan mm"); for a
// total, the first section length that is not finite; "" when none does.
std::string_view Explaining(std::string_view field, const std::vector<DesignFinding>& findings) {
  // Matches the sentence form "<field> <figure> mm", for example "D2 inf mm", and returns the id
  // of the first finding that contains it.
  for (const DesignFinding& finding : findings) {
    for (const std::string_view figure : {"nan", "inf", "-inf"}) {
      if (finding.text.find(std::string(field) + " " + std::string(figure) + " mm") !=
          std::string::npos) {
        return finding.id;
      }
    }
  }
  // Names such as D2 or L01 (D or L followed by a digit) are dimensions, which only a sentence
  // naming them can explain. Any other name, such as LT, falls through to the section-length
  // search.
  const bool dimension = field.size() >= 2 && (field[0] == 'D' || field[0] == 'L') &&
                         field[1] >= '0' && field[1] <= '9';
  if (dimension) return {};
  for (const DesignFinding& finding : findings) {
    if (finding.id.ends_with("-length-not-finite")) return finding.id;
  }
  return {};
}

// The findings as the page shows them, {"id", "section", "message"} as the
// design's JSON has them, with every "nan", "inf" or "-inf" of a sentence
// shown as the dash that stands for no figure.
void WriteShownWarnings(JsonWriter& json, const std::vector<DesignFinding>& findings) {
  json.BeginArray();
  for (const DesignFinding& finding : findings) {
    json.BeginObject();
    json.Key("id");
    json.String(finding.id);
    json.Key("section");
    json.String(finding.section);
    json.Key("message");
    json.String(ShownText(finding.text, false));
    json.EndObject();
  }
  json.EndArray();
}

// A length as tubrix-calc's table writes it in `unit`, without its
// padding: "122.24" mm, "4.8126" in.
std::string Length(double millimetres, LengthUnit unit) {
  // As Figure, but formatted in the chosen length unit, and a non-finite length becomes the dash.
  if (!std::isfinite(millimetres)) return std::string(kNoFigure);
  const std::string text = FormatLength(millimetres, unit);
  return text.substr(text.find_first_not_of(' '));
}

// The pieces as tubrix-calc cuts them with the same options: bent where
// the bends take, straight where they cannot.
ChamberPieces CutPieces(const ChamberDevelopment& development, const PieceSettings& settings) {
  // Falls back to straight pieces when no bends are asked for or the development lacks patterns.
  // Pieces are cut either way; PiecesProblem decides whether they are shown.
  if (settings.bends.bends.empty() || !development.MissingPatterns().empty()) {
    return CutChamber(development, settings.pieces);
  }
  const ChamberBends bends = BendChamber(development, settings.bends);
  // A bend set that BendChamber refuses still yields straight pieces, so the page always gets
  // pieces unless PiecesProblem finds a problem.
  if (!bends.refusal.empty()) return CutChamber(development, settings.pieces);
  return CutBentChamber(development, bends, settings.pieces);
}

// Why the options typed cannot cut this design's pieces, in the form's
// words, as tubrix-calc refuses them; "" when they can.
std::string PiecesProblem(const ChamberDevelopment& development, const PieceSettings& settings) {
  // Missing patterns give no refusal here, so a design without patterns shows no piece problem.
  if (!development.MissingPatterns().empty()) return {};
  if (const std::string problem = PieceOptionsProblem(development, settings.pieces);
      !problem.empty()) {
    // The problem is given under the weld-gap option's form label, for example "<label>:
    // <problem>".
    return FormLabel(*FindOptionRule("weld-gap")) + ": " + problem;
  }
  if (settings.bends.bends.empty()) return {};
  return BendChamber(development, settings.bends).refusal;
}

// Computes the design and keeps it with its figures; its report and JSON
// are made when asked for.
void Keep(ChamberDesign design) {
  // Every later read of the report, the JSON and the figures depends on this being the only place
  // that replaces the design.
  WebState& state = State();
  ComputeChamber(design);
  state.design = design;
  state.computed = true;
  // The cached report and JSON, and any sweep, belong to the previous design, so they are dropped;
  // report and JSON are rebuilt lazily on their next request.
  state.sweep.reset();
  state.pending.reset();
  state.report.reset();
  state.json.reset();
  const PieceSettings& settings = state.settings;
  const ChamberDevelopment development = DevelopChamber(design, settings.sheetThickness);
  const ChamberPieces pieces = CutPieces(development, settings);
  const std::vector<DesignFinding> findings = FindDesignProblems(design);
  state.figures.clear();
  JsonWriter figures(state.figures);
  figures.BeginObject();
  std::vector<std::pair<std::string_view, std::string_view>> unknown;
  // Fields listed before D0 in kDesignFields are skipped. From D0 onward every field is written,
  // as its figure or as the dash.
  bool dimension = false;  // the fields from D0 on
  for (const DesignField& field : kDesignFields) {
    dimension = dimension || field.name == "D0";
    if (!dimension) continue;
    const double value = field.Value(design);
    figures.Key(field.name);
    figures.String(Figure(value));
    // Each non-finite field is listed under "unknown" with the id of the finding that explains it,
    // or "" when none does.
    if (!std::isfinite(value)) unknown.emplace_back(field.name, Explaining(field.name, findings));
  }
  figures.Key("unknown");
  figures.BeginObject();
  for (const auto& [field, finding] : unknown) {
    figures.Key(field);
    figures.String(finding);
  }
  figures.EndObject();
  const std::string piecesRefusal = PiecesProblem(development, settings);
  if (!piecesRefusal.empty()) {
    figures.Key("piecesRefusal");
    figures.String(piecesRefusal);
  }
  figures.Key("pieces");
  figures.BeginArray();
  // When a piece problem exists, the pieces array is written empty and the page gets piecesRefusal
  // instead.
  for (const ChamberPiece& piece : piecesRefusal.empty() ? pieces.pieces
                                                         : std::vector<ChamberPiece>()) {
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
    figures.String(Length(piece.boxWithAllowance.width, settings.unit) + " x " +
                   Length(piece.boxWithAllowance.height, settings.unit));
    figures.EndObject();
  }
  figures.EndArray();
  figures.Key("warnings");
  WriteShownWarnings(figures, findings);
  figures.EndObject();
}

// Reads one typed number, or says why it is none in the form's words.
std::optional<std::string> ReadTyped(std::string_view label, std::string_view text, double& value) {
  const NumberReading reading = ReadNumber(text);
  // The message names the label, the text and why it is not a number, and ends with a full stop.
  if (reading.status != NumberReading::kNumber) return NumberProblem(label, text, reading.status) + ".";
  value = reading.value;
  return std::nullopt;
}

// A figure as a person types it into the form: two decimals at most, the
// zeros that end them left out ("9584.3", "9800").
std::string Typed(double value) {
  // Trace: Figure gives "9800.00"; the zeros are trimmed to "9800.", then the dot goes, leaving
  // "9800". A dash or a text without a dot is returned unchanged.
  std::string text = Figure(value);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// The shortest number text AppendNumberText gives, used where a value must read back exactly.
std::string Shortest(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

}  // namespace

extern "C" {

// Lists the eight form inputs in screen order with their label and a default taken from a
// default-constructed ChamberDesign. Every name in kFormInputs must be known to FindDesignInput,
// because its result is dereferenced.
EMSCRIPTEN_KEEPALIVE const char* tubrix_inputs(void) {
  std::string text;
  JsonWriter json(text);
  const ChamberDesign defaults;
  json.BeginArray();
  for (const std::string_view field : kFormInputs) {
    json.BeginObject();
    json.Key("field");
    json.String(field);
    json.Key("label");
    json.String(LabelOf(field));
    json.Key("default");
    std::string figure;
    AppendNumberText(figure, defaults.*FindDesignInput(field)->member);
    json.String(figure);
    json.EndObject();
  }
  json.EndArray();
  return Return(std::move(text));
}

// Takes the eight input texts separated by newlines, in kFormInputs order. It returns "" on
// success, or a refusal sentence with tubrix_refused_input set to the index of the field to blame.
EMSCRIPTEN_KEEPALIVE const char* tubrix_compute(const char* texts, int length) {
  WebState& state = State();
  state.refusedInput = -1;
  // A negative length is treated as an empty text.
  std::string_view rest(texts, length < 0 ? 0 : static_cast<std::size_t>(length));
  // Starts from the current design, so fields that the form does not set keep their values.
  ChamberDesign design = state.design;
  for (std::size_t i = 0; i < kFormInputs.size(); ++i) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    // When the lines run out, each remaining input reads the empty text.
    rest = end == rest.npos ? std::string_view() : rest.substr(end + 1);
    const NumberReading reading = ReadNumber(text);
    if (reading.status != NumberReading::kNumber) {
      state.refusedInput = static_cast<int>(i);
      // The first text that is not wholly a number stops the computation; the design is left
      // unchanged.
      return Return(NumberProblem(LabelOf(kFormInputs[i]), text, reading.status) + ".");
    }
    design.*FindDesignInput(kFormInputs[i])->member = reading.value;
  }
  if (const std::optional<std::string> refusal = FormInputsProblem(design)) {
    // Blames the input whose label, followed by a space, begins the message. If several labels
    // match, the last one in form order wins; if none matches, the index stays -1.
    for (std::size_t i = 0; i < kFormInputs.size(); ++i) {
      const std::string_view label = LabelOf(kFormInputs[i]);
      if (refusal->starts_with(std::string(label) + " ")) state.refusedInput = static_cast<int>(i);
    }
    return Return(*refusal);
  }
  Keep(design);
  return Return("");
}

EMSCRIPTEN_KEEPALIVE int tubrix_refused_input(void) { return State().refusedInput; }

EMSCRIPTEN_KEEPALIVE const char* tubrix_report(void) {
  WebState& state = State();
  // Without a computation the result is the empty text. Otherwise the report is built once and
  // cached until Keep drops it.
  if (!state.computed) return "";
  if (!state.report) state.report = ParameterReportText(state.design);
  return state.report->c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_design_json(void) {
  WebState& state = State();
  if (!state.computed) return "";
  // Cached like the report, and rebuilt with the current piece settings after Keep or a change of
  // options.
  if (!state.json) {
    std::string text;
    JsonWriter json(text);
    const PieceSettings& settings = state.settings;
    const ChamberDevelopment development = DevelopChamber(state.design, settings.sheetThickness);
    const ChamberPieces pieces = CutPieces(development, settings);
    // The bends are passed only when some were asked for. WriteDesignJson is given them even when
    // BendChamber refuses them.
    if (settings.bends.bends.empty()) {
      WriteDesignJson(json, state.design, development, pieces, settings.unit);
    } else {
      const ChamberBends bends = BendChamber(development, settings.bends);
      WriteDesignJson(json, state.design, development, pieces, settings.unit, &bends);
    }
    state.json = std::move(text);
  }
  return state.json->c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_figures(void) { return State().figures.c_str(); }

// Reads the piece and bend option words. A refusal names the offending option and leaves the
// settings unchanged.
EMSCRIPTEN_KEEPALIVE const char* tubrix_piece_options(const char* options, int length) {
  std::string_view text(options, length < 0 ? 0 : static_cast<std::size_t>(length));
  const PieceReading read = ReadPieceWords(text);
  if (read.refusal) return Return(RefusalJson(*read.refusal, -1, read.option));
  WebState& state = State();
  state.settings = read.settings;
  if (state.computed) {
    // The figures and the JSON again, with the same design.
    const ChamberDesign design = state.design;
    const std::optional<SweepRange> sweep = state.sweep;
    Keep(design);
    state.sweep = sweep;
  }
  return Return("");
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_tuned_length(const char* text, int length) {
  const std::string_view typed(text, length < 0 ? 0 : static_cast<std::size_t>(length));
  double tunedLength = 0.0;
  // Every refusal here blames field 0, the tuned-length text or the solve.
  if (std::optional<std::string> refused = ReadTyped("Tuned length", typed, tunedLength)) {
    return Return(RefusalJson(*refused, 0));
  }
  // Solves from the current design, whose other inputs stay fixed; only rpm is replaced.
  const TunedSpeed solved = SolveTunedSpeed(State().design, tunedLength);
  if (!solved.rpm) return Return(RefusalJson(solved.refusal, 0));
  ChamberDesign design = State().design;
  design.rpm = *solved.rpm;
  // Recomputes the design with the solved speed, so the figures, report and JSON follow the new
  // rpm.
  Keep(design);
  std::string line = "Engine RPM for a tuned length of ";
  AppendNumberText(line, tunedLength);
  line += " mm: ";
  AppendNumberText(line, *solved.rpm);
  std::string answer;
  JsonWriter json(answer);
  json.BeginObject();
  json.Key("rpm");
  // "rpm" reads back exactly; "typed" is the at-most-two-decimal form for the form's field, for
  // example "9584.3".
  json.String(Shortest(*solved.rpm));
  json.Key("typed");
  json.String(Typed(*solved.rpm));
  json.Key("line");
  json.String(line);
  json.EndObject();
  return Return(std::move(answer));
}

// Expects four lines: the input's field name, then From, To and Step. Any refusal leaves no
// pending sweep, because both sweep parts are reset first.
EMSCRIPTEN_KEEPALIVE const char* tubrix_sweep_start(const char* texts, int length) {
  WebState& state = State();
  state.sweep.reset();
  state.pending.reset();
  std::string_view rest(texts, length < 0 ? 0 : static_cast<std::size_t>(length));
  std::array<std::string_view, 4> parts;
  for (std::string_view& part : parts) {
    const std::size_t end = rest.find('\n');
    part = rest.substr(0, end);
    rest = end == rest.npos ? std::string_view() : rest.substr(end + 1);
  }
  SweepRange range;
  range.input = FindDesignInput(parts[0]);
  // Refusal input indices: 0 for the field name, 1 to 3 for From, To and Step, 3 for a range
  // SweepValues rejects, and -1 for fixed inputs that cannot be used.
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
  // Points start empty and are filled in batches by tubrix_sweep_next.
  state.pending = PendingSweep{range, std::move(values), {}};
  state.pending->points.reserve(state.pending->values.size());
  return Return("");
}

EMSCRIPTEN_KEEPALIVE int tubrix_sweep_count(void) {
  const WebState& state = State();
  return state.pending ? static_cast<int>(state.pending->values.size()) : 0;
}

// Computes the next batch of at least one point, or up to count points, and returns how many are
// done. A caller can split the work into batches and track progress by comparing the result with
// tubrix_sweep_count.
EMSCRIPTEN_KEEPALIVE int tubrix_sweep_next(int count) {
  WebState& state = State();
  if (!state.pending) return 0;
  PendingSweep& pending = *state.pending;
  const std::size_t done = pending.points.size();
  const std::size_t end =
      std::min(pending.values.size(), done + static_cast<std::size_t>(count < 1 ? 1 : count));
  const std::vector<double> some(pending.values.begin() + static_cast<std::ptrdiff_t>(done),
                                 pending.values.begin() + static_cast<std::ptrdiff_t>(end));
  for (SweepPoint& point : ComputeSweep(state.design, *pending.range.input, some)) {
    pending.points.push_back(std::move(point));
  }
  return static_cast<int>(pending.points.size());
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_sweep_finish(void) {
  WebState& state = State();
  if (!state.pending) return Return(RefusalJson("Sweep: no sweep has been started.", -1));
  // Computes any values still pending before the table is built.
  tubrix_sweep_next(static_cast<int>(state.pending->values.size()));
  // Moved out and reset, so a second finish without a new start is refused.
  const PendingSweep pending = std::move(*state.pending);
  state.pending.reset();
  // Records the finished range, which tubrix_piece_options keeps across a recompute.
  state.sweep = pending.range;
  const std::string table = SweepTableText(pending.range, pending.points);
  std::string answer;
  JsonWriter json(answer);
  json.BeginObject();
  json.Key("table");
  json.String(table);
  json.Key("csv");
  json.String(SweepCsvText(pending.points));
  json.Key("shown");
  // "shown" is the table with nan and inf as dashes, keeping its columns aligned; "table" and
  // "csv" keep the raw words.
  json.String(ShownText(table, true));
  json.EndObject();
  return Return(std::move(answer));
}

// Start and finish in one call. On success start returns "", whose first character is the
// terminator.
EMSCRIPTEN_KEEPALIVE const char* tubrix_sweep(const char* texts, int length) {
  const char* refusal = tubrix_sweep_start(texts, length);
  if (*refusal != '\0') return refusal;
  return tubrix_sweep_finish();
}

}  // extern "C"
