// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "draw/drawing_request.h"
#include "platform/framework.h"

// Saving what the results dialog draws (the patterns, a sweep chart): the
// save dialog, the drawing through the entry point tubrix-draw uses, the
// same safe file writer, and the file opened afterwards when asked.

// Text typed into a dialog as UTF-8, and UTF-8 messages for the screen.
std::string ToUtf8(const CString& text);
CString FromUtf8(std::string_view text);

// One kind of file the save dialog offers.
struct DrawingFileType {
  DrawingKind kind;
  const char16_t* filter;  // "Description|*.ext|"
  const char16_t* ending;  // ".ext"
};

// Asks for a file of one of `types` (the entry shown first is
// `chosenType`, counted from 1, and is updated to the one chosen), draws
// it with `draw`, writes it and, when `open` is set, opens it. Refusals and
// failures are shown in the application message box, in the words
// tubrix-draw uses; nothing is written then. Returns TRUE when a file was
// written.
BOOL SaveDrawing(std::initializer_list<DrawingFileType> types, DWORD& chosenType, BOOL open,
                 const std::function<DrawingOutcome(DrawingKind)>& draw);
