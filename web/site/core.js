// SPDX-License-Identifier: GPL-3.0-or-later
// The page's only way into the WebAssembly modules: their C interface
// (web/core/tubrix_web.h) wrapped in plain functions. Every figure, refusal
// and file comes from the C++ core; nothing is computed here.
//
// Two modules: tubrix.wasm computes the first result; tubrix-drawing.wasm,
// loaded when a drawing is first wanted, draws. It is the same core with
// the drawings: given the texts the page's design was computed from, it
// computes the same design, bit for bit, and draws that.
import createTubrix from './tubrix.mjs';

// In the page, the first-result module is fetched, compiled and
// instantiated from the moment this script runs, while the page's other
// work goes on; loadCore() takes it from there.
const startedCore = typeof document === 'object' ? createTubrix() : null;
startedCore?.catch(() => {});  // a failure is told by loadCore()

export class Core {
  constructor(module, drawingOptions) {
    this.module = module;
    this.drawingOptions = drawingOptions;
    this.texts = null;  // the texts of the design last computed
    this.sweepTexts = null;  // the last sweep run on it
  }

  text(pointer) {
    return this.module.UTF8ToString(pointer);
  }

  // The form's inputs, top to bottom: [{field, label, default}].
  inputs() {
    return JSON.parse(this.text(this.module._tubrix_inputs()));
  }

  // Calls a function of the module on texts, each ended by a line feed
  // (one typed inside a text would split it, so it becomes a blank, which
  // no number or option holds), with their length in bytes.
  withTexts(texts, call) {
    const joined = texts.map((text) => String(text).replace(/[\r\n]/g, ' ') + '\n').join('');
    const size = this.module.lengthBytesUTF8(joined) + 1;
    const buffer = this.module._malloc(size);
    try {
      this.module.stringToUTF8(joined, buffer, size);
      return call(buffer, size - 1);
    } finally {
      this.module._free(buffer);
    }
  }

  // Computes from the typed texts, in the order of inputs(). Returns '' or
  // the refusal, with the index of the input it names.
  compute(texts) {
    return this.withTexts(texts, (buffer, length) => {
      const refusal = this.text(this.module._tubrix_compute(buffer, length));
      if (!refusal) {
        this.texts = texts.map(String);
        this.sweepTexts = null;
      }
      return { refusal, input: refusal ? this.module._tubrix_refused_input() : -1 };
    });
  }

  // The engine speed for a tuned length typed (mm), the last computed
  // design then computed at it: {rpm, line} or {refusal, input}.
  tunedLength(text) {
    const typed = String(text).replace(/[\r\n]/g, ' ');
    const answer = this.withTexts([typed], (buffer, length) =>
      JSON.parse(this.text(this.module._tubrix_tuned_length(buffer, length - 1))));
    if (answer.rpm !== undefined) {
      // The design is now the one at that speed: its text reads back to it.
      if (!this.texts) this.texts = this.inputs().map((input) => input.default);
      this.texts[this.inputs().findIndex((input) => input.field === 'rpm')] = answer.rpm;
      this.sweepTexts = null;
    }
    return answer;
  }

  // Runs one input of the last computed design from `from` to `to` in
  // steps of `step`: {table, csv} or {refusal, input} (0 the input, 1
  // from, 2 to, 3 step, -1 none of them).
  sweep(field, from, to, step) {
    const texts = [field, from, to, step].map(String);
    const answer = this.withTexts(texts, (buffer, length) =>
      JSON.parse(this.text(this.module._tubrix_sweep(buffer, length))));
    this.sweepTexts = answer.refusal === undefined ? texts : null;
    return answer;
  }

  // Checks a sweep without running it: {refusal, input} as sweep() gives
  // them, or {count}: the number of values it has.
  checkSweep(field, from, to, step) {
    const texts = [field, from, to, step].map(String);
    const refusal = this.withTexts(texts, (buffer, length) =>
      this.text(this.module._tubrix_sweep_start(buffer, length)));
    if (refusal) return JSON.parse(refusal);
    const count = this.module._tubrix_sweep_count();
    return { count };
  }

