// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/portable_math.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/accurate_math.h"
#include "calc/char_conv.h"  // BitCast

// Only +, -, *, /, sqrt, comparisons and the exact floor, fabs, frexp,
// ldexp and copysign are used: IEEE 754 rounds each the same way on every
// machine (with -ffp-contract=off, set for calc/).
//
// Double-double arithmetic: a value is hi + lo with |lo| at most half an
// ulp of hi. TwoSum and TwoProduct (Dekker's, by splitting; no fused
// multiply-add, which WebAssembly lacks) give a sum or product exactly as
// such a pair; Add, Multiply and Divide below are within 2^-100 of their
// exact results, relative, where no cancellation happens (each use below
// is one where none can).

namespace tubrix {
namespace {

using math::AccurateAcos;
using math::AccurateAsin;
using math::AccurateAtan2;
using math::AccurateCos;
using math::AccurateExp;
using math::AccurateHypot;
using math::AccurateLog;
using math::AccurateLog10;
using math::AccuratePow;
using math::AccurateSin;
using math::AccurateTan;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The NaN of an invalid operation, as C libraries make it: the
// processor's own default NaN (its sign is the machine's, and the figures'
// texts print any NaN as "nan").
double Invalid(double x) { return (x - x) / (x - x); }

struct DD {
  double hi;
  double lo;
};

DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Needs |a| >= |b| (or a = 0).
DD FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

DD Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// Exact unless a product underflows; |a|, |b| below 2^995.
DD TwoProduct(double a, double b) {
  const double p = a * b;
  const DD x = Split(a);
  const DD y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

DD Multiply(DD a, DD b) {
  DD p = TwoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return FastTwoSum(p.hi, p.lo);
}

DD Add(DD a, DD b) {
  DD s = TwoSum(a.hi, b.hi);
  s.lo += a.lo + b.lo;
  return FastTwoSum(s.hi, s.lo);
}

DD Add(DD a, double b) {
  DD s = TwoSum(a.hi, b);
  s.lo += a.lo;
  return FastTwoSum(s.hi, s.lo);
}

// 2^e for -1022 <= e <= 1023, from its bits (ldexp is a library call).
double PowerOfTwo(int e) { return BitCast<double>(static_cast<std::uint64_t>(e + 1023) << 52); }

DD Negate(DD a) { return {-a.hi, -a.lo}; }

DD Divide(DD a, DD b) {
  const double q = a.hi / b.hi;
  const DD p = TwoProduct(q, b.hi);
  const double r = (((a.hi - p.hi) - p.lo) + a.lo) - q * b.lo;
  return FastTwoSum(q, r / b.hi);
}

// sqrt of a positive double-double: the double root corrected once.
DD SquareRoot(DD a) {
  const double s = std::sqrt(a.hi);
  const DD square = TwoProduct(s, s);
  return FastTwoSum(s, (((a.hi - square.hi) - square.lo) + a.lo) / (2.0 * s));
}

// Ziv's rounding test. v is within relError of the exact value, relative;
// if every figure within that distance of v rounds to the same double,
// that double is the correctly rounded result. v.hi + (v.lo -+ d) rounds
// both ends of the interval; d is widened by 1/16 and 2^-103 |v.hi| for
// the rounding of relError |v.hi| and of v.lo -+ d, so that the two
// computed ends enclose the exact ones, and rounding is monotonic. v.hi
// must be a normal double above 2^-960.
bool RoundsSurely(DD v, double relError, double* result) {
  const double d = (relError * 1.0625 + 0x1p-103) * std::fabs(v.hi);
  const double below = v.hi + (v.lo - d);
  const double above = v.hi + (v.lo + d);
  if (below != above) return false;
  *result = below;
  return true;
}

// ---------------------------------------------------------------- exp --

// 2^(j/64), j = 0 ... 63, as the nearest double and what is left.
constexpr DD kExp2[64] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
};

// ln 2 / 64 in three parts, the first two of 36 bits so that k times
// either is exact for |k| < 2^17.
constexpr double kLn2By64First = 0x1.62e42fefa0000p-7;
constexpr double kLn2By64Second = 0x1.cf79abc9e0000p-46;
constexpr double kLn2By64Third = 0x1.d9cc01f97b57ap-85;
constexpr double k64ByLn2 = 0x1.71547652b82fep+6;

// exp(x.hi + x.lo) = 2^scale (result), for |x.hi| < 746 and |x.lo| at
// most an ulp of x.hi. x = k ln2/64 + r with |r| <= ln2/128 < 2^-7.5,
// r good to 2^-110 (k times the third part, below 2^-62, rounded); exp x = 2^(k div 64) 2^((k mod
// 64)/64) exp r, the middle factor from the table (good to 2^-106), and
//   exp r = 1 + r + r^2/2 (double-double) + r^3 (1/6 + ... + r^5/8!)
// (double, Horner; off by 6 roundings of a term below 2^-25, and r's
// low part left out of it, 2^-75 in all); the first term left out, r^9/9!,
// is below 2^-86. The multiplication adds 2^-100: kExpError bounds it all.
constexpr double kExpError = 0x1p-72;

DD ExpCore(DD x, int* scale) {
  const double kd = std::floor(x.hi * k64ByLn2 + 0.5);
  const double t = x.hi - kd * kLn2By64First;  // exact (Sterbenz)
  DD r = TwoSum(t, -(kd * kLn2By64Second));    // the product exact
  r.lo += x.lo - kd * kLn2By64Third;
  r = TwoSum(r.hi, r.lo);
  const int k = static_cast<int>(kd);
  const int j = k & 63;
  *scale = (k - j) / 64;
  const double h = r.hi;
  const double tail =
      h * h * h *
      (1.0 / 6 + h * (1.0 / 24 + h * (1.0 / 120 + h * (1.0 / 720 + h * (1.0 / 5040 + h / 40320)))));
  DD half = TwoProduct(h, h);
  half.hi *= 0.5;
  half.lo = half.lo * 0.5 + h * r.lo;
  const DD linear = FastTwoSum(h, half.hi);
  DD e = FastTwoSum(1.0, linear.hi);
  e.lo += linear.lo + (r.lo + half.lo + tail);
  return Multiply(kExp2[j], FastTwoSum(e.hi, e.lo));
}

// ---------------------------------------------------------------- log --

struct LogEntry {
  double c;           // a double of 10 bits near 1/m: m c is exact in 64 bits
  double minusLogHi;  // -ln c
  double minusLogLo;
};

// For m in [1 + i/128, 1 + (i + 1)/128): c and -ln c.
constexpr LogEntry kLogTable[128] = {
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.fa00000000000p-1, 0x1.82448a388a2aap-7, 0x1.04b16137f09a0p-62},
    {0x1.f600000000000p-1, 0x1.432a925980cc1p-6, -0x1.8cdaf39004192p-60},
    {0x1.f280000000000p-1, 0x1.b5cc258b718e6p-6, 0x1.1b8afbfe81965p-62},
    {0x1.ee80000000000p-1, 0x1.1ce5a62bc353ap-5, -0x1.c39390333b61cp-59},
    {0x1.eb00000000000p-1, 0x1.5715c4c03ceefp-5, -0x1.bbf88ec501b56p-61},
    {0x1.e780000000000p-1, 0x1.91b073efd7314p-5, 0x1.d60449ab527bfp-61},
    {0x1.e380000000000p-1, 0x1.d52ed6405d86fp-5, 0x1.16aeb2214c8c0p-59},
    {0x1.e000000000000p-1, 0x1.08598b59e3a07p-4, -0x1.dd7009902bf32p-58},
    {0x1.dc80000000000p-1, 0x1.26536c3d8c369p-4, 0x1.d604be2dd16f0p-58},
    {0x1.d900000000000p-1, 0x1.4485e03dbdfadp-4, 0x1.1ba349aadbc6ep-58},
    {0x1.d600000000000p-1, 0x1.5e95a4d9791cbp-4, 0x1.f38745c5c450ap-58},
    {0x1.d280000000000p-1, 0x1.7d33687c293c9p-4, -0x1.cf063e63e7075p-58},
    {0x1.cf00000000000p-1, 0x1.9c0c32d4d2548p-4, 0x1.fb0be3ccc1532p-59},
    {0x1.cc00000000000p-1, 0x1.b6ac88dad5b1cp-4, -0x1.0057eed1ca59fp-59},
    {0x1.c880000000000p-1, 0x1.d5f55659210e2p-4, 0x1.ce60c2a34a8fbp-59},
    {0x1.c580000000000p-1, 0x1.f0f70cdd992e3p-4, 0x1.f6c272c1dca71p-60},
    {0x1.c280000000000p-1, 0x1.06135354d4b18p-3, 0x1.18a0d03ba5397p-58},
    {0x1.bf80000000000p-1, 0x1.13c2605c398c3p-3, -0x1.fdd94f6508b88p-57},
    {0x1.bc80000000000p-1, 0x1.2188fd9807263p-3, -0x1.e7f50c701268fp-60},
    {0x1.b980000000000p-1, 0x1.2f677cbbc0a96p-3, -0x1.9fbd3e17e5527p-57},
    {0x1.b680000000000p-1, 0x1.3d5e3126bc27fp-3, 0x1.97c284b6258aap-57},
    {0x1.b380000000000p-1, 0x1.4b6d6fefe22a4p-3, 0x1.767ab73ca8d5ep-57},
    {0x1.b080000000000p-1, 0x1.59958ff1d52f1p-3, 0x1.f4d12c6bf5a87p-57},
    {0x1.ad80000000000p-1, 0x1.67d6e9d785771p-3, -0x1.10614e0da5fb8p-57},
    {0x1.ab00000000000p-1, 0x1.73cb9074fd14dp-3, -0x1.521a000b4cf01p-57},
    {0x1.a800000000000p-1, 0x1.823c16551a3c2p-3, -0x1.1232ce70be781p-57},
    {0x1.a580000000000p-1, 0x1.8e588ebac2dbfp-3, -0x1.46a9a5dd7ff12p-57},
    {0x1.a300000000000p-1, 0x1.9a8778debaa38p-3, 0x1.f47dfd871f87fp-57},
    {0x1.a000000000000p-1, 0x1.a93ed3c8ad9e3p-3, 0x1.bcafa9de97203p-57},
    {0x1.9d80000000000p-1, 0x1.b5971a213acdbp-3, -0x1.e2f8aadc42f8fp-57},
    {0x1.9b00000000000p-1, 0x1.c2028ab17f9b4p-3, 0x1.f11aa3853a5f1p-57},
    {0x1.9880000000000p-1, 0x1.ce816157f1988p-3, -0x1.5744132a297b0p-58},
    {0x1.9600000000000p-1, 0x1.db13db0d48940p-3, 0x1.aa11d49f96cb9p-58},
    {0x1.9380000000000p-1, 0x1.e7ba35eb77e2ap-3, 0x1.11dc86c9b7564p-59},
    {0x1.9100000000000p-1, 0x1.f474b134df229p-3, -0x1.27c77ded76aadp-58},
    {0x1.8e80000000000p-1, 0x1.00a1c6adda473p-2, 0x1.8d688b9e17a8ap-56},
    {0x1.8c00000000000p-1, 0x1.07138604d5862p-2, 0x1.cdb16ed4e9138p-56},
    {0x1.8980000000000p-1, 0x1.0d8fb813eb1efp-2, -0x1.cdde2b0172bd5p-56},
    {0x1.8780000000000p-1, 0x1.12c77cd00713bp-2, 0x1.4a4508fbcba26p-57},
    {0x1.8500000000000p-1, 0x1.1956d3b9bc2fap-2, 0x1.7b9d68d50a15dp-56},
    {0x1.8280000000000p-1, 0x1.1ff0fe7cf47a7p-2, 0x1.5b513ff0c1450p-56},
    {0x1.8080000000000p-1, 0x1.25410494e56c7p-2, 0x1.7ac0ef77f252ap-56},
    {0x1.7e00000000000p-1, 0x1.2bef07cdc9354p-2, -0x1.82dad7fd86088p-56},
    {0x1.7c00000000000p-1, 0x1.314f1e1d35ce4p-2, -0x1.3d69909e5c3dcp-56},
    {0x1.7980000000000p-1, 0x1.3811728564cb2p-2, -0x1.e493a0702b236p-57},
    {0x1.7780000000000p-1, 0x1.3d81fb5946dbap-2, 0x1.c1eab1642e36dp-56},
    {0x1.7580000000000p-1, 0x1.42f9f3ff62642p-2, -0x1.bbf082ccabbaep-56},
    {0x1.7380000000000p-1, 0x1.487970e958770p-2, 0x1.b8465cf25f4c6p-56},
    {0x1.7100000000000p-1, 0x1.4f637ebba9810p-2, -0x1.58cb3124b9245p-56},
    {0x1.6f00000000000p-1, 0x1.54f431b7be1a9p-2, -0x1.aacfdbbdab914p-56},
    {0x1.6d00000000000p-1, 0x1.5a8cadbbedfa1p-2, -0x1.e6c2bdfb3e037p-58},
    {0x1.6b00000000000p-1, 0x1.602d08af091ecp-2, -0x1.6e8920c09b73fp-58},
    {0x1.6900000000000p-1, 0x1.65d558d4ce00bp-2, -0x1.7605a4748480ap-56},
    {0x1.6700000000000p-1, 0x1.6b85b4cffa3fdp-2, -0x1.8af2c8dafcb08p-57},
    {0x1.6500000000000p-1, 0x1.713e33a46a17cp-2, -0x1.9367a05ae38d3p-56},
    {0x1.6300000000000p-1, 0x1.76feecb947175p-2, -0x1.118d9eb4ea362p-56},
    {0x1.6180000000000p-1, 0x1.7b54ec1077a47p-2, -0x1.f4a28f81eb9c0p-60},
    {0x1.5f80000000000p-1, 0x1.812444990af63p-2, -0x1.f4a66509e8b12p-58},
    {0x1.5d80000000000p-1, 0x1.86fc19d05148ep-2, 0x1.fc8edbd999effp-56},
    {0x1.5b80000000000p-1, 0x1.8cdc84a65a0bep-2, -0x1.15a95af2b82b1p-56},
    {0x1.5a00000000000p-1, 0x1.914a8635bf68ap-2, -0x1.ad4bb98c1f2c5p-56},
    {0x1.5800000000000p-1, 0x1.973a3431356aep-2, -0x1.89d2816cf838fp-57},
    {0x1.5600000000000p-1, 0x1.9d32bea15ed3bp-2, 0x1.87bcbcfd3e187p-59},
    {0x1.5480000000000p-1, 0x1.a1b3071f75fdap-2, 0x1.ac97bab6eae83p-56},
    {0x1.5280000000000p-1, 0x1.a7bb53abd5d20p-2, 0x1.724065bdf021dp-57},
    {0x1.5100000000000p-1, 0x1.ac478d020506fp-2, 0x1.d19914a95df12p-61},
    {0x1.4f00000000000p-1, 0x1.b25fefb60cb2ep-2, 0x1.831dd125d6faap-59},
    {0x1.4d80000000000p-1, 0x1.b6f859e8ef63ap-2, -0x1.9a1eef8667ea6p-60},
    {0x1.4c00000000000p-1, 0x1.bb9611b80e2fbp-2, 0x1.6fd02999b21e1p-59},
    {0x1.4a00000000000p-1, 0x1.c1c60693fa39ep-2, -0x1.bfc00b8f3feaap-56},
    {0x1.4880000000000p-1, 0x1.c6704e4016ff8p-2, 0x1.e960f17e68fffp-57},
    {0x1.4700000000000p-1, 0x1.cb200d2ceb643p-2, -0x1.89974d2ba308ap-58},
    {0x1.4500000000000p-1, 0x1.d1684d49f46aep-2, 0x1.d98a582717953p-56},
    {0x1.4380000000000p-1, 0x1.d624ff7bb5d47p-2, -0x1.adcda7b942268p-57},
    {0x1.4200000000000p-1, 0x1.dae75484c9616p-2, -0x1.0b5837185a661p-56},
    {0x1.4080000000000p-1, 0x1.dfaf59de8c15dp-2, 0x1.29fcb117ce2fdp-56},
    {0x1.3f00000000000p-1, 0x1.e47d1d32e677ep-2, 0x1.96e555e2df7d3p-58},
    {0x1.3d80000000000p-1, 0x1.e950ac5d36dc1p-2, 0x1.e25f30aadfe0dp-58},
    {0x1.3c00000000000p-1, 0x1.ee2a156b413e5p-2, -0x1.74b71fb5e57e3p-62},
    {0x1.3a80000000000p-1, 0x1.f309669e24cf8p-2, -0x1.d0039e7235f9bp-60},
    {0x1.3900000000000p-1, 0x1.f7eeae6b5761dp-2, -0x1.ffca6a88d3d8ep-57},
    {0x1.3780000000000p-1, 0x1.fcd9fb7da6defp-2, 0x1.410c04b4523dfp-56},
    {0x1.3600000000000p-1, 0x1.00e5ae5b207abp-1, 0x1.1713a36138e19p-57},
    {0x1.3480000000000p-1, 0x1.03617096e0952p-1, 0x1.06613ff7c588ep-55},
    {0x1.3300000000000p-1, 0x1.05e04c1aa2c06p-1, 0x1.862e53e393760p-60},
    {0x1.3180000000000p-1, 0x1.086248abc4f3bp-1, -0x1.263d54b0aeae2p-55},
    {0x1.3000000000000p-1, 0x1.0ae76e2d054fap-1, 0x1.0d710fcfc4e0dp-55},
    {0x1.2e80000000000p-1, 0x1.0d6fc49f16e94p-1, -0x1.f489e14a27ed9p-55},
    {0x1.2d80000000000p-1, 0x1.0f21c81d1adc3p-1, -0x1.309d8ecea08ffp-55},
    {0x1.2c00000000000p-1, 0x1.11af823c75aa8p-1, -0x1.91eee7772c7c2p-55},
    {0x1.2a80000000000p-1, 0x1.1440833add112p-1, -0x1.210ab9d03bb19p-55},
    {0x1.2900000000000p-1, 0x1.16d4d38c119fap-1, 0x1.d7508e57620b2p-55},
    {0x1.2800000000000p-1, 0x1.188ee40f23ca6p-1, 0x1.89df1568ca0b0p-55},
    {0x1.2680000000000p-1, 0x1.1b28cbb6ec93fp-1, -0x1.d6892112c5e91p-55},
    {0x1.2500000000000p-1, 0x1.1dc619de06944p-1, 0x1.b50bb38388177p-57},
    {0x1.2400000000000p-1, 0x1.1f8635fc61659p-1, -0x1.2164ff40e9817p-56},
    {0x1.2280000000000p-1, 0x1.222942e4a6a9cp-1, 0x1.f5308ddb9794cp-55},
    {0x1.2180000000000p-1, 0x1.23ed3bf21ca33p-1, 0x1.6e637b589c198p-55},
    {0x1.2000000000000p-1, 0x1.269621134db92p-1, 0x1.e0efadd9db02bp-55},
    {0x1.1f00000000000p-1, 0x1.285e0842ca384p-1, -0x1.d93cc9506f200p-55},
    {0x1.1d80000000000p-1, 0x1.2b0cdfbf7ad03p-1, -0x1.6dbf9e9688bbap-55},
    {0x1.1c80000000000p-1, 0x1.2cd8c6b7c716fp-1, 0x1.b3236255261cdp-55},
    {0x1.1b00000000000p-1, 0x1.2f8dab636337ap-1, -0x1.9811700a1baf8p-55},
    {0x1.1a00000000000p-1, 0x1.315da4434068bp-1, 0x1.6c3a5f12642c9p-57},
    {0x1.1880000000000p-1, 0x1.3418b1a85622dp-1, -0x1.9832c00a1160dp-56},
    {0x1.1780000000000p-1, 0x1.35eccf0ac61d0p-1, -0x1.e6916bc7308c6p-56},
    {0x1.1680000000000p-1, 0x1.37c299f3c366ap-1, 0x1.5c72c107ee28bp-56},
    {0x1.1500000000000p-1, 0x1.3a86767257111p-1, 0x1.700f448ce4d66p-56},
    {0x1.1400000000000p-1, 0x1.3c6080c36bfb5p-1, 0x1.1930603d87b6ep-56},
    {0x1.1300000000000p-1, 0x1.3e3c43918f76cp-1, 0x1.59673d064b8bap-55},
    {0x1.1180000000000p-1, 0x1.410928b8f950fp-1, 0x1.d01b962fa5df6p-55},
    {0x1.1080000000000p-1, 0x1.42e946de080bfp-1, 0x1.028b250ee3fadp-60},
    {0x1.0f80000000000p-1, 0x1.44cb28e37c3eep-1, -0x1.3103eafd25009p-56},
    {0x1.0e80000000000p-1, 0x1.46aed21f117fcp-1, 0x1.a2be41f8e9f3dp-55},
    {0x1.0d00000000000p-1, 0x1.4987ace0dabb0p-1, 0x1.f68ae35979f60p-55},
    {0x1.0c00000000000p-1, 0x1.4b6fd6f970c1fp-1, 0x1.c457b531506f6p-55},
    {0x1.0b00000000000p-1, 0x1.4d59d43fdaba2p-1, -0x1.34d6c7eb974a5p-57},
    {0x1.0a00000000000p-1, 0x1.4f45a835a4e19p-1, 0x1.d749362382a77p-56},
    {0x1.0900000000000p-1, 0x1.513356667fc57p-1, 0x1.ca64cc3d52c87p-56},
    {0x1.0780000000000p-1, 0x1.541b5cb979809p-1, 0x1.662e3a6b95f54p-57},
    {0x1.0680000000000p-1, 0x1.560dbc45153c7p-1, -0x1.b3bb5c3530094p-55},
    {0x1.0580000000000p-1, 0x1.580202c6c7353p-1, -0x1.e4959621ef696p-58},
    {0x1.0480000000000p-1, 0x1.59f833f9d4290p-1, -0x1.6547469fa3842p-62},
    {0x1.0380000000000p-1, 0x1.5bf053a48690ep-1, 0x1.9d1fa26ddeb2dp-59},
    {0x1.0280000000000p-1, 0x1.5dea65985a350p-1, -0x1.7336877bddda4p-56},
    {0x1.0180000000000p-1, 0x1.5fe66db228992p-1, 0x1.c54625b15c6d6p-58},
    {0x1.0080000000000p-1, 0x1.61e46fda56467p-1, -0x1.ee18ba867d3a5p-56},
};

// ln 2: the first part of 42 bits, so that e times it is exact.
constexpr double kLn2First = 0x1.62e42fefa3000p-1;
constexpr double kLn2Second = 0x1.3de6af278ece6p-42;
constexpr double kLn2Third = 0x1.f97b57a079a19p-103;
constexpr DD kThird = {0x1.5555555555555p-2, 0x1.5555555555555p-56};

// ln(1 + z) for |z| < 2^-7: z - z^2/2 + z^3/3 in double-double, the rest
// z^4 (-1/4 + z/5 - ... - z^8/12) in double (off by 2^-76 of z); the
// first term left out, z^13/13, is below 2^-87 of z.
DD Log1pCore(DD z) {
  const DD z2 = Multiply(z, z);
  const DD z3 = Multiply(z2, z);
  const double w = z.hi;
  const double tail =
      z2.hi * z2.hi *
      (-1.0 / 4 +
       w * (1.0 / 5 +
            w * (-1.0 / 6 +
                 w * (1.0 / 7 + w * (-1.0 / 8 +
                                     w * (1.0 / 9 + w * (-1.0 / 10 + w * (1.0 / 11 - w / 12))))))));
  DD s = Add(z, Negate({0.5 * z2.hi, 0.5 * z2.lo}));
  s = Add(s, Multiply(z3, kThird));
  return Add(s, tail);
}

// ln x for a positive finite double, within kLogError relative.
// Near 1 (|x - 1| < 2^-7), ln(1 + z) with z = x - 1 exact. Elsewhere
// x = 2^e m, m in [1, 2), and with c from the table for m's first 7 bits
// ln x = e ln2 - ln c + ln(1 + z), z = m c - 1 exact as a double-double
// (|z| < 2^-7.6). There |ln x| >= 2^-7, the two large terms add exactly,
// and the rest add without cancellation: the table's 2^-106 and the
// series' 2^-76 stay below kLogError.
constexpr double kLogError = 0x1p-70;

DD LogCore(double x) {
  if (std::fabs(x - 1.0) < 0x1p-7) return Log1pCore({x - 1.0, 0.0});
  int e = 0;
  if (x < 0x1p-1022) {  // subnormal: made normal, exactly
    x *= 0x1p54;
    e = -54;
  }
  const auto bits = BitCast<std::uint64_t>(x);
  e += static_cast<int>(bits >> 52) - 1023;
  const double m = BitCast<double>((bits & 0x000fffffffffffff) | 0x3ff0000000000000);
  const LogEntry& entry = kLogTable[static_cast<int>((m - 1.0) * 128.0)];
  const DD product = TwoProduct(m, entry.c);
  const DD z = TwoSum(product.hi - 1.0, product.lo);
  const double ed = e;
  const DD large = TwoSum(ed * kLn2First, entry.minusLogHi);
  DD small = Add(Log1pCore(z), TwoProduct(ed, kLn2Second));
  small = Add(small, entry.minusLogLo + ed * kLn2Third);
  return Add(large, small);
}

// -------------------------------------------------------- sin and cos --

// pi/2 as four parts: the first three with 33 significant bits each, so
// that k * part is exact for |k| < 2^20, and the rest.
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487111665e-21;
constexpr double kHalfPi4 = 8.4784276603689e-32;
constexpr double kTwoOverPi = 0.6366197723675814;
// Below this, k < 2^20.
constexpr double kLargestFastAngle = 1647099.0;

constexpr DD kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// x = k pi/2 + r, |r| <= pi/4 (and a little). x - k part1 is exact
// (Sterbenz), k part2 and k part3 are exact and subtracted exactly; the
// low parts left, and k part4, are summed in doubles, each sum off by
// 2^-53 of its size: `error` bounds r's absolute error with that and the
// 2^-130 that pi/2's fifth part would add.
struct Reduced {
  DD r;
  int quadrant;
  double error;
};

Reduced Reduce(double x) {
  if (std::fabs(x) <= 0.7853981633974483) return {{x, 0.0}, 0, 0.0};
  const double k = std::floor(x * kTwoOverPi + 0.5);
  const double first = x - k * kHalfPi1;
  const DD a = TwoSum(first, -(k * kHalfPi2));
  const DD b = TwoSum(a.hi, -(k * kHalfPi3));
  const double last = k * kHalfPi4;
  const double lo = (a.lo + b.lo) - last;
  const double quarter = k - 4.0 * std::floor(k / 4.0);  // k mod 4, exact
  const double error = 0x1p-50 * (std::fabs(a.lo) + std::fabs(b.lo) + std::fabs(last)) + 0x1p-130;
  return {TwoSum(b.hi, lo), static_cast<int>(quarter), error};
}

// sin r = r + r z (-1/6 + z (1/120 + z (-1/5040 + tail))), z = r^2, the
// tail z/9! - ... + z^7/23! in double: its roundings cost 2^-73 of the
// result, the first term left out (r^25/25!) 2^-92, the double-double
// steps 2^-97. cos r likewise, to z^12/24!. kSinCosError bounds both.
constexpr double kSinCosError = 0x1p-70;
constexpr DD kMinusSixth = {-0x1.5555555555555p-3, -0x1.5555555555555p-57};
constexpr DD kOne120th = {0x1.1111111111111p-7, 0x1.1111111111111p-63};
constexpr DD kMinusOne5040th = {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73};
constexpr DD kOne24th = {0x1.5555555555555p-5, 0x1.5555555555555p-59};
constexpr DD kMinusOne720th = {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65};
constexpr DD kOne40320th = {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76};

DD SinKernel(DD r) {
  const DD z = Multiply(r, r);
  const double w = z.hi;
  const double tail =
      w * (1.0 / 362880 +
           w * (-1.0 / 39916800 +
                w * (1.0 / 6227020800 + w * (-1.0 / 1307674368000 +
                                             w * (1.0 / 355687428096000 +
                                                  w * (-1.0 / 121645100408832000 +
                                                       w * (1.0 / 51090942171709440000.0 -
                                                            w / 25852016738884976640000.0)))))));
  DD q = Add(kMinusOne5040th, tail);
  q = Add(kOne120th, Multiply(q, z));
  q = Add(kMinusSixth, Multiply(q, z));
  return Add(r, Multiply(r, Multiply(q, z)));
}

DD CosKernel(DD r) {
  const DD z = Multiply(r, r);
  const double w = z.hi;
  const double tail =
      w * (-1.0 / 3628800 +
           w * (1.0 / 479001600 +
                w * (-1.0 / 87178291200 + w * (1.0 / 20922789888000 +
                                               w * (-1.0 / 6402373705728000 +
                                                    w * (1.0 / 2432902008176640000.0 +
                                                         w * (-1.0 / 1124000727777607680000.0 +
                                                              w / 620448401733239439360000.0)))))));
  DD q = Add(kOne40320th, tail);
  q = Add(kMinusOne720th, Multiply(q, z));
  q = Add(kOne24th, Multiply(q, z));
  q = Add(Multiply(q, z), -0.5);
  return Add(Multiply(q, z), 1.0);
}

// ------------------------------------------------------------- atan --

constexpr DD kAtanEighth[] = {
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};
constexpr DD kMinusThird = {-0x1.5555555555555p-2, -0x1.5555555555555p-56};
constexpr DD kFifth = {0x1.999999999999ap-3, -0x1.999999999999ap-57};
constexpr DD kMinusSeventh = {-0x1.2492492492492p-3, -0x1.2492492492492p-57};

// atan a for 0 <= a <= 1, relative error below 2^-72 beside a's own
// (which atan passes on at most as large). With c = i/8 the nearest
// eighth, atan a = atan c + atan t, t = (a - c) / (1 + a c), |t| <= 1/16;
// atan t = t + t z (-1/3 + z (1/5 + z (-1/7 + tail))), the tail z/9 -
// ... - z^7/23 in double (2^-88 of the result), the first term left out
// 2^-97. atan c >= 2 |atan t| where c is not 0: no cancellation. Below
// 2^-27, a - a^3/3.
DD AtanUnit(DD a) {
  if (a.hi < 0x1p-27) return FastTwoSum(a.hi, a.lo - a.hi * a.hi * a.hi / 3.0);
  const int i = static_cast<int>(a.hi * 8.0 + 0.5);
  const double c = i * 0.125;
  const DD numerator = TwoSum(a.hi - c, a.lo);
  const DD ac = TwoProduct(a.hi, c);
  DD denominator = FastTwoSum(1.0, ac.hi);
  denominator.lo += ac.lo + a.lo * c;
  const DD t = Divide(numerator, FastTwoSum(denominator.hi, denominator.lo));
  const DD z = Multiply(t, t);
  const double w = z.hi;
  const double tail =
      w * (1.0 / 9 +
           w * (-1.0 / 11 +
                w * (1.0 / 13 + w * (-1.0 / 15 +
                                     w * (1.0 / 17 + w * (-1.0 / 19 + w * (1.0 / 21 - w / 23)))))));
  DD q = Add(kMinusSeventh, tail);
  q = Add(kFifth, Multiply(q, z));
  q = Add(kMinusThird, Multiply(q, z));
  const DD angle = Add(t, Multiply(t, Multiply(q, z)));
  return i == 0 ? angle : Add(kAtanEighth[i], angle);
}

// The angle in [0, pi/2] of the point (along, across), both positive:
// the smaller over the larger, so that atan's argument is at most 1, and
// pi/2 - atan(along / across) (at least pi/4: no cancellation).
DD AngleOf(DD along, DD across) {
  if (across.hi <= along.hi) return AtanUnit(Divide(across, along));
  return Add(kHalfPi, Negate(AtanUnit(Divide(along, across))));
}

// The angle's bound: atan's 2^-72, two quotients' 2^-100 and at most two
// subtractions from pi/2 or pi, each of which at most doubles the
// relative error.
constexpr double kAngleError = 0x1p-69;

}  // namespace

