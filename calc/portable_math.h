// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Trigonometry that gives the same bits on every machine and in the
// WebAssembly build. The C libraries' sin, cos, atan2, ... are each
// accurate to about an ulp, but not the same: glibc and the musl that
// emscripten links differ in the last bit for about one piece in ten, and
// a pattern's coordinates, and so its SVG and DXF bytes, with them. These
// are built from +, -, *, / and sqrt alone, which IEEE 754 rounds
// correctly everywhere (with -ffp-contract=off, which calc/ sets), so they
// give the same result on every machine. Each is within about 1 ulp of the
// true value (at most 2 ulp, Tan 3, a quotient of two, checked against the C library in the tests)
// over the arguments geometry meets.
//
// Sin, Cos and Tan reduce their argument by the nearest multiple of pi/2
// subtracted in four parts (Cody and Waite's method), exact for
// |x| < 2^20 * pi/2 (about 1.6e6 radians); beyond that the result stays
// the same on every machine but loses accuracy, and from 2^50 on it is NaN,
// as it is for an infinite or NaN argument.

namespace tubrix {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Atan(double x);
double Atan2(double y, double x);
// sqrt(x * x + y * y) without overflow or underflow on the way.
double Hypot(double x, double y);

}  // namespace tubrix
