// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/portable_math.h"

#include <cmath>
#include <limits>

// Only +, -, *, /, sqrt, comparisons and the exact floor/fabs/copysign are
// used below. The polynomials are the Taylor series, taken far enough that
// the first term left out is below 2^-60 of the result on the reduced
// interval; the constants are the doubles nearest the exact values.

namespace tubrix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// pi/2 as four parts: the first three with 33 significant bits each, so
// that k * part is exact for |k| < 2^20, and the rest.
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487111665e-21;
constexpr double kHalfPi4 = 8.4784276603689e-32;
constexpr double kTwoOverPi = 0.6366197723675814;

// pi/2, pi and pi/4 as the nearest double and what is left.
constexpr double kHalfPiHigh = 1.5707963267948966;
constexpr double kHalfPiLow = 6.123233995736766e-17;
constexpr double kPiHigh = 3.141592653589793;
constexpr double kPiLow = 1.2246467991473532e-16;

// Beyond this the quadrant's number no longer fits a double's significand.
constexpr double kLargestReduced = 1125899906842624.0;  // 2^50

// x = k pi/2 + r with |r| <= about pi/4; k's two lowest bits.
struct Reduced {
  double r;
  int quadrant;
};

Reduced Reduce(double x) {
  const double k = std::floor(x * kTwoOverPi + 0.5);
  const double r = (((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3) - k * kHalfPi4;
  const double quarter = k - 4.0 * std::floor(k / 4.0);  // k mod 4, exact
  return {r, static_cast<int>(quarter)};
}

// sin r and cos r for |r| <= about pi/4.
double SinKernel(double r) {
  // Below 2^-27, r^3/6 is under half an ulp of r: r itself, -0 kept.
  if (std::fabs(r) < 0x1p-27) return r;
  const double z = r * r;
  const double p =
      -0.16666666666666666 +
      z * (0.008333333333333333 +
           z * (-0.0001984126984126984 +
                z * (2.7557319223985893e-06 +
                     z * (-2.505210838544172e-08 +
                          z * (1.6059043836821613e-10 +
                               z * (-7.647163731819816e-13 + z * 2.8114572543455206e-15))))));
  return r + r * z * p;
}

double CosKernel(double r) {
  const double z = r * r;
  const double q =
      0.041666666666666664 +
      z * (-0.001388888888888889 +
           z * (2.48015873015873e-05 +
                z * (-2.755731922398589e-07 +
                     z * (2.08767569878681e-09 +
                          z * (-1.1470745597729725e-11 +
                               z * (4.779477332387385e-14 + z * -1.5619206968586225e-16))))));
  // 1 - z/2 rounded, and what that rounding lost added back with the rest.
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  return w + (((1.0 - w) - half) + z * z * q);
}

// atan t for |t| <= 1/16.
double AtanKernel(double t) {
  const double z = t * t;
  const double p =
      -0.3333333333333333 +
      z * (0.2 +
           z * (-0.14285714285714285 +
                z * (0.1111111111111111 +
                     z * (-0.09090909090909091 +
                          z * (0.07692307692307693 +
                               z * (-0.06666666666666667 +
                                    z * (0.058823529411764705 + z * -0.05263157894736842)))))));
  return t + t * z * p;
}

// atan(i/8) for i = 0 ... 8, as the nearest double and what is left.
constexpr double kAtanEighthHigh[] = {
    0.0,
    0.12435499454676144,
    0.24497866312686414,
    0.35877067027057225,
    0.4636476090008061,
    0.5585993153435624,
    0.6435011087932844,
    0.7188299996216245,
    0.7853981633974483,
};
constexpr double kAtanEighthLow[] = {
    0.0,
    -3.1253241424539383e-18,
    1.0698755618734451e-17,
    -2.4623815582638635e-17,
    2.2698777452961687e-17,
    -5.4556305485916264e-18,
    1.5834785051444286e-17,
    -2.1478388444456983e-17,
    3.061616997868383e-17,
};

// atan x for 0 <= x <= 1: atan(c) + atan((x - c) / (1 + x c)) with c the
// nearest eighth.
double AtanUnit(double x) {
  const int i = static_cast<int>(std::floor(x * 8.0 + 0.5));
  if (i == 0) return AtanKernel(x);
  const double c = i / 8.0;
  const double t = (x - c) / (1.0 + x * c);
  return kAtanEighthHigh[i] + (kAtanEighthLow[i] + AtanKernel(t));
}

// atan x for x >= 0, x = +inf included.
double AtanPositive(double x) {
  if (x <= 1.0) return AtanUnit(x);
  return kHalfPiHigh + (kHalfPiLow - AtanUnit(1.0 / x));
}

bool Reducible(double x) { return std::fabs(x) < kLargestReduced; }

}  // namespace

double Sin(double x) {
  if (!Reducible(x)) return kNaN;
  const Reduced reduced = Reduce(x);
  switch (reduced.quadrant) {
    case 0:
      return SinKernel(reduced.r);
    case 1:
      return CosKernel(reduced.r);
    case 2:
      return -SinKernel(reduced.r);
    default:
      return -CosKernel(reduced.r);
  }
}

double Cos(double x) {
  if (!Reducible(x)) return kNaN;
  const Reduced reduced = Reduce(x);
  switch (reduced.quadrant) {
    case 0:
      return CosKernel(reduced.r);
    case 1:
      return -SinKernel(reduced.r);
    case 2:
      return -CosKernel(reduced.r);
    default:
      return SinKernel(reduced.r);
  }
}

double Tan(double x) {
  if (!Reducible(x)) return kNaN;
  const Reduced reduced = Reduce(x);
  const double s = SinKernel(reduced.r);
  const double c = CosKernel(reduced.r);
  return reduced.quadrant % 2 == 0 ? s / c : -c / s;
}

double Atan(double x) {
  if (std::isnan(x)) return x;
  return std::copysign(AtanPositive(std::fabs(x)), x);
}

double Asin(double x) {
  const double a = std::fabs(x);
  if (!(a <= 1.0)) return kNaN;
  // cos(asin x) = sqrt((1 - x)(1 + x)), with 1 - x exact near 1.
  const double c = std::sqrt((1.0 - a) * (1.0 + a));
  const double angle = a <= c ? AtanUnit(a / c) : kHalfPiHigh + (kHalfPiLow - AtanUnit(c / a));
  return std::copysign(angle, x);
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  double angle;  // in [0, pi]
  if (ay == 0.0) {
    angle = std::signbit(x) ? kPiHigh : 0.0;
  } else if (ax == 0.0 || (std::isinf(ay) && !std::isinf(ax))) {
    angle = kHalfPiHigh;
  } else if (std::isinf(ax)) {
    // Both infinite: a quarter turn each way from the axis; y finite: on it.
    const double first = std::isinf(ay) ? kHalfPiHigh / 2.0 : 0.0;
    angle = std::signbit(x) ? kPiHigh - first : first;
  } else {
    // The smaller over the larger, so that atan's argument is at most 1.
    const double a = ay <= ax ? AtanUnit(ay / ax) : kHalfPiHigh + (kHalfPiLow - AtanUnit(ax / ay));
    angle = std::signbit(x) ? kPiHigh + (kPiLow - a) : a;
  }
  return std::copysign(angle, y);
}

double Hypot(double x, double y) {
  double a = std::fabs(x);
  double b = std::fabs(y);
  if (std::isinf(a) || std::isinf(b)) return std::numeric_limits<double>::infinity();
  if (std::isnan(a) || std::isnan(b)) return a + b;
  if (a < b) {
    const double t = a;
    a = b;
    b = t;
  }
  // b too small to change a's last bit (b/a below 2^-30: (b/a)^2 / 2 is
  // below a half ulp), zero included.
  if (b < a * 0x1p-30) return a;
  // Scaled by a power of two (exact) where the squares would overflow or
  // lose digits to underflow.
  double scale = 1.0;
  if (a > 0x1p500) {
    scale = 0x1p600;
    a *= 0x1p-600;
    b *= 0x1p-600;
  } else if (b < 0x1p-500) {
    scale = 0x1p-600;
    a *= 0x1p600;
    b *= 0x1p600;
  }
  return scale * std::sqrt(a * a + b * b);
}

}  // namespace tubrix
