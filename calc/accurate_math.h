// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The slow, sure path of the correctly rounded functions of
// calc/portable_math.h, for the few arguments whose fast result lies too
// near the middle between two doubles to round with confidence. Each
// computes the function in calc/wide_float.h's numbers with 192 bits, then
// 384, then 768 (Ziv's strategy), until the value, widened by its error
// bound, rounds to one double; the bounds are derived next to each
// function in accurate_math.cpp. Published worst cases of these functions
// need about 120 bits, so 192 decide almost every argument; an argument
// still undecided at 768 bits is taken to be exactly halfway (only pow
// and hypot can be, and only there) and rounds to the even neighbour.
//
// The arguments must be finite and inside the domain named below; the
// callers in portable_math.cpp have already dealt with the rest.

namespace tubrix::math {

double AccurateExp(double x);            // -746 < x < 710
double AccurateLog(double x);            // x > 0
double AccurateLog10(double x);          // x > 0
double AccuratePow(double x, double y);  // x > 0, |y log x| < 746
double AccurateSin(double x);
double AccurateCos(double x);
double AccurateTan(double x);
double AccurateAtan2(double y, double x);  // y, x not zero
double AccurateAsin(double x);             // |x| < 1
double AccurateAcos(double x);             // |x| < 1
double AccurateHypot(double a, double b);  // a >= b > 0, b >= a 2^-31

}  // namespace tubrix::math
