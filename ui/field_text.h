// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"
#include "report/number_reading.h"

// The number at the start of a typed text, read as the C library's wcstod
// reads it in the C locale: leading blanks skipped, an optional sign, then
// digits with a decimal point and an exponent (also "inf", "nan" and hex
// forms); the reading stops at the first character that cannot continue
// the number. Empty or non-numeric text gives 0; "1e999" gives infinity.
// The decimal separator is always a point, whatever the process locale.
// Only what the record holds for a text that is not a number comes from
// here; whether a text is a number is ReadFieldNumber's answer.
double ParseLeadingNumber(std::u16string_view text);

// A typed text read by the command-line tools' reader (ReadNumber): one
// decimal figure, perhaps with spaces or tabs around it. Hex, a decimal
// comma, an empty text or anything after the figure is not a number; a
// figure beyond a double's range ("1e400") is out of range.
NumberReading ReadFieldNumber(std::u16string_view text);

// The refusal of a typed text, in the command-line tools' words, naming
// the input by its label: `Displacement: "12,5" is not a number (use a
// point for decimals).`, `Engine RPM: "1e400" is out of range.`
CString FieldNumberProblem(std::u16string_view label, std::u16string_view text,
                           NumberReading::Status status);

// The shortest text that reads back to exactly `value` (see
// AppendNumberText), for a figure whose two-decimal text would read back
// as another number.
CString ShortestNumberText(double value);

// ASCII text as UTF-16, for the window functions (the figures, the
// messages). Bytes beyond ASCII are not expected; each becomes U+FFFD.
CString WidenAscii(std::string_view text);

// UTF-16 as UTF-8 and back; a lone surrogate or a byte that is not UTF-8
// becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
CString Utf16FromUtf8(std::string_view text);
