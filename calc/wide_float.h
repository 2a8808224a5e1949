// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace tubrix::math {

// A binary floating-point number with a significand of 1 to kMaxLimbs
// 64-bit words and an unbounded exponent: the slow, sure path of the
// correctly rounded functions (calc/portable_math.h). Every operation
// truncates its exact result to the longer operand's length, so it is off
// by less than 2 units in the last place (an ulp is 2^(Exponent() - 64 n)
// for n words) unless said otherwise; the functions that use it carry
// those ulps into their error bounds. Integer and exact operations only:
// it gives the same bits on every machine.
class WideFloat {
 public:
  static constexpr int kMaxLimbs = 40;

  WideFloat() = default;  // +0 with one word
  static WideFloat FromDouble(double v, int limbs);
  // 2^power, exactly.
  static WideFloat PowerOfTwo(std::int64_t power, int limbs);

  bool IsZero() const { return zero_; }
  bool IsNegative() const { return negative_; }
  // The value lies in [2^(e - 1), 2^e); meaningless for zero.
  std::int64_t Exponent() const { return exponent_; }
  int Limbs() const { return limbs_; }

  WideFloat Negated() const;
  WideFloat Abs() const;
  // Times 2^power, exactly.
  WideFloat Scaled(std::int64_t power) const;
  // The same value with `limbs` words: truncated, or exact when longer.
  WideFloat WithLimbs(int limbs) const;

  friend WideFloat operator+(const WideFloat& a, const WideFloat& b);
  friend WideFloat operator-(const WideFloat& a, const WideFloat& b);
  friend WideFloat operator*(const WideFloat& a, const WideFloat& b);
  // Within 4 ulps.
  friend WideFloat operator/(const WideFloat& a, const WideFloat& b);
  WideFloat Times(std::uint64_t factor) const;
  WideFloat DividedBy(std::uint64_t divisor) const;
  // Of a positive number, within 8 ulps.
  WideFloat Sqrt() const;

  // The value minus its nearest integer k (in [-1/2, 1/2]), exactly, and
  // k mod 4. Needs Exponent() < 64 * Limbs() - 2.
  WideFloat MinusNearestInteger(int* kModFour) const;

  // The double nearest the value, ties to even, with subnormals, and
  // infinity beyond the largest double.
  double ToDouble() const;
  // A double near the value, for starting iterations; the value must be
  // within the doubles' range.
  double Approximate() const;

  // |a| against |b|: -1, 0 or 1.
  static int CompareMagnitudes(const WideFloat& a, const WideFloat& b);

 private:
  static WideFloat AddMagnitudes(const WideFloat& a, const WideFloat& b, bool negative);
  static WideFloat SubtractMagnitudes(const WideFloat& big, const WideFloat& small, bool negative);
  // 0.buffer[0 .. length) * 2^exponent, normalized and truncated to
  // `limbs` words.
  static WideFloat FromBuffer(const std::uint64_t* buffer, int length, std::int64_t exponent,
                              int limbs, bool negative);

  // value = (sign) 0.m[0] m[1] ... m[limbs - 1] (binary) * 2^exponent,
  // m[0]'s top bit set unless zero.
  std::array<std::uint64_t, kMaxLimbs + 1> m_{};
  std::int64_t exponent_ = 0;
  int limbs_ = 1;
  bool negative_ = false;
  bool zero_ = true;
};

}  // namespace tubrix::math
