// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_text.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>
#include <string>

#include "report/number_text.h"

namespace {

// The C locale, fixed once: Qt sets the process's LC_NUMERIC from the
// environment, and a comma-decimal locale must not change what "1.5" means.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

// The ASCII text up to the first unit beyond ASCII (or a 0), which no
// number can continue; and where the reading stopped.
std::string NarrowPrefix(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (const char16_t unit : text) {
    if (unit == 0 || unit > 0x7F) break;
    narrow.push_back(static_cast<char>(unit));
  }
  return narrow;
}

}  // namespace

double ParseLeadingNumber(std::u16string_view text) {
  return strtod_l(NarrowPrefix(text).c_str(), nullptr, CLocale());
}

NumberReading ReadFieldNumber(std::u16string_view text) { return ReadNumber(Utf8FromUtf16(text)); }

CString FieldNumberProblem(std::u16string_view label, std::u16string_view text,
                           NumberReading::Status status) {
  return Utf16FromUtf8(NumberProblem(Utf8FromUtf16(label), Utf8FromUtf16(text), status) + ".");
}

CString ShortestNumberText(double value) {
  std::string text;
  AppendNumberText(text, value);
  return WidenAscii(text);
}

CString WidenAscii(std::string_view text) {
  CString wide;
  wide.reserve(text.size());
  for (const char byte : text) {
    const auto unit = static_cast<unsigned char>(byte);
    wide.push_back(unit < 0x80 ? static_cast<char16_t>(unit) : u'\uFFFD');
  }
  return wide;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      utf8.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (code >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return utf8;
}

CString Utf16FromUtf8(std::string_view text) {
  CString utf16;
  utf16.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    char32_t code = length == 1   ? lead
                    : length == 2 ? (lead & 0x1F)
                    : length == 3 ? (lead & 0x0F)
                                  : (lead & 0x07);
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and figures beyond Unicode are not text.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    valid =
        valid && code >= kLeast[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid) {
      utf16.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      utf16.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      utf16.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      utf16.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return utf16;
}
