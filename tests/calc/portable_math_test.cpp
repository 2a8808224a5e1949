// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/portable_math.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "calc/accurate_math.h"

// Every function against MPFR's correctly rounded result, bit for bit: on
// random arguments over what a design reaches and over the whole double
// range, on hard cases (results within 2^-70 of the middle between two
// doubles, which the fast path cannot round; results exactly halfway;
// angles next to multiples of pi/2), and on the special values. The
// number of random arguments per range is TUBRIX_MATH_ARGS (a bounded
// default here: 10 million each is a run of about an hour).

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

using Unary = double (*)(double);
using Binary = double (*)(double, double);
using ExactUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using ExactBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultArguments = 5000;  // the sanitizers' tree runs it ten times slower
#else
constexpr long kDefaultArguments = 120000;
#endif

long ArgumentCount() {
  const char* text = std::getenv("TUBRIX_MATH_ARGS");
  if (text == nullptr) return kDefaultArguments;
  const long n = std::strtol(text, nullptr, 10);
  return n > 0 ? n : kDefaultArguments;
}

// MPFR with the doubles' exponent range, subnormals rounded as doubles
// round them.
void UseDoubleRange() {
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
}

double Exact(ExactUnary f, double x) {
  UseDoubleRange();
  mpfr_t a, r;
  mpfr_init2(a, 53);
  mpfr_init2(r, 53);
  mpfr_set_d(a, x, MPFR_RNDN);
  const int inexact = f(r, a, MPFR_RNDN);
  mpfr_subnormalize(r, inexact, MPFR_RNDN);
  const double d = mpfr_get_d(r, MPFR_RNDN);
  mpfr_clears(a, r, static_cast<mpfr_ptr>(nullptr));
  return d;
}

double Exact(ExactBinary f, double x, double y) {
  UseDoubleRange();
  mpfr_t a, b, r;
  mpfr_init2(a, 53);
  mpfr_init2(b, 53);
  mpfr_init2(r, 53);
  mpfr_set_d(a, x, MPFR_RNDN);
  mpfr_set_d(b, y, MPFR_RNDN);
  const int inexact = f(r, a, b, MPFR_RNDN);
  mpfr_subnormalize(r, inexact, MPFR_RNDN);
  const double d = mpfr_get_d(r, MPFR_RNDN);
  mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
  return d;
}