  // The same sweep a few values at a time: `progress(done, count)` is
  // called after each `chunk` values; returns what sweep() returns.
  sweepInSteps(field, from, to, step, progress, chunk = 50) {
    const texts = [field, from, to, step].map(String);
    const refusal = this.withTexts(texts, (buffer, length) =>
      this.text(this.module._tubrix_sweep_start(buffer, length)));
    if (refusal) {
      this.sweepTexts = null;
      return JSON.parse(refusal);
    }
    const count = this.module._tubrix_sweep_count();
    for (let done = 0; done < count;) {
      done = this.module._tubrix_sweep_next(chunk);
      progress(done, count);
    }
    this.sweepTexts = texts;
    return JSON.parse(this.text(this.module._tubrix_sweep_finish()));
  }

  // The drawing module's core, holding the design (and the sweep) last
  // computed here; loaded the first time it is asked for.
  async drawing() {
    this.drawingCore ??= import('./tubrix-drawing.mjs')
      .then(({ default: createTubrixDrawing }) => createTubrixDrawing(this.drawingOptions))
      .then((module) => new Core(module));
    const drawing = await this.drawingCore;
    const state = JSON.stringify([this.texts, this.sweepTexts]);
    if (drawing.state !== state) {
      if (this.texts) drawing.compute(this.texts);
      if (this.sweepTexts) drawing.sweep(...this.sweepTexts);
      drawing.state = state;
    }
    return drawing;
  }

  // The last sweep's chart: {svg} or {refusal}. In the drawing module.
  sweepChart() {
    return JSON.parse(this.text(this.module._tubrix_sweep_chart()));
  }

  // The last sweep's chart as a PDF: {bytes} (a Uint8Array) or {refusal}.
  // In the drawing module.
  sweepChartPdf() {
    const bytes = this.module._tubrix_sweep_chart_pdf();
    if (!bytes) return { refusal: this.text(this.module._tubrix_drawing_refusal()) };
    const count = this.module._tubrix_drawing_length();
    return { bytes: this.module.HEAPU8.slice(bytes, bytes + count) };
  }

  // The last computed design drawn as tubrix-draw draws it with these
  // option words (["--units", "in", "--cut-only"]): kind "svg", "dxf",
  // "pdf" or "profile". In the drawing module. Returns {bytes} (a Uint8Array) or {refusal}.
  draw(kind, words) {
    const kindSize = this.module.lengthBytesUTF8(kind) + 1;
    const kindBuffer = this.module._malloc(kindSize);
    try {
      this.module.stringToUTF8(kind, kindBuffer, kindSize);
      return this.withTexts(words, (buffer, length) => {
        const bytes = this.module._tubrix_draw(kindBuffer, buffer, length);
        if (!bytes) return { refusal: this.text(this.module._tubrix_drawing_refusal()) };
        const count = this.module._tubrix_drawing_length();
        return { bytes: this.module.HEAPU8.slice(bytes, bytes + count) };
      });
    } finally {
      this.module._free(kindBuffer);
    }
  }

  report() {
    return this.text(this.module._tubrix_report());
  }

  designJson() {
    return this.text(this.module._tubrix_design_json());
  }

  figures() {
    return JSON.parse(this.text(this.module._tubrix_figures()));
  }

  // Cuts the pieces of figures() and designJson() with these option words
  // (["--sheet-thickness", "1.5", "--seam-allowance", "8"]), as tubrix-calc
  // does. Returns {} or {refusal, option}, the refusal naming the field by
  // its label.
  pieceOptions(words) {
    const answer = this.withTexts(words, (buffer, length) =>
      this.text(this.module._tubrix_piece_options(buffer, length)));
    return answer ? JSON.parse(answer) : {};
  }
}

// Loads the first-result module; `options` go to emscripten's loader, and
// `drawingOptions` to the drawing module's when it is loaded (in node, pass
// wasmBinary: its fetch of a file path fails there).
export async function loadCore(options = {}, drawingOptions = {}) {
  const started = startedCore && Object.keys(options).length === 0;
  return new Core(await (started ? startedCore : createTubrix(options)), drawingOptions);
}
