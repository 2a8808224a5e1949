// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/char_conv.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The fallbacks stand in for the standard library where it lacks floating
// point charconv (the WebAssembly build); here, natively, they must give
// exactly what libstdc++ gives.

namespace {

// Gives the reference text: std::to_chars with no format or precision writes the shortest text
// that reads back to the same double, and 64 characters leave room for any such text, whose
// longest form, sign and exponent included, is about two dozen characters.
std::string StdText(double value) {
  char text[64];
  return {text, std::to_chars(std::begin(text), std::end(text), value).ptr};
}

// A failing error code is recorded as a test failure but does not stop the caller; the text up to
// the returned pointer is still handed back, so the comparison that follows also reports what was
// written.
std::string FallbackText(double value) {
  char text[64];
  const auto result = tubrix::FallbackToChars(std::begin(text), std::end(text), value);
  EXPECT_EQ(result.ec, std::errc());
  return {text, result.ptr};
}

// Reinterprets a 64-bit pattern as an IEEE double. The exponent sits in bits 52 to 62 and the sign
// in bit 63, so 0x3FF0000000000000 is 1.0 and 0x000FFFFFFFFFFFFF is the largest subnormal.
double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Doubles whose shortest text is hard to find: powers of two (whose rounding
// interval is narrower below), the ends of the range and of the subnormals,
// figures whose shortest digits sit right at a printf rounding boundary, the
// switches between fixed and scientific notation, and figures the report
// writes.
const double kHardDoubles[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.1,
                               0.2,
                               0.3,
                               1.0 / 3.0,
                               2.0 / 3.0,
                               124.9,
                               180.8,
                               9800.0,
                               1.6,
                               5e-324,
                               -5e-324,
                               1e-323,
                               2.2250738585072009e-308,
                               2.2250738585072014e-308,
                               1.7976931348623157e308,
                               -1.7976931348623157e308,
                               9007199254740992.0,
                               9007199254740993.0,
                               1e15,
                               1e16,
                               1e17,
                               1e21,
                               1e22,
                               1e23,
                               123456789012345680.0,
                               1e-5,
                               1e-4,
                               1e-3,
                               0.00012345,
                               1.2345e-5,
                               100.0,
                               1000.0,
                               1e5,
                               12345678.0,
                               5e-5,
                               2.5,
                               0.5,
                               1.5e300,
                               1e300,
                               1e-300,
                               4.9406564584124654e-324,
                               2.9802322387695312e-8,
                               8.673617379884035e-19,
                               1.1754943508222875e-38,
                               3.4028234663852886e38,
                               2.98023223876953125e-8,
                               9.5e-5,
                               0.30000000000000004,
                               1.0000000000000002,
                               0.9999999999999999,
                               123.456,
                               7.0e22,
                               FromBits(0x0010000000000000),
                               FromBits(0x000FFFFFFFFFFFFF),
                               FromBits(0x4340000000000000),
                               FromBits(0x7FEFFFFFFFFFFFFF),
                               FromBits(0x3FF0000000000001),
                               FromBits(0x44B52D02C7E14AF6),
                               FromBits(0x4830F0CF064DD592),
                               FromBits(0x4E3FA69165A8EEA2),
                               FromBits(0x3E68000000000000),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN()};

// Streaming the value names the entry that differs; EXPECT lets every other entry still be
// checked.
TEST(CharConv, ShortestTextOfHardDoublesAsTheStandardLibrary) {
  for (const double value : kHardDoubles) EXPECT_EQ(FallbackText(value), StdText(value)) << value;
}

// With the mantissa zero, exponent 0 gives +0.0 and 1 to 2046 give every normal power of two from
// 2^-1022 to 2^1023. 2047 would be infinity and is left out. ASSERT stops at the first difference
// so one fault does not print thousands of lines.
TEST(CharConv, ShortestTextOfEveryPowerOfTwoAsTheStandardLibrary) {
  for (std::uint64_t exponent = 0; exponent < 2047; ++exponent) {
    const double value = FromBits(exponent << 52);
    ASSERT_EQ(FallbackText(value), StdText(value)) << std::hex << (exponent << 52);
  }
}

// A fixed seed gives the same sequence on every run. The raw bit patterns reach NaNs, infinities
// and subnormals, while the uniform draws cover figures of the size the program handles.
TEST(CharConv, ShortestTextOfRandomDoublesAsTheStandardLibrary) {
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> ordinary(0.0, 20000.0);
  for (int i = 0; i < 10000; ++i) {
    const double anything = FromBits(random());
    ASSERT_EQ(FallbackText(anything), StdText(anything)) << std::hex << random();
    const double figure = ordinary(random);
    ASSERT_EQ(FallbackText(figure), StdText(figure)) << figure;
  }
}

// The shortest text in a notation chosen, as the SVG writer's fixed one.
TEST(CharConv, ShortestTextInANotationAsTheStandardLibrary) {
  // The kHardDoubles entries are tested alongside 10000 draws between -2000 and 2000.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> figure(-2000.0, 2000.0);
  std::vector<double> values(std::begin(kHardDoubles), std::end(kHardDoubles));
  for (int i = 0; i < 10000; ++i) values.push_back(figure(random));
  for (const double value : values) {
    for (const std::chars_format format : {std::chars_format::fixed, std::chars_format::scientific}) {
      // Fixed notation can need a lot of room: 1.7976931348623157e308 written out in full is 309
      // digits before the point, so 400 characters hold any double in either notation.
      char want[400], got[400];
      const auto wantEnd = std::to_chars(std::begin(want), std::end(want), value, format);
      const auto gotEnd = tubrix::FallbackToChars(std::begin(got), std::end(got), value, format);
      // The error codes are compared first. ASSERT stops there, so the texts are only compared
      // once both sides succeeded or both failed.
      ASSERT_EQ(gotEnd.ec, wantEnd.ec) << value;
      EXPECT_EQ(std::string_view(got, gotEnd.ptr), std::string_view(want, wantEnd.ptr)) << value;
    }
  }
}

// Precisions 0, 2, 3 and 17 are checked, 17 being enough significant digits to tell any two
// doubles apart. The largest double in fixed notation with 17 decimals needs 309 + 1 + 17 = 327
// characters, inside the 400 given.
TEST(CharConv, TextToAPrecisionAsTheStandardLibrary) {
  for (const double value : kHardDoubles) {
    for (const auto format :
         {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general})
      for (const int precision : {0, 2, 3, 17}) {
        char expected[400], actual[400];
        const auto e =
            std::to_chars(std::begin(expected), std::end(expected), value, format, precision);
        const auto a =
            tubrix::FallbackToChars(std::begin(actual), std::end(actual), value, format, precision);
        EXPECT_EQ(std::string_view(actual, a.ptr), std::string_view(expected, e.ptr))
            << value << " to " << precision;
      }
  }
}

// "124.9" needs five characters and the buffer has four. The result must report value_too_large
// with ptr at the buffer's end, the same as std::to_chars does on overflow.
TEST(CharConv, TooSmallBufferIsRefusedAsByTheStandardLibrary) {
  char text[4];
  const auto result = tubrix::FallbackToChars(std::begin(text), std::end(text), 124.9);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, std::end(text));
}

// Holds only the text, so that a case can be written as a brace list in the instantiation below.
struct ReadCase {
  const char* text;
};

// Quotes the text when gtest prints a failing case, so texts with leading spaces can be told apart
// from the same text without them.
void PrintTo(const ReadCase& read, std::ostream* out) { *out << '"' << read.text << '"'; }

class CharConvRead : public testing::TestWithParam<ReadCase> {};

// Every text reads to the same bits, stops at the same place and fails the
// same way as std::from_chars.
TEST_P(CharConvRead, AsTheStandardLibrary) {
  const std::string_view text = GetParam().text;
  const char* last = text.data() + text.size();
  // Both targets start at the same value, so the bit comparison below also checks that each reader
  // leaves its target in the same state when it fails.
  double expected = 42.0, actual = 42.0;
  const auto e = std::from_chars(text.data(), last, expected);
  const auto a = tubrix::FallbackFromChars(text.data(), last, actual);
  EXPECT_EQ(a.ec, e.ec);
  // Compared as offsets into the one text. For "12x", for example, both must stop after two
  // characters.
  EXPECT_EQ(a.ptr - text.data(), e.ptr - text.data());
  // Bits are compared rather than values, so -0 is told from 0 and NaNs are compared at all, which
  // == could not do.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharConvRead,
    testing::Values(ReadCase{"124.9"}, ReadCase{"-5"}, ReadCase{"0"}, ReadCase{"-0"},
                    ReadCase{".5"}, ReadCase{"5."}, ReadCase{"."}, ReadCase{""}, ReadCase{"-"},
                    ReadCase{"+1"}, ReadCase{" 1"}, ReadCase{"1e3"}, ReadCase{"1E+3"},
                    ReadCase{"1e"}, ReadCase{"1e+"}, ReadCase{"1ex"}, ReadCase{"12x"},
                    ReadCase{"12,5"}, ReadCase{"0x1p3"}, ReadCase{"inf"}, ReadCase{"-INF"},
                    ReadCase{"infinity"}, ReadCase{"Infinit"}, ReadCase{"nan"}, ReadCase{"-nan"},
                    ReadCase{"NaN(123)"}, ReadCase{"nan(x"}, ReadCase{"1e400"}, ReadCase{"-1e400"},
                    ReadCase{"1e-400"}, ReadCase{"0e-400"}, ReadCase{"4e-320"},
                    ReadCase{"2.4703282292062328e-324"}, ReadCase{"2.4703282292062327e-324"},
                    ReadCase{"1.7976931348623158e308"}, ReadCase{"1.7976931348623159e308"},
                    ReadCase{"9007199254740993"},
                    ReadCase{"0.1000000000000000055511151231257827021181583404541015625"},
                    ReadCase{"00012.5000e-0001"}),
    [](const testing::TestParamInfo<ReadCase>& param) {
      // Cases are named by index because texts such as "1.5", "-" or " 1" hold characters gtest
      // does not allow in test names.
      return "Text" + std::to_string(param.index);
    });

TEST(CharConv, ShortestTextReadsBackToTheSameBits) {
  std::mt19937_64 random(26);
  for (int i = 0; i < 5000; ++i) {
    const double value = FromBits(random());
    // NaN is the one value unequal to itself. Its sign and payload need not survive text, so it is
    // skipped.
    if (value != value) continue;
    const std::string text = FallbackText(value);
    double back = 0.0;
    const auto result = tubrix::FallbackFromChars(text.data(), text.data() + text.size(), back);
    // ASSERT stops at the first text that fails to read or reads back to other bits, and the
    // message shows that text.
    ASSERT_EQ(result.ec, std::errc()) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << text;
  }
}

TEST(CharConv, BitCastKeepsEveryBit) {
  // As a static_assert, this also proves BitCast can be evaluated at compile time. 1.0 has a
  // biased exponent of 1023, which is 0x3FF, and a zero mantissa.
  static_assert(tubrix::BitCast<std::uint64_t>(1.0) == 0x3FF0000000000000u);
  // -0.0 differs from +0.0 only in the sign bit, a difference the comparison -0.0 == 0.0 cannot
  // see.
  EXPECT_EQ(tubrix::BitCast<std::uint64_t>(-0.0), 0x8000000000000000u);
  EXPECT_EQ(tubrix::BitCast<double>(std::uint64_t{0x7FF0000000000000u}),
            std::numeric_limits<double>::infinity());
}

}  // namespace
