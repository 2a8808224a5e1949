// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/accurate_math.h"

#include <cmath>
#include <cstdint>

#include "calc/char_conv.h"  // BitCast
#include "calc/wide_float.h"

// Error bounds. Every function below works with `work` = n + 1 words and
// is then judged with n words: u = 2^(-64 work) is the unit of the working
// precision, and each operation of WideFloat is within a few u of its
// exact result, relative to its own value (4 for a quotient, 8 for a
// square root). Each function's total, derived next to it, stays below
// 2^20 u = 2^(-44 - 64 n) relative, far below the bound that Ziv's test
// uses, 2^(2 - 64 n) relative (kGuardBits), except where a reduced angle
// is tiny, whose bound is computed from the angle itself.

namespace tubrix::math {
namespace {

using Wide = WideFloat;

constexpr int kGuardBits = 2;

struct Approximation {
  Wide value;
  std::int64_t errorExponent;  // |exact - value| < 2^errorExponent
};

// The value, widened by the bound, rounded at n = 3, 6 and 12 words: the
// first n at which both ends round to the same double gives it.
template <class Compute>
double Ziv(Compute compute) {
  double below = 0.0;
  double above = 0.0;
  for (int limbs : {3, 6, 12}) {
    const Approximation a = compute(limbs);
    if (a.value.IsZero()) return a.value.ToDouble();
    const Wide error = Wide::PowerOfTwo(a.errorExponent, a.value.Limbs());
    below = (a.value - error).ToDouble();
    above = (a.value + error).ToDouble();
    if (below == above && std::signbit(below) == std::signbit(above)) return below;
  }
  // Still undecided 700 bits down: exactly halfway, the even one.
  return (BitCast<std::uint64_t>(below) & 1) == 0 ? below : above;
}

Approximation Relative(const Wide& value, int limbs) {
  return {value, value.Exponent() + kGuardBits - 64 * static_cast<std::int64_t>(limbs)};
}

// atanh(1 / q) = sum of 1 / ((2k + 1) q^(2k + 1)), and atan(1 / q) with
// alternating signs: ln 2 = 2 atanh(1/3), pi = 16 atan(1/5) - 4 atan(1/239)
// (Machin). Each term is within a few u, some 600 of them at 40 words: the
// constants are good to 2^(-64 * 40 + 12).
Wide InverseSeries(std::uint64_t q, bool alternate, int limbs) {
  Wide sum = Wide().WithLimbs(limbs);
  Wide power = Wide::PowerOfTwo(0, limbs).DividedBy(q);
  const std::int64_t last = -64 * static_cast<std::int64_t>(limbs) - 8;
  for (std::uint64_t k = 0; !power.IsZero() && power.Exponent() > last; ++k) {
    const Wide term = power.DividedBy(2 * k + 1);
    sum = alternate && k % 2 == 1 ? sum - term : sum + term;
    power = power.DividedBy(q * q);
  }
  return sum;
}

const Wide& Ln2() {
  static const Wide value = InverseSeries(3, false, Wide::kMaxLimbs).Scaled(1);
  return value;
}

const Wide& HalfPi() {
  static const Wide value = (InverseSeries(5, true, Wide::kMaxLimbs).Scaled(4) -
                             InverseSeries(239, true, Wide::kMaxLimbs).Scaled(2))
                                .Scaled(-1);
  return value;
}

const Wide& TwoOverPi() {
  static const Wide value = Wide::PowerOfTwo(0, Wide::kMaxLimbs) / HalfPi();
  return value;
}

const Wide& Ln10() {
  static const Wide value = [] {
    // 10 = 2^3 * 1.25: 3 ln 2 + 2 atanh(1/9).
    return Ln2().Times(3) + InverseSeries(9, false, Wide::kMaxLimbs).Scaled(1);
  }();
  return value;
}

bool Below(const Wide& value, std::int64_t exponent) {
  return value.IsZero() || value.Exponent() < exponent;
}

// exp x for |x| < 2^11. x - k ln 2 = r (|r| < 0.35, off by 2^13 u with
// k ln 2 up to 2^10), exp(r / 2^12) by its series (off by some 100 u),
// then squared 12 times, which multiplies the relative error by 2^12 and
// adds 2 u each time: below 2^20 u in all.
Wide ExpWide(const Wide& x, int work) {
  const auto k = static_cast<std::int64_t>(std::floor(x.Approximate() / 0.6931471805599453 + 0.5));
  Wide kLn2 = Ln2().WithLimbs(work).Times(static_cast<std::uint64_t>(k < 0 ? -k : k));
  if (k < 0) kLn2 = kLn2.Negated();
  constexpr int kSquarings = 12;
  const Wide r = (x.WithLimbs(work) - kLn2).Scaled(-kSquarings);
  Wide sum = Wide::PowerOfTwo(0, work);
  Wide term = sum;
  const std::int64_t last = -64 * static_cast<std::int64_t>(work) - 4;
  for (std::uint64_t j = 1; !Below(term, last); ++j) {
    term = (term * r).DividedBy(j);
    sum = sum + term;
  }
  for (int i = 0; i < kSquarings; ++i) sum = sum * sum;
  return sum.Scaled(k);
}

// ln x for a positive double: x = 2^e m with m in [1/sqrt 2, sqrt 2),
// ln m = 2 atanh u, u = (m - 1) / (m + 1) (|u| < 0.172, off by 4 u), by
// its series (a few u more); e ln 2 adds to a figure at least twice the
// size of ln m, so the sum keeps the relative error below 2^7 u.
Wide LogWide(double x, int work) {
  int e = 0;
  double m = std::frexp(x, &e);
  if (m < 0.7071067811865476) {
    m *= 2.0;
    --e;
  }
  const Wide one = Wide::PowerOfTwo(0, work);
  const Wide mw = Wide::FromDouble(m, work);
  const Wide u = (mw - one) / (mw + one);
  const Wide u2 = u * u;
  Wide sum = Wide().WithLimbs(work);
  Wide power = u;
  for (std::uint64_t k = 0; !power.IsZero(); ++k) {
    const Wide term = power.DividedBy(2 * k + 1);
    sum = sum + term;
    if (Below(term, sum.Exponent() - 64 * static_cast<std::int64_t>(work) - 4)) break;
    power = power * u2;
  }
  Wide eLn2 = Ln2().WithLimbs(work).Times(static_cast<std::uint64_t>(e < 0 ? -e : e));
  if (e < 0) eLn2 = eLn2.Negated();
  return eLn2 + sum.Scaled(1);
}

// sin r and cos r for |r| <= pi/4 by their series: each term within a few
// u of its own value, the sum within 2^5 u.
Wide SinSeries(const Wide& r, int work) {
  const Wide r2 = r * r;
  Wide sum = r;
  Wide term = r;
  for (std::uint64_t k = 1; !Below(term, sum.Exponent() - 64 * static_cast<std::int64_t>(work) - 4);
       ++k) {
    term = (term * r2).DividedBy(2 * k).DividedBy(2 * k + 1).Negated();
    sum = sum + term;
  }
  return sum;
}

Wide CosSeries(const Wide& r, int work) {
  const Wide r2 = r * r;
  Wide sum = Wide::PowerOfTwo(0, work);
  Wide term = sum;
  for (std::uint64_t k = 1; !Below(term, -64 * static_cast<std::int64_t>(work) - 4); ++k) {
    term = (term * r2).DividedBy(2 * k - 1).DividedBy(2 * k).Negated();
    sum = sum + term;
  }
  return sum;
}

// x = k pi/2 + r, |r| <= pi/4. With x below 2^E, t = x 2/pi is taken
// with enough words that its absolute error is below 2^(4 - 64 work - 64)
// whatever E (up to 1024); r = (t - k) pi/2 is then off by less than
// 2^(5 - 64 work - 64) absolute, and relErrorExponent bounds its error
// relative to r. Doubles come no nearer a multiple of pi/2 than about
// 2^-62, so this stays below 2^(-64 work) for every double.
struct Reduction {
  Wide r;
  int quadrant;
  std::int64_t relErrorExponent;
};

Reduction Reduce(double x, int work) {
  const Wide xw = Wide::FromDouble(x, work);
  if (std::fabs(x) < 0.7853981633974483) return {xw, 0, -64 * static_cast<std::int64_t>(work)};
  const std::int64_t e = xw.Exponent();
  int wide = work + 2 + static_cast<int>((e + 63) / 64);
  if (wide > Wide::kMaxLimbs) wide = Wide::kMaxLimbs;
  int quadrant = 0;
  const Wide f = (xw.WithLimbs(wide) * TwoOverPi().WithLimbs(wide)).MinusNearestInteger(&quadrant);
  const Wide r = (f * HalfPi().WithLimbs(wide)).WithLimbs(work);
  const std::int64_t absolute = 5 - 64 * static_cast<std::int64_t>(work) - 64;
  const std::int64_t relative = r.IsZero() ? 0 : absolute - (r.Exponent() - 1) + 1;
  return {r, quadrant, relative};
}

std::int64_t Max(std::int64_t a, std::int64_t b) { return a > b ? a : b; }

// sin or cos of x: the series' 2^5 u, and the reduction's relative error
// (for cos r, its absolute error times tan r <= 1, which is smaller).
Approximation SinOrCos(double x, int limbs, bool cosine) {
  const int work = limbs + 1;
  const Reduction red = Reduce(x, work);
  const int quadrant = (red.quadrant + (cosine ? 1 : 0)) % 4;
  Wide v = quadrant % 2 == 0 ? SinSeries(red.r, work) : CosSeries(red.r, work);
  if (quadrant >= 2) v = v.Negated();
  const std::int64_t rel = Max(red.relErrorExponent + 1, 6 - 64 * static_cast<std::int64_t>(work));
  return {v.WithLimbs(limbs),
          v.Exponent() + Max(rel, kGuardBits - 64 * static_cast<std::int64_t>(limbs))};
}

// atan a for a >= 0: a > 1 as pi/2 - atan(1/a) (at least pi/4, so the
// subtraction keeps the relative error); a <= 1 halved three times by
// atan a = 2 atan(a / (1 + sqrt(1 + a^2))) (each within 2^4 u, and atan
// passes a relative error on at most as large) to below 0.1, then the
// series. Below 2^9 u relative in all.
Wide AtanWide(const Wide& a, int work) {
  const Wide one = Wide::PowerOfTwo(0, work);
  if (Wide::CompareMagnitudes(a, one) > 0)
    return HalfPi().WithLimbs(work) - AtanWide(one / a, work);
  Wide t = a.WithLimbs(work);
  for (int i = 0; i < 3; ++i) t = t / (one + (one + t * t).Sqrt());
  const Wide t2 = t * t;
  Wide sum = t;
  Wide power = t;
  for (std::uint64_t k = 1; !power.IsZero(); ++k) {
    power = (power * t2).Negated();
    const Wide term = power.DividedBy(2 * k + 1);
    sum = sum + term;
    if (Below(term, sum.Exponent() - 64 * static_cast<std::int64_t>(work) - 4)) break;
  }
  return sum.Scaled(3);
}

// atan2 of a ratio given as numerator and denominator, both positive, and
// the sign of the x-axis side: pi - atan for a negative x (at least pi/2).
Wide AngleOf(const Wide& along, const Wide& across, bool negativeX, int work) {
  const Wide a = AtanWide(across / along, work);
  return negativeX ? HalfPi().WithLimbs(work).Scaled(1) - a : a;
}

}  // namespace

double AccurateExp(double x) {
  return Ziv([x](int limbs) {
    return Relative(ExpWide(Wide::FromDouble(x, limbs + 1), limbs + 1).WithLimbs(limbs), limbs);
  });
}

double AccurateLog(double x) {
  return Ziv([x](int limbs) { return Relative(LogWide(x, limbs + 1).WithLimbs(limbs), limbs); });
}

double AccurateLog10(double x) {
  return Ziv([x](int limbs) {
    const int work = limbs + 1;
    return Relative((LogWide(x, work) / Ln10().WithLimbs(work)).WithLimbs(limbs), limbs);
  });
}

// x^y = exp(y ln x) with ln x within 2^7 u: y ln x, below 746, is then
// within 2^17 u absolute, which exp turns into a relative error of about
// as much, beside its own 2^20 u.
double AccuratePow(double x, double y) {
  return Ziv([x, y](int limbs) {
    const int work = limbs + 1;
    const Wide w = LogWide(x, work) * Wide::FromDouble(y, work);
    return Relative(ExpWide(w, work).WithLimbs(limbs), limbs);
  });
}

double AccurateSin(double x) {
  return Ziv([x](int limbs) { return SinOrCos(x, limbs, false); });
}

double AccurateCos(double x) {
  return Ziv([x](int limbs) { return SinOrCos(x, limbs, true); });
}

// The quotient of sine and cosine: their relative errors add, with 4 u
// for the division.
double AccurateTan(double x) {
  return Ziv([x](int limbs) {
    const Approximation s = SinOrCos(x, limbs + 1, false);
    const Approximation c = SinOrCos(x, limbs + 1, true);
    const Wide t = s.value / c.value;
    const std::int64_t rel =
        Max(s.errorExponent - s.value.Exponent() + 2, c.errorExponent - c.value.Exponent() + 2);
    return Approximation{
        t.WithLimbs(limbs),
        t.Exponent() + Max(rel, kGuardBits - 64 * static_cast<std::int64_t>(limbs))};
  });
}

double AccurateAtan2(double y, double x) {
  return Ziv([x, y](int limbs) {
    const int work = limbs + 1;
    const Wide angle = AngleOf(Wide::FromDouble(std::fabs(x), work),
                               Wide::FromDouble(std::fabs(y), work), std::signbit(x), work);
    return Relative((std::signbit(y) ? angle.Negated() : angle).WithLimbs(limbs), limbs);
  });
}

namespace {

// sqrt((1 - x)(1 + x)): both factors exact, within 2^4 u.
Wide Cosine(double x, int work) {
  const Wide one = Wide::PowerOfTwo(0, work);
  const Wide xw = Wide::FromDouble(x, work);
  return ((one - xw) * (one + xw)).Sqrt();
}

}  // namespace

double AccurateAsin(double x) {
  return Ziv([x](int limbs) {
    const int work = limbs + 1;
    const Wide angle = AngleOf(Cosine(x, work), Wide::FromDouble(std::fabs(x), work), false, work);
    return Relative((std::signbit(x) ? angle.Negated() : angle).WithLimbs(limbs), limbs);
  });
}

double AccurateAcos(double x) {
  return Ziv([x](int limbs) {
    const int work = limbs + 1;
    const Wide angle = x == 0.0 ? HalfPi().WithLimbs(work)
                                : AngleOf(Wide::FromDouble(std::fabs(x), work), Cosine(x, work),
                                          std::signbit(x), work);
    return Relative(angle.WithLimbs(limbs), limbs);
  });
}

// a^2 + b^2 is exact in three words (a and b differ by at most 2^31), so
// only the square root's 8 u is left.
double AccurateHypot(double a, double b) {
  return Ziv([a, b](int limbs) {
    const int work = limbs + 1;
    const Wide aw = Wide::FromDouble(a, work);
    const Wide bw = Wide::FromDouble(b, work);
    return Relative((aw * aw + bw * bw).Sqrt().WithLimbs(limbs), limbs);
  });
}

}  // namespace tubrix::math
