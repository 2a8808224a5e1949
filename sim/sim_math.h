// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exponential, logarithm and power built from +, -, *, / and the exact
// scaling by powers of two, so that a simulation gives the same bits on
// every machine and in the WebAssembly build (the C libraries' exp and pow
// differ in the last bit between glibc and musl). Each is within a few
// ulp of the true value over the arguments a simulation meets (gas
// pressure ratios and exponents of order 1).

namespace tubrix::sim {

// e^x; 0 below about -745, infinity above about 709.8, NaN for NaN.
double Exp(double x);
// Natural logarithm; NaN below 0, -infinity at 0.
double Log(double x);
// x^y for x > 0 (exp(y log x)); 1 for y == 0; 0 for x == 0 and y > 0;
// NaN for x < 0.
double Pow(double x, double y);

}  // namespace tubrix::sim