double Exp(double x) {
  if (std::isnan(x)) return x + x;
  if (!(x >= -708.0 && x <= 709.0)) {
    if (x >= 710.0) return kInf;
    if (x <= -746.0) return 0.0;
    return AccurateExp(x);
  }
  if (std::fabs(x) < 0x1p-54) return 1.0;
  int scale = 0;
  double result = 0.0;
  if (RoundsSurely(ExpCore({x, 0.0}, &scale), kExpError, &result)) {
    return result * PowerOfTwo(scale);
  }
  return AccurateExp(x);
}

double Log(double x) {
  if (std::isnan(x)) return x + x;
  if (x < 0.0) return Invalid(x);
  if (x == 0.0) return -kInf;
  if (std::isinf(x) || x == 1.0) return x == 1.0 ? 0.0 : x;
  double result = 0.0;
  if (RoundsSurely(LogCore(x), kLogError, &result)) return result;
  return AccurateLog(x);
}

double Log10(double x) {
  if (std::isnan(x)) return x + x;
  if (x < 0.0) return Invalid(x);
  if (x == 0.0) return -kInf;
  if (std::isinf(x) || x == 1.0) return x == 1.0 ? 0.0 : x;
  constexpr DD kOneOverLn10 = {0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};
  double result = 0.0;
  if (RoundsSurely(Multiply(LogCore(x), kOneOverLn10), kLogError, &result)) return result;
  return AccurateLog10(x);
}

