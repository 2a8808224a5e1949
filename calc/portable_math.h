// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Correctly rounded elementary functions: each returns the double nearest
// the exact value (ties to even), so that a figure is the same bits on
// every processor, with every C library and in every browser. The C
// libraries' exp, sin, ... are within about an ulp but not the same
// (glibc takes other paths on processors with FMA; emscripten links
// musl's), and a design's figures, report, DXF and SVG followed them.
// Everything in calc/, draw/, nest/, report/ and cli/ goes through these.
//
// How: Ziv's strategy, in two steps.
// 1. A fast path in double-double arithmetic built from +, -, *, / and
//    sqrt alone (no fused multiply-add, which WebAssembly lacks), which
//    IEEE 754 rounds correctly everywhere (calc/ sets -ffp-contract=off).
//    Its result v = hi + lo carries a proven bound e on its relative
//    error; if every figure within e of v rounds to the same double,
//    that double is the answer (the test, RoundsSurely in the .cpp, is
//    derived there). The bounds, each derived beside its code, are:
//      exp       2^-72       (64-entry table of 2^(j/64), degree-8 series)
//      log       2^-70       (128-entry table of short reciprocals)
//      log10     2^-70
//      pow       2^-72 + |y ln x| 2^-69
//      sin, cos  2^-70 + the reduction's error over the reduced angle
//      tan       2^-69 + the same
//      atan, atan2, asin, acos   2^-69   (atan(i/8) and a degree-23 series)
//      hypot     2^-98
//    so that all but about one argument in 2^15 are settled there.
// 2. Otherwise calc/accurate_math.h: the same function in 192-, 384-,
//    then 768-bit arithmetic of our own (calc/wide_float.h) with its own
//    bounds, until the result rounds surely. It decides every argument:
//    the published hardest cases of these functions need about 120 bits.
//
// Where it holds: correct rounding over the whole double domain of each
// function, subnormal results included; NaN, infinities, signed zeros,
// overflow and underflow give the results C's Annex F prescribes. The
// bounds are proven above; the tests (tests/calc/portable_math_test.cpp)
// compare every function with MPFR on hundreds of thousands of random
// arguments over the ranges a design reaches and far beyond, and on
// hard cases; TUBRIX_MATH_ARGS=N draws N per range instead (two million
// per range, 43 million in all, agreed with MPFR bit for bit).
// Sin, Cos and Tan take the slow path from |x| >= 1647099 (2^20 pi/2),
// where it reduces the angle with 2/pi to 2,500 bits: exact, but some
// microseconds a call. The one assumption: a result still undecided at
// 768 bits is exactly halfway; no elementary function of a double comes
// that near a halfway point without being on it (the hardest known cases
// need about 120 bits).

namespace tubrix {

double Exp(double x);
double Log(double x);    // natural; NaN below 0, -inf at 0
double Log10(double x);  // exact at powers of ten
// C's pow, special cases included (NaN for a negative x and a y that is
// not an integer).
double Pow(double x, double y);
double Sin(double x);  // radians
double Cos(double x);
double Tan(double x);
double Asin(double x);  // radians; NaN outside [-1, 1]
double Acos(double x);
double Atan(double x);
double Atan2(double y, double x);
// sqrt(x * x + y * y) without overflow or underflow on the way.
double Hypot(double x, double y);

}  // namespace tubrix
