// SPDX-License-Identifier: GPL-3.0-or-later
// The page's only way into the WebAssembly module: its C interface
// (web/core/tubrix_web.h) wrapped in plain functions. Every figure, refusal
// and file comes from the C++ core; nothing is computed here.
import createTubrix from './tubrix.mjs';

class Core {
  constructor(module) {
    this.module = module;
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
      return { refusal, input: refusal ? this.module._tubrix_refused_input() : -1 };
    });
  }

  // The engine speed for a tuned length typed (mm), the last computed
  // design then computed at it: {rpm, line} or {refusal, input}.
  tunedLength(text) {
    const typed = String(text).replace(/[\r\n]/g, ' ');
    return this.withTexts([typed], (buffer, length) =>
      JSON.parse(this.text(this.module._tubrix_tuned_length(buffer, length - 1))));
  }

  // Runs one input of the last computed design from `from` to `to` in
  // steps of `step`: {table, csv} or {refusal, input} (0 the input, 1
  // from, 2 to, 3 step, -1 none of them).
  sweep(field, from, to, step) {
    return this.withTexts([field, from, to, step], (buffer, length) =>
      JSON.parse(this.text(this.module._tubrix_sweep(buffer, length))));
  }

  // The last sweep's chart: {svg} or {refusal}.
  sweepChart() {
    return JSON.parse(this.text(this.module._tubrix_sweep_chart()));
  }

  // The last computed design drawn as tubrix-draw draws it with these
  // option words (["--units", "in", "--cut-only"]): kind "svg", "dxf",
  // "pdf" or "profile". Returns {bytes} (a Uint8Array) or {refusal}.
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
}

// Loads the module; `options` go to emscripten's loader (in node, pass
// wasmBinary: its fetch of a file path fails there).
export async function loadCore(options = {}) {
  return new Core(await createTubrix(options));
}