// Equal bits; any NaN equals any NaN.
bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string Hex(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// How arguments are drawn: uniformly in [low, high]; with a uniform
// exponent in [low, high] and either sign; or any finite double (every
// bit pattern alike, so mostly huge or tiny).
enum class Draw { kUniform, kExponent, kAnyDouble };

struct Range {
  Draw draw;
  double low;
  double high;
};

double DrawArgument(const Range& range, std::mt19937_64& random) {
  switch (range.draw) {
    case Draw::kUniform:
      return std::uniform_real_distribution<double>(range.low, range.high)(random);
    case Draw::kExponent: {
      const double e = std::uniform_real_distribution<double>(range.low, range.high)(random);
      return (random() % 2 == 0 ? 1.0 : -1.0) * std::exp2(e);
    }
    case Draw::kAnyDouble:
      break;
  }
  double v;
  do v = std::bit_cast<double>(random());
  while (!std::isfinite(v));
  return v;
}

struct UnaryCase {
  const char* name;
  Unary ours;
  ExactUnary exact;
  Range range;
  int share;  // the count is divided by this: the slow path's ranges
};

// The model's own ranges come first for each function: exp of the
// pressure's laws and of the horn law (|x| < 5), log of the belly to
// header ratio, angles of a few turns, and so on.
const UnaryCase kUnaryCases[] = {
    {"ExpModel", tubrix::Exp, mpfr_exp, {Draw::kUniform, -5.0, 5.0}, 1},
    {"ExpWhole", tubrix::Exp, mpfr_exp, {Draw::kUniform, -746.0, 710.0}, 1},
    {"ExpTiny", tubrix::Exp, mpfr_exp, {Draw::kExponent, -70.0, -3.0}, 2},
    {"LogModel", tubrix::Log, mpfr_log, {Draw::kUniform, 0.01, 10.0}, 1},
    {"LogNearOne", tubrix::Log, mpfr_log, {Draw::kUniform, 0.99, 1.01}, 2},
    {"LogWhole", tubrix::Log, mpfr_log, {Draw::kAnyDouble, 0.0, 0.0}, 1},
    {"Log10Model", tubrix::Log10, mpfr_log10, {Draw::kUniform, 1e-3, 1e6}, 2},
    {"Log10Whole", tubrix::Log10, mpfr_log10, {Draw::kAnyDouble, 0.0, 0.0}, 2},
    {"SinModel", tubrix::Sin, mpfr_sin, {Draw::kUniform, -8.0 * kPi, 8.0 * kPi}, 1},
    {"SinFastRange", tubrix::Sin, mpfr_sin, {Draw::kUniform, -1.6e6, 1.6e6}, 2},
    {"SinWhole", tubrix::Sin, mpfr_sin, {Draw::kAnyDouble, 0.0, 0.0}, 20},
    {"CosModel", tubrix::Cos, mpfr_cos, {Draw::kUniform, -8.0 * kPi, 8.0 * kPi}, 1},
    {"CosFastRange", tubrix::Cos, mpfr_cos, {Draw::kUniform, -1.6e6, 1.6e6}, 2},
    {"CosWhole", tubrix::Cos, mpfr_cos, {Draw::kAnyDouble, 0.0, 0.0}, 20},
    {"TanModel", tubrix::Tan, mpfr_tan, {Draw::kUniform, -2.0 * kPi, 2.0 * kPi}, 1},
    {"TanWhole", tubrix::Tan, mpfr_tan, {Draw::kAnyDouble, 0.0, 0.0}, 20},
    {"AsinModel", tubrix::Asin, mpfr_asin, {Draw::kUniform, -1.0, 1.0}, 1},
    {"AsinSmall", tubrix::Asin, mpfr_asin, {Draw::kExponent, -40.0, 0.0}, 2},
    {"AcosModel", tubrix::Acos, mpfr_acos, {Draw::kUniform, -1.0, 1.0}, 1},
    {"AcosSmall", tubrix::Acos, mpfr_acos, {Draw::kExponent, -60.0, 0.0}, 2},
    {"AtanModel", tubrix::Atan, mpfr_atan, {Draw::kUniform, -20.0, 20.0}, 1},
    {"AtanWhole", tubrix::Atan, mpfr_atan, {Draw::kAnyDouble, 0.0, 0.0}, 1},
};

class CorrectlyRoundedUnary : public testing::TestWithParam<UnaryCase> {};

TEST_P(CorrectlyRoundedUnary, EqualsMpfrOnRandomArguments) {
  const UnaryCase& c = GetParam();
  std::mt19937_64 random(std::hash<std::string>{}(c.name));
  const long count = ArgumentCount() / c.share;
  long wrong = 0;
  for (long i = 0; i < count; ++i) {
    const double x = DrawArgument(c.range, random);
    const double got = c.ours(x);
    const double want = Exact(c.exact, x);
    if (!Same(got, want) && ++wrong <= 3) {
      ADD_FAILURE() << c.name << "(" << Hex(x) << ") = " << Hex(got) << ", not " << Hex(want);
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << count;
}

INSTANTIATE_TEST_SUITE_P(PortableMath, CorrectlyRoundedUnary, testing::ValuesIn(kUnaryCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct BinaryCase {
  const char* name;
  Binary ours;
  ExactBinary exact;
  Range first;
  Range second;
  int share;
};

const BinaryCase kBinaryCases[] = {
    // The horn law: a fraction of ln(D4 / D1) to the horn coefficient.
    {"PowModel", tubrix::Pow, mpfr_pow, {Draw::kUniform, 0.0, 2.0}, {Draw::kUniform, 0.5, 4.0}, 1},
    {"PowWide",
     tubrix::Pow,
     mpfr_pow,
     {Draw::kUniform, 0.0, 100.0},
     {Draw::kUniform, -30.0, 30.0},
     1},
    {"PowExponents",
     tubrix::Pow,
     mpfr_pow,
     {Draw::kExponent, -1000.0, 1000.0},
     {Draw::kUniform, -1.5, 1.5},
     2},
    {"PowWhole",
     tubrix::Pow,
     mpfr_pow,
     {Draw::kAnyDouble, 0.0, 0.0},
     {Draw::kAnyDouble, 0.0, 0.0},
     2},
    {"Atan2Model",
     tubrix::Atan2,
     mpfr_atan2,
     {Draw::kUniform, -500.0, 500.0},
     {Draw::kUniform, -500.0, 500.0},
     1},
    {"Atan2Whole",
     tubrix::Atan2,
     mpfr_atan2,
     {Draw::kAnyDouble, 0.0, 0.0},
     {Draw::kAnyDouble, 0.0, 0.0},
     2},
    {"HypotModel",
     tubrix::Hypot,
     mpfr_hypot,
     {Draw::kUniform, -500.0, 500.0},
     {Draw::kUniform, -500.0, 500.0},
     1},
    {"HypotExponents",
     tubrix::Hypot,
     mpfr_hypot,
     {Draw::kExponent, -1074.0, 1023.0},
     {Draw::kExponent, -1074.0, 1023.0},
     2},
    {"HypotClose",
     tubrix::Hypot,
     mpfr_hypot,
     {Draw::kExponent, -20.0, 20.0},
     {Draw::kExponent, -30.0, 30.0},
     2},
};

class CorrectlyRoundedBinary : public testing::TestWithParam<BinaryCase> {};

TEST_P(CorrectlyRoundedBinary, EqualsMpfrOnRandomArguments) {
  const BinaryCase& c = GetParam();
  std::mt19937_64 random(std::hash<std::string>{}(c.name));
  const long count = ArgumentCount() / c.share;
  long wrong = 0;
  for (long i = 0; i < count; ++i) {
    const double x = DrawArgument(c.first, random);
    const double y = DrawArgument(c.second, random);
    const double got = c.ours(x, y);
    const double want = Exact(c.exact, x, y);
    if (!Same(got, want) && ++wrong <= 3) {
      ADD_FAILURE() << c.name << "(" << Hex(x) << ", " << Hex(y) << ") = " << Hex(got) << ", not "
                    << Hex(want);
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << count;
}

INSTANTIATE_TEST_SUITE_P(PortableMath, CorrectlyRoundedBinary, testing::ValuesIn(kBinaryCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The doubles each side of a figure, and the figure.
void AddNeighbours(std::vector<double>& out, double v) {
  out.push_back(std::nextafter(v, -kInf));
  out.push_back(v);
  out.push_back(std::nextafter(v, kInf));
}

std::vector<double> WithNegatives(std::vector<double> values) {
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

// Where a reduction or a polynomial goes wrong first: neighbours of
// multiples of pi/2 and pi/4, tiny and subnormal angles, the ends of the
// fast reduction, and the hardest doubles known for sin and cos.
std::vector<double> HardAngles() {
  std::vector<double> angles{0.0, 5e-324, 2.2250738585072014e-308, 1e-300, 1e-20, 1e-10, 1.5e-8,
                             1e-5, 0.1, 0.5, 1.0, 2.0, 3.0, 10.0, 22.0, 100.0, 355.0, 1000.0, 1e4,
                             1e5, 1e6, 1647098.0, 1647099.0, 1e7, 1e9, 1e12, 1e16, 1e22, 1e300,
                             1.7976931348623157e308,
                             // The double nearest a multiple of pi/2 (relatively).
                             0x1.6ac5b262ca1ffp+849};
  for (int k = -64; k <= 64; ++k) AddNeighbours(angles, k * (kPi / 2.0));
  for (int k = -16; k <= 16; ++k) AddNeighbours(angles, k * (kPi / 4.0));
  for (int k = 1; k <= 60; ++k) AddNeighbours(angles, std::ldexp(kPi, k));
  return WithNegatives(angles);
}

TEST(PortableMath, TrigonometryEqualsMpfrOnHardAngles) {
  for (double x : HardAngles()) {
    EXPECT_TRUE(Same(tubrix::Sin(x), Exact(mpfr_sin, x))) << "sin " << Hex(x);
    EXPECT_TRUE(Same(tubrix::Cos(x), Exact(mpfr_cos, x))) << "cos " << Hex(x);
    EXPECT_TRUE(Same(tubrix::Tan(x), Exact(mpfr_tan, x))) << "tan " << Hex(x);
  }
}

// Arguments whose exact results lie within 2^-70 of the middle between
// two doubles (the comment gives how many bits past the double's 53 are
// all zeros or all ones after the half), found by searching with MPFR: the fast paths cannot round
// them, so they test the slow path and the fast path's refusal.
struct HardCase {
  Unary ours;
  ExactUnary exact;
  double x;
};

TEST(PortableMath, HardToRoundCasesEqualMpfr) {
  const HardCase cases[] = {
      {tubrix::Asin, mpfr_asin, 0x1.79927725b1ad8p-1},    // 21 bits
      {tubrix::Atan, mpfr_atan, 0x1.151b60dfbabc8p+0},    // 20 bits
      {tubrix::Atan, mpfr_atan, 0x1.036a0e63753fap+2},    // 22 bits
      {tubrix::Atan, mpfr_atan, -0x1.3df12ea761dadp+2},   // 24 bits
      {tubrix::Atan, mpfr_atan, 0x1.ab29b555a04cp-2},     // 21 bits
      {tubrix::Atan, mpfr_atan, 0x1.2f119fad67872p+3},    // 20 bits
      {tubrix::Cos, mpfr_cos, 0x1.9e8f76b57cfb4p+1},      // 22 bits
      {tubrix::Cos, mpfr_cos, 0x1.46aca3a8882ap+1},       // 22 bits
      {tubrix::Cos, mpfr_cos, -0x1.8233e118d4d66p+2},     // 21 bits
      {tubrix::Cos, mpfr_cos, 0x1.46366d0d79ebcp+1},      // 20 bits
      {tubrix::Exp, mpfr_exp, -0x1.9766ffb4cf3e8p+2},     // 20 bits
      {tubrix::Exp, mpfr_exp, 0x1.0ffc261591ep-5},        // 20 bits
      {tubrix::Exp, mpfr_exp, -0x1.bdd6b7524ef7cp+1},     // 21 bits
      {tubrix::Exp, mpfr_exp, 0x1.3d934319ecb16p+2},      // 23 bits
      {tubrix::Log, mpfr_log, 0x1.0654c1ee48495p+2},      // 20 bits
      {tubrix::Log, mpfr_log, 0x1.f2d62df48fe9bp+2},      // 21 bits
      {tubrix::Log, mpfr_log, 0x1.2352bc68c2682p+6},      // 20 bits
      {tubrix::Log, mpfr_log, 0x1.67f3ff5aed578p+4},      // 21 bits
      {tubrix::Log10, mpfr_log10, 0x1.c4bcffe64748bp+9},  // 21 bits
      {tubrix::Log10, mpfr_log10, 0x1.eb3de144cb13fp+6},  // 22 bits
      {tubrix::Log10, mpfr_log10, 0x1.07ff22a5030c3p+9},  // 22 bits
      {tubrix::Sin, mpfr_sin, -0x1.26718d7c40184p+3},     // 22 bits
      {tubrix::Sin, mpfr_sin, -0x1.193d952a1c5a9p+3},     // 26 bits
      {tubrix::Sin, mpfr_sin, -0x1.4ff202cd5a604p+1},     // 20 bits
      {tubrix::Sin, mpfr_sin, 0x1.1f8de7133e678p+3},      // 21 bits
      {tubrix::Sin, mpfr_sin, -0x1.378b3cfc0559ep+3},     // 21 bits
      {tubrix::Sin, mpfr_sin, 0x1.44beb5fd6aba8p+1},      // 21 bits
      {tubrix::Sin, mpfr_sin, 0x1.940cbe8a22268p+1},      // 20 bits
      {tubrix::Sin, mpfr_sin, 0x1.d154eefa0a25p+2},       // 21 bits
      {tubrix::Sin, mpfr_sin, -0x1.e675116ead8d9p+2},     // 21 bits
      {tubrix::Sin, mpfr_sin, -0x1.9bf94ed4f3524p+1},     // 20 bits
      {tubrix::Sin, mpfr_sin, -0x1.3e841eb036c98p+3},     // 20 bits
      {tubrix::Tan, mpfr_tan, -0x1.3d1e9233b485ep+0},     // 22 bits
      {tubrix::Tan, mpfr_tan, 0x1.9c2750c41ae8p-1},       // 20 bits
      {tubrix::Tan, mpfr_tan, 0x1.02f45866063b4p+0},      // 20 bits
      {tubrix::Tan, mpfr_tan, -0x1.ad134cc259184p-1},     // 23 bits
      {tubrix::Tan, mpfr_tan, -0x1.7a6e7bf75a7a4p-2},     // 22 bits
      {tubrix::Tan, mpfr_tan, -0x1.0559fe5b50afep+0},     // 25 bits
      {tubrix::Tan, mpfr_tan, -0x1.176534348410cp-1},     // 21 bits
  };
  for (const HardCase& c : cases) {
    EXPECT_TRUE(Same(c.ours(c.x), Exact(c.exact, c.x))) << Hex(c.x);
  }
}

// Results exactly halfway between two doubles round to the even one:
// (2^18 - 1)^3 and (2^18 - 3)^3 have 54 bits, and so has the hypotenuse
// of p^2 - q^2, 2pq for p = 94906266 and odd q.
TEST(PortableMath, ExactMidpointsRoundToEven) {
  for (double x : {262143.0, 262141.0, 262139.0}) {
    EXPECT_TRUE(Same(tubrix::Pow(x, 3.0), Exact(mpfr_pow, x, 3.0))) << x;
    EXPECT_EQ(std::fmod(tubrix::Pow(x, 3.0), 4.0), 0.0) << x;  // even significand
  }
  const double p = 94906266.0;
  for (double q : {8447.0, 8449.0, 8451.0, 9001.0}) {
    const double a = p * p - q * q;
    const double b = 2.0 * p * q;
    EXPECT_TRUE(Same(tubrix::Hypot(a, b), Exact(mpfr_hypot, a, b))) << q;
    EXPECT_TRUE(Same(tubrix::Hypot(b, -a), Exact(mpfr_hypot, a, b))) << q;
  }
}

// Overflow, underflow into the subnormals and past them, and the exact
// values: powers of ten for log10 and pow, 1 for log.
TEST(PortableMath, RangeEndsAndExactValuesEqualMpfr) {
  std::vector<double> exps{709.782712893384,
                           709.7827128933839,
                           709.78271289338397,
                           709.0,
                           710.0,
                           -708.3964185322641,
                           -708.39641853226408,
                           -708.4,
                           -744.0,
                           -745.0,
                           -745.1332191019411,
                           -745.1332191019412,
                           -745.2,
                           -1e300,
                           1e300};
  for (double x : WithNegatives(exps)) {
    EXPECT_TRUE(Same(tubrix::Exp(x), Exact(mpfr_exp, x))) << "exp " << Hex(x);
  }
  for (int e = -22; e <= 22; ++e) {
    const double power = tubrix::Pow(10.0, e);
    EXPECT_TRUE(Same(power, Exact(mpfr_pow, 10.0, e))) << "pow(10, " << e << ")";
    EXPECT_TRUE(Same(tubrix::Log10(power), Exact(mpfr_log10, power))) << "log10 1e" << e;
  }
  for (double x : {1.0, 0.9999999999999999, 1.0000000000000002, 5e-324, 2.2250738585072014e-308,
                   1.7976931348623157e308}) {
    EXPECT_TRUE(Same(tubrix::Log(x), Exact(mpfr_log, x))) << "log " << Hex(x);
  }
  for (double x : {0.9999999999999999, 0.99999999, 0.5, 1e-300, 5e-324}) {
    for (double v : {x, -x}) {
      EXPECT_TRUE(Same(tubrix::Asin(v), Exact(mpfr_asin, v))) << "asin " << Hex(v);
      EXPECT_TRUE(Same(tubrix::Acos(v), Exact(mpfr_acos, v))) << "acos " << Hex(v);
    }
  }
  // Quotients beyond 2^900 either way, subnormal results included.
  for (double y : {5e-324, 1e-300, 1.0, 1e300}) {
    for (double x : {5e-324, 3e-320, 1e-300, 1.0, 1e300, -1e300, -5e-324}) {
      EXPECT_TRUE(Same(tubrix::Atan2(y, x), Exact(mpfr_atan2, y, x))) << Hex(y) << ", " << Hex(x);
      EXPECT_TRUE(Same(tubrix::Hypot(y, x), Exact(mpfr_hypot, y, x))) << Hex(y) << ", " << Hex(x);
    }
  }
}

// Zeros keep their sign, and infinities and NaN give C's results (which
// MPFR follows too).
TEST(PortableMath, SpecialValuesGiveCsResults) {
  const double specials[] = {0.0, -0.0, kInf, -kInf, kNaN, 1.0, -1.0,
                             0.5, -0.5, 2.0,  -2.0,  3.0,  -3.0};
  const struct {
    const char* name;
    Unary ours;
    ExactUnary exact;
  } unary[] = {{"exp", tubrix::Exp, mpfr_exp},       {"log", tubrix::Log, mpfr_log},
               {"log10", tubrix::Log10, mpfr_log10}, {"sin", tubrix::Sin, mpfr_sin},
               {"cos", tubrix::Cos, mpfr_cos},       {"tan", tubrix::Tan, mpfr_tan},
               {"asin", tubrix::Asin, mpfr_asin},    {"acos", tubrix::Acos, mpfr_acos},
               {"atan", tubrix::Atan, mpfr_atan}};
  for (const auto& f : unary) {
    for (double x : specials) {
      EXPECT_TRUE(Same(f.ours(x), Exact(f.exact, x))) << f.name << "(" << x << ")";
    }
  }
  for (double x : specials) {
    for (double y : specials) {
      EXPECT_TRUE(Same(tubrix::Pow(x, y), Exact(mpfr_pow, x, y)))
          << "pow(" << x << ", " << y << ")";
      EXPECT_TRUE(Same(tubrix::Atan2(y, x), Exact(mpfr_atan2, y, x)))
          << "atan2(" << y << ", " << x << ")";
      EXPECT_TRUE(Same(tubrix::Hypot(x, y), Exact(mpfr_hypot, x, y)))
          << "hypot(" << x << ", " << y << ")";
    }
  }
  EXPECT_TRUE(std::isnan(tubrix::Pow(-8.0, 1.0 / 3.0)));
  EXPECT_TRUE(Same(tubrix::Pow(-2.0, 3.0), -8.0));
  EXPECT_TRUE(Same(tubrix::Pow(-0.0, -3.0), -kInf));
}

// The slow path on its own, which random arguments reach only once in
// tens of thousands of calls: it must be right wherever it is asked.
TEST(AccurateMath, EqualsMpfrOnItsOwn) {
  std::mt19937_64 random(40);
  const long count = ArgumentCount() / 200 + 20;
  const Range whole{Draw::kAnyDouble, 0.0, 0.0};
  const Range model{Draw::kUniform, -30.0, 30.0};
  for (long i = 0; i < count; ++i) {
    const double m = DrawArgument(model, random);
    const double w = DrawArgument(whole, random);
    const double e = std::uniform_real_distribution<double>(-745.9, 709.9)(random);
    const double u = std::uniform_real_distribution<double>(-1.0, 1.0)(random);
    const double p = std::fabs(w);
    EXPECT_TRUE(Same(tubrix::math::AccurateExp(e), Exact(mpfr_exp, e))) << Hex(e);
    EXPECT_TRUE(Same(tubrix::math::AccurateLog(p), Exact(mpfr_log, p))) << Hex(p);
    EXPECT_TRUE(Same(tubrix::math::AccurateLog10(p), Exact(mpfr_log10, p))) << Hex(p);
    for (double x : {m, w}) {
      EXPECT_TRUE(Same(tubrix::math::AccurateSin(x), Exact(mpfr_sin, x))) << Hex(x);
      EXPECT_TRUE(Same(tubrix::math::AccurateCos(x), Exact(mpfr_cos, x))) << Hex(x);
      EXPECT_TRUE(Same(tubrix::math::AccurateTan(x), Exact(mpfr_tan, x))) << Hex(x);
    }
    EXPECT_TRUE(Same(tubrix::math::AccurateAsin(u), Exact(mpfr_asin, u))) << Hex(u);
    EXPECT_TRUE(Same(tubrix::math::AccurateAcos(u), Exact(mpfr_acos, u))) << Hex(u);
    if (m != 0.0 && w != 0.0) {
      EXPECT_TRUE(Same(tubrix::math::AccurateAtan2(m, w), Exact(mpfr_atan2, m, w))) << Hex(w);
    }
    const double x = std::fabs(m) + 0.5;
    const double y = std::uniform_real_distribution<double>(-3.0, 3.0)(random);
    EXPECT_TRUE(Same(tubrix::math::AccuratePow(x, y), Exact(mpfr_pow, x, y))) << Hex(x) << Hex(y);
    const double small = p * std::uniform_real_distribution<double>(0x1p-31, 1.0)(random);
    if (small > 0.0) {
      EXPECT_TRUE(Same(tubrix::math::AccurateHypot(p, small), Exact(mpfr_hypot, p, small)))
          << Hex(p);
    }
  }
}

}  // namespace