double Pow(double x, double y) {
  // The special cases of C's pow, in its order.
  if (y == 0.0 || x == 1.0) return 1.0;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ax = std::fabs(x);
  if (std::isinf(y)) {
    if (ax == 1.0) return 1.0;
    return (ax < 1.0) == (y < 0.0) ? kInf : 0.0;
  }
  const bool integral = std::floor(y) == y;
  const bool odd = integral && std::fabs(y) < 0x1p53 && std::fmod(y, 2.0) != 0.0;
  if (x == 0.0) {
    if (y < 0.0) return odd ? std::copysign(kInf, x) : kInf;
    return odd ? x : 0.0;
  }
  if (std::isinf(x)) {
    if (x > 0.0) return y < 0.0 ? 0.0 : kInf;
    if (y < 0.0) return odd ? -0.0 : 0.0;
    return odd ? -kInf : kInf;
  }
  if (x < 0.0 && !integral) return Invalid(x);
  // Correctly rounded by IEEE already.
  if (y == 1.0) return x;
  if (y == 2.0) return x * x;
  if (y == -1.0) return 1.0 / x;
  const double sign = x < 0.0 && odd ? -1.0 : 1.0;
  // x^y = exp(w), w = y ln|x|: ln's relative error becomes an absolute
  // error |w| kLogError in w, and so about as much relative in exp w.
  const DD log = LogCore(ax);
  const double w0 = y * log.hi;
  if (w0 > 710.0) return sign * kInf;
  if (w0 < -746.0) return sign * 0.0;
  if (w0 > 709.0 || w0 < -708.0) return sign * AccuratePow(ax, y);
  DD w = TwoProduct(y, log.hi);
  w.lo += y * log.lo;
  w = FastTwoSum(w.hi, w.lo);
  int scale = 0;
  double result = 0.0;
  const double error = kExpError + std::fabs(w.hi) * (2.0 * kLogError);
  if (RoundsSurely(ExpCore(w, &scale), error, &result)) return sign * (result * PowerOfTwo(scale));
  return sign * AccuratePow(ax, y);
}

double Sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-26) return x;
  if (std::fabs(x) >= kLargestFastAngle) return AccurateSin(x);
  const Reduced reduced = Reduce(x);
  const bool sine = reduced.quadrant % 2 == 0;
  DD v = sine ? SinKernel(reduced.r) : CosKernel(reduced.r);
  if (reduced.quadrant >= 2) v = Negate(v);
  // r's absolute error is relative error error/|r| for sin r, and at most
  // error (times tan r <= 1, over cos r) for cos r.
  const double error =
      kSinCosError + (sine ? reduced.error / std::fabs(reduced.r.hi) : reduced.error);
  double result = 0.0;
  if (RoundsSurely(v, error, &result)) return result;
  return AccurateSin(x);
}

double Cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return 1.0;
  if (std::fabs(x) >= kLargestFastAngle) return AccurateCos(x);
  const Reduced reduced = Reduce(x);
  const bool sine = reduced.quadrant % 2 == 1;
  DD v = sine ? SinKernel(reduced.r) : CosKernel(reduced.r);
  if (reduced.quadrant == 1 || reduced.quadrant == 2) v = Negate(v);
  const double error =
      kSinCosError + (sine ? reduced.error / std::fabs(reduced.r.hi) : reduced.error);
  double result = 0.0;
  if (RoundsSurely(v, error, &result)) return result;
  return AccurateCos(x);
}

