// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "platform/win_types.h"

// The number at the start of a typed text, read as the C library's wcstod
// reads it in the C locale: leading blanks skipped, an optional sign, then
// digits with a decimal point and an exponent (also "inf", "nan" and hex
// forms); the reading stops at the first character that cannot continue
// the number. Empty or non-numeric text gives 0; "1e999" gives infinity.
// The decimal separator is always a point, whatever the process locale.
double ParseLeadingNumber(std::u16string_view text);

// The number a typed text is, when the whole text is one number as
// ParseLeadingNumber reads it, with blanks allowed before and after it;
// nothing when it is empty or anything else follows the number ("12,5",
// "12 5", "12abc").
std::optional<double> ParseWholeNumber(std::u16string_view text);

// The refusal of a text that is not a number, naming the input by its
// label and quoting the text: `Displacement: "12,5" is not a number (use a
// point for decimals).` The advice about the point is given when the text
// holds a comma.
CString NotANumberMessage(std::u16string_view label, std::u16string_view text);

// ASCII text as UTF-16, for the window functions (the figures, the
// messages). Bytes beyond ASCII are not expected; each becomes U+FFFD.
CString WidenAscii(std::string_view text);
