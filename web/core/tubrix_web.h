// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The C interface of the WebAssembly modules that the web page calls: the
// same computation, report and JSON as tubrix-calc, in one record kept by
// the module, as the desktop form keeps one. Two modules: tubrix.wasm
// (tubrix_web.cpp) has all but the drawings, tubrix-drawing.wasm
// (tubrix_web.cpp and tubrix_web_drawing.cpp) all of it; the page computes
// in the first and, to draw, gives the second the same texts again. Texts go in as UTF-8 with
// their length in bytes (a typed 0 byte stays part of the text) and come
// out as 0-terminated UTF-8 owned by the module, valid until the next call.

#ifdef __cplusplus
extern "C" {
#endif

// The eight inputs in the order the form shows them, as a JSON array of
// {"field", "label", "default"}: the member name, the form's label and the
// default figure as the shortest text that reads back to it.
const char* tubrix_inputs(void);

// Reads the eight typed texts, given in the order of tubrix_inputs() and
// each ended by a line feed, and computes the design. Returns "" when it
// computed, or the refusal in the desktop form's words, naming the first
// input that is not wholly one number (`Displacement: "12,5" is not a
// number.`, `Engine RPM: "1e400" is out of range.`) or that lies outside
// the model's domain (`Engine RPM must be a number greater than 0.`); then
// nothing changes.
const char* tubrix_compute(const char* texts, int length);

// The index, in the order of tubrix_inputs(), of the input the last
// refusal named, or -1.
int tubrix_refused_input(void);

// The 26-line parameter report of the last computed design, byte for byte
// as tubrix-calc writes it; "" before the first computation.
const char* tubrix_report(void);

// The last computed design as `tubrix-calc --format json` writes it with
// the pieces' options of tubrix_piece_options(): the inputs, results,
// totals, the sections' flat patterns and the pieces; "" before the first
// computation.
const char* tubrix_design_json(void);

// The fifteen dimensions and three totals of the last computed design as
// the report writes them (two decimals, mm), as a JSON object from the
// field's name ("D0", "L01", "TotalLength", ...) to its text ("37.41"),
// and under "pieces" each piece to cut, as tubrix-calc --format table
// cuts it with the options of tubrix_piece_options(): number, name, the
// diameters it joins ("D0", "D1") and its box with allowance ("117.53 x
// 38.53", in the options' unit); when these options cannot cut this
// design's pieces, "pieces" is empty and "piecesRefusal" says why, in the
// form's words; "" before the first computation.
const char* tubrix_figures(void);

// Sets the options the pieces of tubrix_figures() and tubrix_design_json()
// are cut with, for this design and the next: tubrix-calc's own option
// words, each ended by a line feed, of --sheet-thickness,
// --seam-allowance, --weld-gap, --max-sweep, --units, --bend and --seam-at
// ("--sheet-thickness\n1.5\n--seam-allowance\n8\n"). Returns "" or
// {"refusal": why, naming the field by its form label ("Weld gap: ..."),
// "input": -1, "option": the option it names ("weld-gap")}; then the
// options stay as they were.
const char* tubrix_piece_options(const char* options, int length);

// Finds the engine speed at which the last computed design, its other
// inputs as they are, has the tuned length typed (mm, piston face to the
// middle of the baffle cone), as `tubrix-calc --tuned-length` does, and
// computes the design at that speed. Returns a JSON object: {"rpm": the
// speed as the shortest text that reads back to it, "typed": the speed as
// the form shows figures, two decimals at most ("7689.9"), "line": the line
// tubrix-calc writes above the report ("Engine RPM for a tuned length of
// 1100 mm: 7689.904519775354")}, or {"refusal": why there is none, in the
// command's words, or the form's when the text is not a number}; then
// nothing changes.
const char* tubrix_tuned_length(const char* text, int length);

// Runs one input of the last computed design over a range, as
// `tubrix-calc --sweep INPUT=FROM:TO:STEP` does: four texts each ended by a
// line feed, the input's field name as tubrix_inputs() gives it, then
// from, to and step. Returns a JSON object: {"table": the table
// tubrix-calc writes, "csv": its CSV, "shown": the table as the page shows
// it, a value that is no figure (NaN, infinite) as a dash}, or {"refusal": the message, "input":
// the index (0 input, 1 from, 2 to, 3 step) of the text it names, or -1}.
const char* tubrix_sweep(const char* texts, int length);

// The same sweep a few values at a time, for a worker to tell its progress
// and to be stopped between two calls: tubrix_sweep_start() takes the same
// texts and returns "" or the refusal tubrix_sweep() gives; then
// tubrix_sweep_count() is the number of values, tubrix_sweep_next(n)
// computes up to n more and returns how many are done, and
// tubrix_sweep_finish() computes what is left and returns what
// tubrix_sweep() returns. Computing another design drops a started sweep.
const char* tubrix_sweep_start(const char* texts, int length);
int tubrix_sweep_count(void);
int tubrix_sweep_next(int count);
const char* tubrix_sweep_finish(void);

// In the drawing module only: the chart of the last sweep as a JSON object: {"svg": the SVG document,
// byte for byte as `tubrix-draw --sweep INPUT=FROM:TO:STEP -o chart.svg`
// writes it for the same design}, or {"refusal": why there is none (no
// sweep run, nothing to chart), "input": -1}.
const char* tubrix_sweep_chart(void);

// In the drawing module only: draws the last computed design as
// tubrix-draw does for the same options. kind: "svg", "dxf", "pdf" or "profile" (the profile diagram
// alone, as `tubrix-draw --profile-only` writes it). options: tubrix-draw's
// own option words for a chamber drawing, each ended by a line feed, as a
// person types them on its command line
// ("--sheet-thickness\n1.2\n--bend\nheader=90/4\n--units\nin\n"), read by
// the same readers with the same refusals (length in bytes); the design
// inputs come from the form, not from here. Returns the file's bytes,
// valid until the next call, with their count from tubrix_drawing_length();
// or NULL when refused or failed, and then tubrix_drawing_refusal() gives
// the message in tubrix-draw's words (without the program's name). Every
// format's bytes are tubrix-draw's: the same writers.
const char* tubrix_draw(const char* kind, const char* options, int length);
// In the drawing module only: the last sweep's chart as a PDF, byte for
// byte as `tubrix-draw --sweep INPUT=FROM:TO:STEP -o chart.pdf`; its bytes
// and refusal as tubrix_draw()'s.
const char* tubrix_sweep_chart_pdf(void);
int tubrix_drawing_length(void);
const char* tubrix_drawing_refusal(void);

#ifdef __cplusplus
}
#endif