double Tan(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return x;
  if (std::fabs(x) >= kLargestFastAngle) return AccurateTan(x);
  const Reduced reduced = Reduce(x);
  const DD s = SinKernel(reduced.r);
  const DD c = CosKernel(reduced.r);
  const DD v = reduced.quadrant % 2 == 0 ? Divide(s, c) : Negate(Divide(c, s));
  // The sine's and the cosine's errors add, with the quotient's.
  const double error = 2.0 * kSinCosError + reduced.error / std::fabs(reduced.r.hi) + reduced.error;
  double result = 0.0;
  if (RoundsSurely(v, error, &result)) return result;
  return AccurateTan(x);
}

double Atan(double x) {
  if (std::isnan(x)) return x + x;
  const double a = std::fabs(x);
  if (a < 0x1p-27) return x;
  // Beyond 2^60, pi/2 - 1/x lies between the double nearest pi/2 (which
  // is 6.1e-17 below it) and half an ulp above that.
  if (a > 0x1p60) return std::copysign(kHalfPi.hi, x);
  double result = 0.0;
  if (RoundsSurely(AngleOf({1.0, 0.0}, {a, 0.0}), kAngleError, &result)) {
    return std::copysign(result, x);
  }
  return AccurateAtan2(x, 1.0);
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  double angle;  // in [0, pi]
  if (ay == 0.0) {
    angle = std::signbit(x) ? kPi.hi : 0.0;
  } else if (ax == 0.0 || (std::isinf(ay) && !std::isinf(ax))) {
    angle = kHalfPi.hi;
  } else if (std::isinf(ax)) {
    // Both infinite: a quarter turn each way from the axis; y finite: on it.
    const double first = std::isinf(ay) ? 0x1.921fb54442d18p-1 : 0.0;
    angle = std::signbit(x) ? (std::isinf(ay) ? 0x1.2d97c7f3321d2p+1 : kPi.hi) : first;
  } else {
    int ey = 0;
    int ex = 0;
    std::frexp(ay, &ey);
    std::frexp(ax, &ex);
    // A ratio beyond 2^900 either way: the slow path, which has no
    // trouble with underflow.
    if (ey - ex > 900 || ex - ey > 900) return AccurateAtan2(y, x);
    // Scaled by a power of two (exact: the smaller stays above 2^-901).
    const int e = ey > ex ? ey : ex;
    DD v = AngleOf({std::ldexp(ax, -e), 0.0}, {std::ldexp(ay, -e), 0.0});
    if (std::signbit(x)) v = Add(kPi, Negate(v));
    if (!RoundsSurely(v, kAngleError, &angle)) return AccurateAtan2(y, x);
  }
  return std::copysign(angle, y);
}

