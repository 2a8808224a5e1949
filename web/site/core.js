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

  // Computes from the typed texts, in the order of inputs(). Returns '' or
  // the refusal, with the index of the input it names.
  compute(texts) {
    // A line feed ends each text; one typed inside a text would split it,
    // so it becomes a blank, which no number holds.
    const joined = texts.map((text) => String(text).replace(/[\r\n]/g, ' ') + '\n').join('');
    const size = this.module.lengthBytesUTF8(joined) + 1;
    const buffer = this.module._malloc(size);
    try {
      this.module.stringToUTF8(joined, buffer, size);
      const refusal = this.text(this.module._tubrix_compute(buffer, size - 1));
      return { refusal, input: refusal ? this.module._tubrix_refused_input() : -1 };
    } finally {
      this.module._free(buffer);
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
