// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_text.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The C locale, fixed once: Qt sets the process's LC_NUMERIC from the
// environment, and a comma-decimal locale must not change what "1.5" means.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

// The blanks of the C locale, which strtod skips before a number.
bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' ||
         unit == u'\r';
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

std::optional<double> ParseWholeNumber(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  const std::string narrow = NarrowPrefix(text);
  if (narrow.size() != text.size()) return std::nullopt;  // a unit beyond ASCII, or a 0
  char* end = nullptr;
  const double value = strtod_l(narrow.c_str(), &end, CLocale());
  if (end == narrow.c_str() || end != narrow.c_str() + narrow.size()) return std::nullopt;
  return value;
}

CString NotANumberMessage(std::u16string_view label, std::u16string_view text) {
  CString message(label);
  message += u": \"";
  message += text;
  message += u"\" is not a number";
  if (text.find(u',') != std::u16string_view::npos) message += u" (use a point for decimals)";
  message += u".";
  return message;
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
