// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to standard output the PDF of a design as the web page draws it
// (DrawChamberWith and WritePdfDrawing, as tubrix_web_drawing.cpp calls
// them), for tubrix-draw's design inputs and drawing options: what the
// read-back tests hold to tubrix-draw's PDF, byte for byte.
//   written_pdf [--INPUT NUMBER]... [drawing options]...
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "draw/chamber_drawing.h"
#include "report/design_options.h"

int main(int argc, char** argv) {
  std::vector<const char*> args(argv + 1, argv + argc);
  DesignOptions options;
  ChamberDrawingWords words;
  AddChamberDrawingOptions(options, words);
  ChamberDesign design;
  const auto fail = [](const std::string& message, int status) {
    std::fprintf(stderr, "written_pdf: %s\n", message.c_str());
    return status;
  };
  if (std::optional<std::string> problem = options.Parse(args, design)) return fail(*problem, 2);
  if (std::optional<std::string> problem = ChamberDrawingProblem(words, DrawingKind::kPdf)) {
    return fail(*problem, 2);
  }
  if (std::optional<std::string> refused = ValidateDesignInputs(design)) return fail(*refused, 1);
  ComputeChamber(design);
  const DrawingOutcome outcome =
      DrawChamberWith(design, words.Options(), DrawingKind::kPdf, WritePdfDrawing);
  if (outcome.status != DrawingOutcome::kDrawn) return fail(outcome.message, 1);
  std::fwrite(outcome.bytes.data(), 1, outcome.bytes.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
