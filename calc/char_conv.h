// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Number text and bit casts for every build of the core, the WebAssembly one
// included: Emscripten's C++ library (libc++ 13) has neither floating-point
// std::to_chars/std::from_chars nor std::bit_cast. Where the standard
// library has them, these are the standard functions; elsewhere the
// fallbacks below, built on the C library's correctly rounded printf and
// strtod, give the same bytes (checked against the native standard library
// in the tests, which build the fallbacks on every machine).

#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TUBRIX_STD_FLOAT_CHARCONV 1
#else
#define TUBRIX_STD_FLOAT_CHARCONV 0
#endif

#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
#include <bit>
#endif

namespace tubrix {

// The shortest text that reads back to exactly `value`, in fixed or
// scientific notation, whichever is shorter (fixed on a tie): "124.9",
// "1e+300", "-0", "inf", "nan", "-nan". As std::to_chars(first, last, value).
std::to_chars_result FallbackToChars(char* first, char* last, double value);

// The shortest text that reads back to exactly `value` in the given
// notation (fixed: "0.000125", "1250000"), as std::to_chars(first, last,
// value, format). std::chars_format::hex is not supported.
std::to_chars_result FallbackToChars(char* first, char* last, double value,
                                     std::chars_format format);

// `value` to `precision`, as std::to_chars(first, last, value, format,
// precision) and printf's %.*f, %.*e and %.*g write it: "12.50", "-0.00",
// "1.25e+03", "inf". std::chars_format::hex is not supported and gives
// std::errc::invalid_argument. The C library must be in the "C" locale, as
// it always is in WebAssembly.
std::to_chars_result FallbackToChars(char* first, char* last, double value,
                                     std::chars_format format, int precision);

// Reads a double as std::from_chars(first, last, value) does in its general
// format: an optional minus sign, then decimal digits with an optional point
// and exponent, or "inf", "infinity", "nan", "nan(...)" in any case. No
// blanks, no plus sign, no hex. A figure beyond a double's range (one that
// would round to infinity, or to 0 from non-zero digits) gives
// std::errc::result_out_of_range and leaves `value` alone; so does text
// that is no number, with std::errc::invalid_argument and ptr == first.
std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value);

inline std::to_chars_result ToChars(char* first, char* last, double value) {
#if TUBRIX_STD_FLOAT_CHARCONV
  return std::to_chars(first, last, value);
#else
  return FallbackToChars(first, last, value);
#endif
}

inline std::to_chars_result ToChars(char* first, char* last, double value,
                                    std::chars_format format) {
#if TUBRIX_STD_FLOAT_CHARCONV
  return std::to_chars(first, last, value, format);
#else
  return FallbackToChars(first, last, value, format);
#endif
}

inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
#if TUBRIX_STD_FLOAT_CHARCONV
  return std::to_chars(first, last, value, format, precision);
#else
  return FallbackToChars(first, last, value, format, precision);
#endif
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if TUBRIX_STD_FLOAT_CHARCONV
  return std::from_chars(first, last, value);
#else
  return FallbackFromChars(first, last, value);
#endif
}

// std::bit_cast, or the compiler's builtin that it stands on.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace tubrix
