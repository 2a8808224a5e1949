// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record both WebAssembly modules keep behind the C interface of
// tubrix_web.h: the first-result module (tubrix_web.cpp) computes into it,
// the drawing module (the same file with tubrix_web_drawing.cpp) draws
// from it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_sweep.h"
#include "options/piece_reading.h"

// A sweep being computed a few values at a time, so that a worker can tell
// how far it has got.
struct PendingSweep {
  SweepRange range;
  std::vector<double> values;
  std::vector<SweepPoint> points;  // the values' designs computed so far
};

struct WebState {
  ChamberDesign design;
  bool computed = false;
  int refusedInput = -1;
  std::string returned;  // the text last handed out
  // The design's texts, made the first time they are asked for: the first
  // result needs only the figures.
  std::optional<std::string> report;
  std::optional<std::string> json;
  std::string figures;
  PieceSettings settings;  // what the figures' pieces and the JSON are cut with
  std::optional<SweepRange> sweep;  // the last sweep run, on `design`
  std::optional<PendingSweep> pending;
};

WebState& State();

// Keeps `text` as the answer handed out and returns it, valid until the
// next call.
const char* Return(std::string text);

// What the page shows where the model gives a NaN or infinite value: an em
// dash, never "nan" or "inf" as if it were a figure.
inline constexpr std::string_view kNoFigure = "\u2014";

// The text with every word "nan", "-nan", "inf" and "-inf" (a value the
// model gives that is no figure) shown as kNoFigure; in `columns` (a
// table), right-aligned in the same columns. For the page to show; files
// keep the model's words.
std::string ShownText(std::string_view text, bool columns);

// {"refusal": message, "input": index}, the index -1 when it names none.
// With `option`, also "option": the option the message names.
std::string RefusalJson(std::string_view message, int input, std::string_view option = {});
