// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/char_conv.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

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
  // "e+05", "e-123": two digits at least, written without printf, which
  // is slow in WebAssembly.
  const int magnitude = std::abs(decimal.exponent);
  text += decimal.exponent < 0 ? "e-" : "e+";
  if (magnitude >= 100) text += static_cast<char>('0' + magnitude / 100);
  text += static_cast<char>('0' + magnitude / 10 % 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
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

// Exact decimal digits without the C library. printf's and strtod's
// conversions are correctly rounded everywhere, but in WebAssembly the C
// library (musl) works in a software-emulated 128-bit long double, and a
// sweep's thousands of figures then cost about a hundred times their
// native time. A double is m * 2^e exactly; for the figures a design
// meets (about 1e-12 to 1e20), m * 2^e * 10^s and the numbers compared
// with it fit in 128-bit integers, which give the same rounding exactly.
// Outside that range the C library's slower conversions remain.
__extension__ using Wide = unsigned __int128;
__extension__ using SignedWide = __int128;

struct Binary {
  std::uint64_t m = 0;  // below 2^53
  int e = 0;
  bool narrowBelow = false;  // m is 2^52 of a normal exponent: the gap below is half
};

Binary Decompose(double positive) {
  const auto bits = BitCast<std::uint64_t>(positive);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  Binary binary;
  binary.m = bits & ((std::uint64_t(1) << 52) - 1);
  if (biased == 0) {
    binary.e = -1074;
  } else {
    binary.m |= std::uint64_t(1) << 52;
    binary.e = biased - 1075;
    binary.narrowBelow = binary.m == (std::uint64_t(1) << 52) && biased > 1;
  }
  return binary;
}

int BitWidth(Wide a) {
  const auto high = static_cast<std::uint64_t>(a >> 64);
  if (high != 0) return 128 - __builtin_clzll(high);
  const auto low = static_cast<std::uint64_t>(a);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// 10^0 to 10^37, each below 2^124.
constexpr auto kPowersOfTen = [] {
  std::array<Wide, 38> powers{};
  Wide power = 1;
  for (Wide& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

Wide PowerOfTen(int n) { return kPowersOfTen[static_cast<std::size_t>(n)]; }

// a * b, when the product stays below 2^124 (told by the factors' widths,
// so that no 128-bit division is needed to check).
bool Times(Wide& a, Wide b) {
  if (BitWidth(a) + BitWidth(b) > 124) return false;
  a *= b;
  return true;
}

bool TimesPowerOfTen(Wide& a, int n) {
  return n < static_cast<int>(kPowersOfTen.size()) && Times(a, PowerOfTen(n));
}

bool TimesPowerOfTwo(Wide& a, int n) {
  if (n >= 124 || BitWidth(a) + n > 124) return false;
  a <<= n;
  return true;
}

// value * 10^s as the fraction x / y, with `ulp` the value's spacing 2^e
// times 10^s times y (an integer): false when they do not fit.
struct Scaled {
  Wide x = 0;
  Wide y = 1;
  Wide ulp = 0;
};

bool Scale(const Binary& b, int s, Scaled& scaled) {
  scaled.x = b.m;
  scaled.y = 1;
  if (!(s >= 0 ? TimesPowerOfTen(scaled.x, s) : TimesPowerOfTen(scaled.y, -s))) return false;
  if (!(b.e >= 0 ? TimesPowerOfTwo(scaled.x, b.e) : TimesPowerOfTwo(scaled.y, -b.e))) return false;
  Wide ulp = scaled.y;  // y holds 2^-e and 10^-s as factors: these divisions are exact
  if (b.e >= 0) {
    if (!TimesPowerOfTwo(ulp, b.e)) return false;
  } else {
    ulp >>= -b.e;
  }
  if (s >= 0) {
    if (!TimesPowerOfTen(ulp, s)) return false;
  } else {
    ulp /= PowerOfTen(-s);
  }
  scaled.ulp = ulp;
  return true;
}

// x / y rounded to the nearest integer, ties to even, with the signed
// remainder x - rounded * y.
Wide RoundedQuotient(const Scaled& scaled, SignedWide& remainder) {
  Wide q = scaled.x / scaled.y;
  const Wide r = scaled.x % scaled.y;
  remainder = static_cast<SignedWide>(r);
  if (2 * r > scaled.y || (2 * r == scaled.y && (q & 1) != 0)) {
    ++q;
    remainder -= static_cast<SignedWide>(scaled.y);
  }
  return q;
}

std::string WideText(Wide n) {
  char digits[40];
  char* p = std::end(digits);
  if (n >> 64 == 0) {  // 64-bit divisions, much cheaper in WebAssembly
    auto narrow = static_cast<std::uint64_t>(n);
    do {
      *--p = static_cast<char>('0' + static_cast<int>(narrow % 10));
      narrow /= 10;
    } while (narrow != 0);
    return std::string(p, std::end(digits));
  }
  do {
    *--p = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  } while (n != 0);
  return std::string(p, std::end(digits));
}

// The value to 17 significant digits, exactly: value * 10^s = (q * y + r) / y
// with 10^16 <= q < 10^17 and 0 <= r < y, s = 16 - exponent.
struct SeventeenDigits {
  std::uint64_t q = 0;
  Wide r = 0;
  Scaled scaled;
  int exponent = 0;  // floor(log10(value))
};

bool Seventeen(const Binary& b, SeventeenDigits& d) {
  // An estimate of the decimal exponent from the binary one, then made exact.
  const int binaryExponent = b.e + 63 - __builtin_clzll(b.m);
  d.exponent = static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
  for (int tries = 0; tries < 4; ++tries) {
    if (!Scale(b, 16 - d.exponent, d.scaled)) return false;
    const Wide q = d.scaled.x / d.scaled.y;
    if (q >= PowerOfTen(17)) {
      ++d.exponent;
    } else if (q < PowerOfTen(16)) {
      --d.exponent;
    } else {
      d.q = static_cast<std::uint64_t>(q);
      d.r = d.scaled.x % d.scaled.y;
      return true;
    }
  }
  return false;
}

// Whether `candidate` * 10^(17 - n) (in units of 10^-s) reads back to the
// value: it lies within half the spacing to the next double on its side
// (ties go to the even m). -1 when the numbers would not fit.
int ReadsBack(const Binary& b, const SeventeenDigits& d, std::uint64_t candidate,
              std::uint64_t unit) {
  // candidate * unit - value * 10^s = (j * y - r) / y
  const auto j = static_cast<std::int64_t>(candidate * unit) - static_cast<std::int64_t>(d.q);
  const std::uint64_t steps = static_cast<std::uint64_t>(j < 0 ? -j : j);
  // The spacing of doubles is at most about 22 units of the 17th digit.
  if (steps > 64) return 0;
  if (BitWidth(d.scaled.y) + 8 > 126) return -1;
  const Wide far = static_cast<Wide>(steps) * d.scaled.y;
  SignedWide difference = j < 0 ? -static_cast<SignedWide>(far) : static_cast<SignedWide>(far);
  difference -= static_cast<SignedWide>(d.r);
  const Wide distance = static_cast<Wide>(difference < 0 ? -difference : difference);
  const Wide twice = (difference < 0 && b.narrowBelow ? 4 : 2) * distance;
  return twice < d.scaled.ulp || (twice == d.scaled.ulp && b.m % 2 == 0) ? 1 : 0;
}

// The n digits as printf's %.*e gives them when they read back, else their
// neighbour in the last place that does (9..9 up and 10..0 down would
// change the exponent): 1 with `decimal` set, 0 when none reads back, -1
// when out of reach. The n digits are rounded from the exact 17: a tie
// only when the digits dropped are 50..0 and nothing follows them.
int ShortestOfLength(const Binary& b, const SeventeenDigits& d, int n, Decimal& decimal) {
  const auto unit = static_cast<std::uint64_t>(PowerOfTen(17 - n));
  const std::uint64_t kept = d.q / unit, dropped = d.q % unit;
  bool up = false;
  if (unit == 1) {
    up = 2 * d.r > d.scaled.y || (2 * d.r == d.scaled.y && kept % 2 != 0);
  } else {
    const std::uint64_t half = unit / 2;
    up = dropped > half || (dropped == half && (d.r != 0 || kept % 2 != 0));
  }
  const std::uint64_t rounded = kept + (up ? 1 : 0);
  const auto low = static_cast<std::uint64_t>(PowerOfTen(n - 1));
  const auto high = static_cast<std::uint64_t>(PowerOfTen(n));
  const bool carried = rounded == high;  // 9.96 to two digits: 1.0e1
  struct Candidate {
    std::uint64_t digits;  // in units of the n-th digit
    bool allowed;
  };
  const Candidate candidates[] = {
      {rounded, true},
      {carried ? rounded + 10 : rounded + 1, carried || rounded + 1 < high},
      {rounded - 1, !carried && rounded > low},
  };
  for (const Candidate& candidate : candidates) {
    if (!candidate.allowed) continue;
    const int reads = ReadsBack(b, d, candidate.digits, unit);
    if (reads < 0) return -1;
    if (reads == 0) continue;
    if (carried) {
      decimal.digits = WideText(low + (candidate.digits - rounded) / 10);
      decimal.exponent = d.exponent + 1;
    } else {
      decimal.digits = WideText(candidate.digits);
      decimal.exponent = d.exponent;
    }
    return 1;
  }
  return 0;
}

// The shortest digits, as Shortest() below finds them, in exact integer
// arithmetic; false when the value is out of its reach.
bool ExactShortest(double positive, Decimal& decimal) {
  const Binary b = Decompose(positive);
  SeventeenDigits d;
  if (!Seventeen(b, d)) return false;
  // Whether some n-digit decimal reads back grows with n (a decimal of n
  // digits is one of n + 1 too): the fewest are found by halving.
  bool found = false;
  for (int low = 1, high = 17; low <= high;) {
    const int n = (low + high) / 2;
    Decimal digits;
    const int tried = ShortestOfLength(b, d, n, digits);
    if (tried < 0) return false;
    if (tried > 0) {
      found = true;
      decimal = std::move(digits);
      high = n - 1;
    } else {
      low = n + 1;
    }
  }
  return found;  // 17 digits always read back
}

// |value| to `precision` decimals as printf's %.*f writes it, in exact
// integer arithmetic; false when out of its reach.
bool ExactFixed(double value, int precision, std::string& text) {
  if (!std::isfinite(value) || precision > 40) return false;
  const Binary b = Decompose(std::fabs(value));
  Scaled scaled;
  if (!Scale(b, precision, scaled)) return false;
  SignedWide remainder = 0;
  std::string digits = WideText(RoundedQuotient(scaled, remainder));
  if (digits.size() < static_cast<std::size_t>(precision) + 1) {
    digits.insert(0, static_cast<std::size_t>(precision) + 1 - digits.size(), '0');
  }
  if (precision > 0) digits.insert(digits.size() - static_cast<std::size_t>(precision), 1, '.');
  text = (std::signbit(value) ? "-" : "") + digits;
  return true;
}

// The fewest significant digits that read back to the value; among those,
// the nearest to it. The correctly rounded n digits are the nearest n-digit
// decimal; where they miss the value's rounding interval (narrower below a
// power of two), the neighbour on the value's other side may still hit it.
Decimal Shortest(double value) {
  Decimal exact;
  if (ExactShortest(value, exact)) return exact;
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
    if (value < 1e19) return WideText(static_cast<Wide>(static_cast<std::uint64_t>(value)));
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
  if (std::string exact;
      format == std::chars_format::fixed && ExactFixed(value, precision, exact)) {
    return Copy(first, last, exact);
  }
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