namespace {

// sqrt(1 - x^2) for |x| < 1: x^2 exact, 1 - x^2 exact as a double-double
// (Sterbenz where x^2 >= 1/2, TwoSum elsewhere), its root within 2^-100.
DD CosineOf(double a) {
  const DD square = TwoProduct(a, a);
  DD d = TwoSum(1.0, -square.hi);
  d.lo -= square.lo;
  return SquareRoot(FastTwoSum(d.hi, d.lo));
}

}  // namespace

double Asin(double x) {
  if (std::isnan(x)) return x + x;
  const double a = std::fabs(x);
  if (!(a <= 1.0)) return Invalid(x);
  if (a < 0x1p-26) return x;
  if (a == 1.0) return std::copysign(kHalfPi.hi, x);
  double result = 0.0;
  if (RoundsSurely(AngleOf(CosineOf(a), {a, 0.0}), kAngleError, &result)) {
    return std::copysign(result, x);
  }
  return AccurateAsin(x);
}

double Acos(double x) {
  if (std::isnan(x)) return x + x;
  const double a = std::fabs(x);
  if (!(a <= 1.0)) return Invalid(x);
  if (x == 1.0) return 0.0;
  if (x == -1.0) return kPi.hi;
  // pi/2 - x: between the double nearest pi/2 and half an ulp above it.
  if (a < 0x1p-56) return kHalfPi.hi;
  DD v = AngleOf({a, 0.0}, CosineOf(a));
  if (std::signbit(x)) v = Add(kPi, Negate(v));
  double result = 0.0;
  if (RoundsSurely(v, kAngleError, &result)) return result;
  return AccurateAcos(x);
}

