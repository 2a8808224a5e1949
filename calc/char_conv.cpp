// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/char_conv.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace tubrix {
namespace {

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size()))
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// Significant digits and decimal exponent of a positive finite double:
// value = 0.d1d2d3... * 10^(exponent + 1), i.e. d1.d2d3... * 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Reads "d.ddde+XX" as printf's %e writes it.
Decimal FromScientific(const char* text) {
  Decimal decimal;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') decimal.digits += *p;
  decimal.exponent = std::atoi(p + 1);
  return decimal;
}

std::string Scientific(const Decimal& decimal) {
  std::string text(1, decimal.digits[0]);
  if (decimal.digits.size() > 1) text += '.' + decimal.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                std::abs(decimal.exponent));
  return text + exponent;
}

bool ReadsBackTo(const Decimal& decimal, double value) {
  return std::strtod(Scientific(decimal).c_str(), nullptr) == value;
}

// The digits moved one unit in their last place, up or down (same length;
// 9..9 up or 10..0 down change the exponent and are left alone).
bool Nudge(Decimal& decimal, int step) {
  std::string& d = decimal.digits;
  if (step > 0) {
    if (d.find_first_not_of('9') == d.npos) return false;
    std::size_t i = d.size();
    while (d[--i] == '9') d[i] = '0';
    ++d[i];
  } else {
    if (d[0] == '1' && d.find_first_not_of('0', 1) == d.npos) return false;
    std::size_t i = d.size();
    while (d[--i] == '0') d[i] = '9';
    --d[i];
  }
  return true;
}

// The fewest significant digits that read back to the value; among those,
// the nearest to it. The correctly rounded n digits are the nearest n-digit
// decimal; where they miss the value's rounding interval (narrower below a
// power of two), the neighbour on the value's other side may still hit it.
Decimal Shortest(double value) {
  char text[40];
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    Decimal decimal = FromScientific(text);
    if (ReadsBackTo(decimal, value)) return decimal;
    for (const int step : {1, -1}) {
      Decimal neighbour = decimal;
      if (Nudge(neighbour, step) && ReadsBackTo(neighbour, value)) return neighbour;
    }
  }
  std::snprintf(text, sizeof text, "%.16e", value);  // 17 digits always read back
  return FromScientific(text);
}

// Fixed notation of the shortest digits. A whole number is written with
// every digit of its exact value, as the standard library does (2^55 is
// "36028797018963968", not "36028797018963970"): the same length.
std::string Fixed(const Decimal& decimal, double value) {
  const std::string& d = decimal.digits;
  const int count = static_cast<int>(d.size());
  if (decimal.exponent < 0) return "0." + std::string(-decimal.exponent - 1, '0') + d;
  if (count <= decimal.exponent + 1) {
    char text[320];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  return d.substr(0, decimal.exponent + 1) + '.' + d.substr(decimal.exponent + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive match of `word` at p.
bool StartsWith(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// The end of the number's text at p (after its sign), or p when none.
const char* NumberEnd(const char* p, const char* last) {
  if (StartsWith(p, last, "infinity")) return p + 8;
  if (StartsWith(p, last, "inf")) return p + 3;
  if (StartsWith(p, last, "nan")) {
    const char* q = p + 3;
    if (q != last && *q == '(') {
      const char* r = q + 1;
      while (r != last && (IsDigit(*r) || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z') || *r == '_'))
        ++r;
      if (r != last && *r == ')') return r + 1;
    }
    return q;
  }
  const char* q = p;
  while (q != last && IsDigit(*q)) ++q;
  bool digits = q != p;
  if (q != last && *q == '.') {
    const char* r = q + 1;
    while (r != last && IsDigit(*r)) ++r;
    digits = digits || r != q + 1;
    q = r;
  }
  if (!digits) return p;
  if (q != last && (*q | 0x20) == 'e') {
    const char* r = q + 1;
    if (r != last && (*r == '+' || *r == '-')) ++r;
    if (r != last && IsDigit(*r)) {
      while (r != last && IsDigit(*r)) ++r;
      q = r;
    }
  }
  return q;
}

}  // namespace

std::to_chars_result FallbackToChars(char* first, char* last, double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Copy(first, last, sign + "nan");
  if (std::isinf(value)) return Copy(first, last, sign + "inf");
  if (value == 0.0) return Copy(first, last, sign + "0");
  const Decimal decimal = Shortest(std::fabs(value));
  const std::string scientific = Scientific(decimal);
  const std::string fixed = Fixed(decimal, std::fabs(value));
  return Copy(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

std::to_chars_result FallbackToChars(char* first, char* last, double value,
                                     std::chars_format format) {
  if (format == std::chars_format::general) return FallbackToChars(first, last, value);
  if (format != std::chars_format::fixed && format != std::chars_format::scientific) {
    return {first, std::errc::invalid_argument};
  }
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Copy(first, last, sign + "nan");
  if (std::isinf(value)) return Copy(first, last, sign + "inf");
  if (value == 0.0) return Copy(first, last, sign + (format == std::chars_format::fixed ? "0" : "0e+00"));
  const Decimal decimal = Shortest(std::fabs(value));
  return Copy(first, last,
              sign + (format == std::chars_format::fixed ? Fixed(decimal, std::fabs(value))
                                                         : Scientific(decimal)));
}

std::to_chars_result FallbackToChars(char* first, char* last, double value,
                                     std::chars_format format, int precision) {
  const char* conversion = format == std::chars_format::fixed        ? "%.*f"
                           : format == std::chars_format::scientific ? "%.*e"
                           : format == std::chars_format::general    ? "%.*g"
                                                                     : nullptr;
  if (conversion == nullptr || precision < 0) return {last, std::errc::invalid_argument};
  const int size = std::snprintf(nullptr, 0, conversion, precision, value);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), conversion, precision, value);
  text.pop_back();
  return Copy(first, last, text);
}

std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = NumberEnd(p, last);
  if (end == p) return {first, std::errc::invalid_argument};
  if ((*p | 0x20) == 'n') {  // a payload in "nan(...)" is not kept
    value = std::copysign(std::numeric_limits<double>::quiet_NaN(), p == first ? 1.0 : -1.0);
    return {end, std::errc()};
  }
  const std::string text(first, end);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(read) || read == 0.0))
    return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace tubrix
