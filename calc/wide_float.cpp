// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/wide_float.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tubrix::math {
namespace {

using Limb = std::uint64_t;
__extension__ typedef unsigned __int128 Wide;
// One word more than the longest number, for the guard word of sums.
constexpr int kBuffer = WideFloat::kMaxLimbs + 2;

// dst[0 .. dn) = src[0 .. n) (a fraction, word 0 the highest) moved
// `shift` bits towards the low end; bits that fall off are dropped.
void ShiftRight(const Limb* src, int n, std::int64_t shift, Limb* dst, int dn) {
  const std::int64_t words = shift / 64;
  const int bits = static_cast<int>(shift % 64);
  for (int i = 0; i < dn; ++i) {
    const std::int64_t j = i - words;
    const Limb here = j >= 0 && j < n ? src[j] : 0;
    const Limb before = j - 1 >= 0 && j - 1 < n ? src[j - 1] : 0;
    dst[i] = bits == 0 ? here : (here >> bits) | (before << (64 - bits));
  }
}

// dst[0 .. dn) = src[0 .. n) moved `shift` bits towards the high end.
void ShiftLeft(const Limb* src, int n, std::int64_t shift, Limb* dst, int dn) {
  const std::int64_t words = shift / 64;
  const int bits = static_cast<int>(shift % 64);
  for (int i = 0; i < dn; ++i) {
    const std::int64_t j = i + words;
    const Limb here = j >= 0 && j < n ? src[j] : 0;
    const Limb after = j + 1 >= 0 && j + 1 < n ? src[j + 1] : 0;
    dst[i] = bits == 0 ? here : (here << bits) | (after >> (64 - bits));
  }
}

// How many leading zero bits the words have (64 * n when all are zero).
std::int64_t LeadingZeros(const Limb* m, int n) {
  for (int i = 0; i < n; ++i) {
    if (m[i] != 0) return 64 * static_cast<std::int64_t>(i) + __builtin_clzll(m[i]);
  }
  return 64 * static_cast<std::int64_t>(n);
}

}  // namespace

WideFloat WideFloat::FromDouble(double v, int limbs) {
  WideFloat r;
  r.limbs_ = limbs;
  r.negative_ = std::signbit(v);
  if (v == 0.0) return r;
  int e = 0;
  const double f = std::frexp(std::fabs(v), &e);
  r.m_[0] = static_cast<Limb>(std::ldexp(f, 64));
  r.exponent_ = e;
  r.zero_ = false;
  return r;
}

WideFloat WideFloat::PowerOfTwo(std::int64_t power, int limbs) {
  WideFloat r;
  r.limbs_ = limbs;
  r.m_[0] = Limb{1} << 63;
  r.exponent_ = power + 1;
  r.zero_ = false;
  return r;
}

WideFloat WideFloat::Negated() const {
  WideFloat r = *this;
  r.negative_ = !negative_;
  return r;
}

WideFloat WideFloat::Abs() const {
  WideFloat r = *this;
  r.negative_ = false;
  return r;
}

WideFloat WideFloat::Scaled(std::int64_t power) const {
  WideFloat r = *this;
  if (!zero_) r.exponent_ += power;
  return r;
}

WideFloat WideFloat::WithLimbs(int limbs) const {
  WideFloat r = *this;
  for (int i = limbs; i < kMaxLimbs + 1; ++i) r.m_[i] = 0;
  r.limbs_ = limbs;
  return r;
}