double Hypot(double x, double y) {
  double a = std::fabs(x);
  double b = std::fabs(y);
  if (std::isinf(a) || std::isinf(b)) return kInf;
  if (std::isnan(a) || std::isnan(b)) return a + b;
  if (a < b) {
    const double t = a;
    a = b;
    b = t;
  }
  // b too small to move a by half an ulp: (b/a)^2 / 2 is below 2^-61 of
  // a. Zero included.
  if (b == 0.0 || b < a * 0x1p-30) return a;
  // Subnormal results round in fewer bits than a double-double can tell.
  if (a < 0x1p-1020) return AccurateHypot(a, b);
  // Scaled by a power of two (exact) to [1/2, 1): the squares neither
  // overflow nor underflow, and their sum is exact but for 2^-104.
  int e = 0;
  std::frexp(a, &e);
  const double as = std::ldexp(a, -e);
  const double bs = std::ldexp(b, -e);
  const DD a2 = TwoProduct(as, as);
  const DD b2 = TwoProduct(bs, bs);
  DD sum = TwoSum(a2.hi, b2.hi);
  sum.lo += a2.lo + b2.lo;
  double result = 0.0;
  if (RoundsSurely(SquareRoot(FastTwoSum(sum.hi, sum.lo)), 0x1p-98, &result)) {
    return std::ldexp(result, e);
  }
  return AccurateHypot(a, b);
}

}  // namespace tubrix
