// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing module's own part of the C interface: the chamber's drawings
// and the sweep's chart, drawn from the design that tubrix_web.cpp, linked
// beside it, computed. The page loads this module once the first result is
// on the screen.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_inputs.h"
#include "draw/chamber_drawing.h"
#include "draw/sweep_chart.h"
#include "draw/sweep_chart_pdf.h"
#include "options/piece_reading.h"
#include "report/design_options.h"
#include "report/json_writer.h"
#include "web/core/tubrix_web.h"
#include "web/core/web_state.h"

namespace {

// The last drawing's bytes, or why there is none.
struct Drawn {
  // The last drawing's file bytes, handed out through c_str(). A PDF is binary, so the page takes
  // the byte count from tubrix_drawing_length() rather than reading up to a 0 byte.
  std::string drawing;
  // Empty whenever the last drawing call succeeded. tubrix_drawing_refusal() hands out its text.
  std::string drawingRefusal;
};

// One record for the module's life, made on first use. tubrix_draw and tubrix_sweep_chart_pdf both
// empty and refill it, so their bytes stay valid only until the next of those calls.
Drawn& LastDrawing() {
  static Drawn drawn;
  return drawn;
}

// Reads the option words and draws; the refusal in tubrix-draw's words.
DrawingOutcome Draw(const ChamberDesign& design, bool computed, std::string_view kindName,
                    std::string_view text) {
  const auto refused = [](std::string message) {
    return DrawingOutcome{DrawingOutcome::kRefused, {}, std::move(message)};
  };
  // "profile" keeps the SVG kind and forces profile-only. A name outside the four is refused
  // before any option word is read.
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
  // Each line is one word, as on tubrix-draw's command line. The pointers into `words` stay valid
  // through Parse because `words` outlives it.
  const std::vector<std::string> words = LineWords(text);
  std::vector<const char*> args;
  for (const std::string& word : words) args.push_back(word.c_str());
  DesignOptions options;
  ChamberDrawingWords chamber;
  AddChamberDrawingOptions(options, chamber);
  // Parse writes any design options into a throwaway design, so the form's design is never
  // touched. Any design input that was given is then refused.
  ChamberDesign scratch;
  if (std::optional<std::string> problem = options.Parse(args, scratch)) return refused(*problem);
  for (const DesignInput& input : kDesignInputs) {
    if (options.Given(input.option)) {
      return refused("--" + std::string(input.option) +
                     " is a design input; the form's inputs give the design");
    }
  }
  // A typed --profile-only stays set for every kind, not only "profile".
  chamber.profileOnly = chamber.profileOnly || profile;
  // The option checks come before the computed check. So a mistake in the options is reported even
  // before the first computation.
  if (std::optional<std::string> problem = ChamberDrawingProblem(chamber, kind)) {
    return refused(*problem);
  }
  if (std::optional<std::string> misfit = ChamberDrawingMisfit(chamber, kind)) {
    return refused(*misfit);
  }
  if (!computed) return refused("Hits Compute first");
  // The PDF through the one writer, as tubrix-draw's.
  return DrawChamberWith(design, chamber.Options(), kind, WritePdfDrawing);
}

}  // namespace

extern "C" {

// The chart is rebuilt from the current design and the last sweep range. It is handed out through
// Return, so the drawing record is left untouched.
EMSCRIPTEN_KEEPALIVE const char* tubrix_sweep_chart(void) {
  const WebState& state = State();
  if (!state.sweep) return Return(RefusalJson("no sweep has been run", -1));
  std::string why;
  // When ChartSweep makes no chart, it puts the reason in `why`, for example that there is nothing
  // to chart.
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

// The same chart as tubrix_sweep_chart, but as PDF bytes kept in the drawing record. Both fields
// are emptied first so that a refusal leaves no stale bytes.
EMSCRIPTEN_KEEPALIVE const char* tubrix_sweep_chart_pdf(void) {
  const WebState& state = State();
  Drawn& drawn = LastDrawing();
  drawn.drawing.clear();
  drawn.drawingRefusal.clear();
  // `why` starts with the no-sweep message, so the one refusal below covers a missing sweep as
  // well as ChartSweep's own reason.
  std::string why = "no sweep has been run";
  const std::optional<SweepChart> chart =
      state.sweep ? ChartSweep(state.design, *state.sweep, why) : std::nullopt;
  const std::optional<std::string> pdf = chart ? RenderSweepChartPdf(*chart) : std::nullopt;
  if (!pdf) {
    // A chart with no PDF means that only the rendering failed.
    drawn.drawingRefusal = chart ? "the chart could not be made (out of memory?)" : why;
    return nullptr;
  }
  drawn.drawing = *pdf;
  return drawn.drawing.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_draw(const char* kind, const char* options, int length) {
  Drawn& state = LastDrawing();
  // A null kind or options reads as empty, and a negative length as 0. The length counts bytes, so
  // a 0 byte inside the options stays part of them.
  DrawingOutcome outcome =
      Draw(State().design, State().computed, kind == nullptr ? "" : kind,
           std::string_view(options == nullptr ? "" : options,
                            options == nullptr || length < 0 ? 0 : static_cast<std::size_t>(length)));
  // The previous drawing is dropped only after Draw returns, whatever the outcome.
  state.drawing.clear();
  state.drawingRefusal.clear();
  if (outcome.status != DrawingOutcome::kDrawn) {
    state.drawingRefusal = std::move(outcome.message);
    return nullptr;
  }
  state.drawing = std::move(outcome.bytes);
  return state.drawing.c_str();
}

// The byte count of the last drawing, 0 after a refusal.
EMSCRIPTEN_KEEPALIVE int tubrix_drawing_length(void) {
  return static_cast<int>(LastDrawing().drawing.size());
}

EMSCRIPTEN_KEEPALIVE const char* tubrix_drawing_refusal(void) {
  return LastDrawing().drawingRefusal.c_str();
}

}  // extern "C"