int WideFloat::CompareMagnitudes(const WideFloat& a, const WideFloat& b) {
  if (a.zero_ || b.zero_) return a.zero_ == b.zero_ ? 0 : (a.zero_ ? -1 : 1);
  if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
  const int n = std::max(a.limbs_, b.limbs_);
  for (int i = 0; i < n; ++i) {
    const Limb x = i < a.limbs_ ? a.m_[i] : 0;
    const Limb y = i < b.limbs_ ? b.m_[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

WideFloat WideFloat::FromBuffer(const Limb* buffer, int length, std::int64_t exponent, int limbs,
                                bool negative) {
  WideFloat r;
  r.limbs_ = limbs;
  r.negative_ = negative;
  const std::int64_t zeros = LeadingZeros(buffer, length);
  if (zeros == 64 * static_cast<std::int64_t>(length)) return r;
  ShiftLeft(buffer, length, zeros, r.m_.data(), limbs);
  r.exponent_ = exponent - zeros;
  r.zero_ = false;
  return r;
}

WideFloat WideFloat::AddMagnitudes(const WideFloat& a, const WideFloat& b, bool negative) {
  const WideFloat& big = a.exponent_ >= b.exponent_ ? a : b;
  const WideFloat& small = a.exponent_ >= b.exponent_ ? b : a;
  const int n = std::max(a.limbs_, b.limbs_);
  const int length = n + 1;
  Limb x[kBuffer] = {};
  Limb y[kBuffer] = {};
  std::copy(big.m_.begin(), big.m_.begin() + big.limbs_, x);
  ShiftRight(small.m_.data(), small.limbs_, big.exponent_ - small.exponent_, y, length);
  Limb carry = 0;
  for (int i = length - 1; i >= 0; --i) {
    const Wide s = static_cast<Wide>(x[i]) + y[i] + carry;
    x[i] = static_cast<Limb>(s);
    carry = static_cast<Limb>(s >> 64);
  }
  std::int64_t exponent = big.exponent_;
  if (carry != 0) {
    Limb shifted[kBuffer] = {};
    ShiftRight(x, length, 1, shifted, length);
    shifted[0] |= Limb{1} << 63;
    std::copy(shifted, shifted + length, x);
    ++exponent;
  }
  return FromBuffer(x, length, exponent, n, negative);
}

WideFloat WideFloat::SubtractMagnitudes(const WideFloat& big, const WideFloat& small,
                                        bool negative) {
  const int n = std::max(big.limbs_, small.limbs_);
  const int length = n + 1;
  Limb x[kBuffer] = {};
  Limb y[kBuffer] = {};
  std::copy(big.m_.begin(), big.m_.begin() + big.limbs_, x);
  ShiftRight(small.m_.data(), small.limbs_, big.exponent_ - small.exponent_, y, length);
  Limb borrow = 0;
  for (int i = length - 1; i >= 0; --i) {
    const Limb d = x[i] - y[i] - borrow;
    borrow = (x[i] < y[i] || (x[i] == y[i] && borrow != 0)) ? 1 : 0;
    x[i] = d;
  }
  return FromBuffer(x, length, big.exponent_, n, negative);
}

WideFloat operator+(const WideFloat& a, const WideFloat& b) {
  const int n = std::max(a.limbs_, b.limbs_);
  if (a.zero_) return b.WithLimbs(n);
  if (b.zero_) return a.WithLimbs(n);
  if (a.negative_ == b.negative_) return WideFloat::AddMagnitudes(a, b, a.negative_);
  const int order = WideFloat::CompareMagnitudes(a, b);
  if (order == 0) return WideFloat().WithLimbs(n);
  return order > 0 ? WideFloat::SubtractMagnitudes(a, b, a.negative_)
                   : WideFloat::SubtractMagnitudes(b, a, b.negative_);
}

WideFloat operator-(const WideFloat& a, const WideFloat& b) { return a + b.Negated(); }

WideFloat operator*(const WideFloat& a, const WideFloat& b) {
  const int n = std::max(a.limbs_, b.limbs_);
  if (a.zero_ || b.zero_) {
    WideFloat r = WideFloat().WithLimbs(n);
    r.negative_ = a.negative_ != b.negative_;
    return r;
  }
  // Schoolbook product of the two fractions, word 0 the highest.
  Limb p[2 * kBuffer] = {};
  for (int i = n - 1; i >= 0; --i) {
    Limb carry = 0;
    for (int j = n - 1; j >= 0; --j) {
      const Wide t = static_cast<Wide>(a.m_[i]) * b.m_[j] + p[i + j + 1] + carry;
      p[i + j + 1] = static_cast<Limb>(t);
      carry = static_cast<Limb>(t >> 64);
    }
    p[i] = carry;
  }
  return WideFloat::FromBuffer(p, 2 * n, a.exponent_ + b.exponent_, n, a.negative_ != b.negative_);
}

WideFloat WideFloat::Times(std::uint64_t factor) const {
  if (zero_ || factor == 0) return WideFloat().WithLimbs(limbs_);
  Limb p[kBuffer] = {};
  Limb carry = 0;
  for (int i = limbs_ - 1; i >= 0; --i) {
    const Wide t = static_cast<Wide>(m_[i]) * factor + carry;
    p[i + 1] = static_cast<Limb>(t);
    carry = static_cast<Limb>(t >> 64);
  }
  p[0] = carry;
  return FromBuffer(p, limbs_ + 1, exponent_ + 64, limbs_, negative_);
}

WideFloat WideFloat::DividedBy(std::uint64_t divisor) const {
  if (zero_) return *this;
  // Two words more than kept: the quotient's first word may be zero.
  Limb q[kBuffer + 2] = {};
  Limb remainder = 0;
  for (int i = 0; i < limbs_ + 2; ++i) {
    const Wide current = (static_cast<Wide>(remainder) << 64) | (i < limbs_ ? m_[i] : 0);
    q[i] = static_cast<Limb>(current / divisor);
    remainder = static_cast<Limb>(current % divisor);
  }
  return FromBuffer(q, limbs_ + 2, exponent_, limbs_, negative_);
}

namespace {

// Newton's steps from a double's 50 good bits until `limbs` words are good.
int NewtonSteps(int limbs) {
  int steps = 1;  // one more than needed
  for (int bits = 50; bits < 64 * limbs; bits *= 2) ++steps;
  return steps;
}

}  // namespace

WideFloat operator/(const WideFloat& a, const WideFloat& b) {
  const int n = std::max(a.limbs_, b.limbs_);
  const int work = std::min(n + 1, WideFloat::kMaxLimbs);
  // 1 / m for b = m 2^e, m in [1/2, 1): y += y (1 - m y).
  const WideFloat m = b.Abs().WithLimbs(work).Scaled(-b.exponent_);
  const WideFloat one = WideFloat::PowerOfTwo(0, work);
  WideFloat y = WideFloat::FromDouble(1.0 / m.Approximate(), work);
  for (int i = NewtonSteps(work); i > 0; --i) y = y + y * (one - m * y);
  WideFloat q = (a.WithLimbs(work) * y).Scaled(-b.exponent_);
  if (b.negative_) q = q.Negated();
  return q.WithLimbs(n);
}

WideFloat WideFloat::Sqrt() const {
  if (zero_) return *this;
  const int work = std::min(limbs_ + 1, kMaxLimbs);
  // x = m 2^(2h) with m in [1/4, 1); 1 / sqrt m by y += y (1 - m y^2) / 2,
  // then sqrt m = m y corrected once the same way.
  const std::int64_t h = (exponent_ + (exponent_ & 1)) / 2;
  const WideFloat m = WithLimbs(work).Scaled(-2 * h);
  const WideFloat one = PowerOfTwo(0, work);
  WideFloat y = FromDouble(1.0 / std::sqrt(m.Approximate()), work);
  for (int i = NewtonSteps(work); i > 0; --i) y = y + (y * (one - m * (y * y))).Scaled(-1);
  WideFloat s = m * y;
  s = s + (y * (m - s * s)).Scaled(-1);
  return s.Scaled(h).WithLimbs(limbs_);
}

WideFloat WideFloat::MinusNearestInteger(int* kModFour) const {
  *kModFour = 0;
  if (zero_ || exponent_ <= -1) return *this;
  const auto bit = [this](std::int64_t i) -> int {
    if (i < 0 || i >= 64 * static_cast<std::int64_t>(limbs_)) return 0;
    return static_cast<int>((m_[static_cast<std::size_t>(i / 64)] >> (63 - i % 64)) & 1);
  };
  // The integer's two lowest bits, and the fraction 0.(bits from e on).
  int k = 2 * bit(exponent_ - 2) + bit(exponent_ - 1);
  Limb fraction[kBuffer] = {};
  ShiftLeft(m_.data(), limbs_, exponent_, fraction, limbs_);
  WideFloat r = FromBuffer(fraction, limbs_, 0, limbs_, false);
  if (bit(exponent_) == 1) {
    // At least a half: the integer above, 1 - fraction exactly.
    r = (PowerOfTwo(0, limbs_) - r).Negated();
    k = (k + 1) % 4;
  }
  if (negative_) {
    r = r.Negated();
    k = (4 - k) % 4;
  }
  *kModFour = k;
  return r;
}

double WideFloat::ToDouble() const {
  const double sign = negative_ ? -1.0 : 1.0;
  if (zero_) return sign * 0.0;
  if (exponent_ > 1025) return sign * std::numeric_limits<double>::infinity();
  // The bits a double keeps: 53, fewer for a subnormal (value below
  // 2^-1022), none below half the smallest subnormal.
  const std::int64_t kept = exponent_ - 1 >= -1022 ? 53 : exponent_ + 1074;
  if (kept < 0) return sign * 0.0;
  const Limb top = m_[0];
  Limb mantissa = kept == 0 ? 0 : top >> (64 - kept);
  const bool half = ((top >> (63 - kept)) & 1) != 0;
  bool rest = (top & ((Limb{1} << (63 - kept)) - 1)) != 0;
  for (int i = 1; i < limbs_ && !rest; ++i) rest = m_[i] != 0;
  if (half && (rest || (mantissa & 1) != 0)) ++mantissa;
  // Exact: at most 2^53, scaled by a power of two into the double's range
  // or to infinity.
  return sign * std::ldexp(static_cast<double>(mantissa), static_cast<int>(exponent_ - kept));
}

double WideFloat::Approximate() const {
  if (zero_) return 0.0;
  const double v = std::ldexp(static_cast<double>(m_[0]), static_cast<int>(exponent_ - 64));
  return negative_ ? -v : v;
}

}  // namespace tubrix::math
