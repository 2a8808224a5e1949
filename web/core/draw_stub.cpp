// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the module's drawings until they are built for
// WebAssembly: every drawing is refused, so that the page shows its
// refusal path. Replaced by the real tubrix_draw().
#include <emscripten/emscripten.h>

#include "web/core/tubrix_web.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tubrix_draw(const char*, const char*, int) { return nullptr; }

EMSCRIPTEN_KEEPALIVE int tubrix_drawing_length(void) { return 0; }

EMSCRIPTEN_KEEPALIVE const char* tubrix_drawing_refusal(void) { return "not built yet"; }

}  // extern "C"
