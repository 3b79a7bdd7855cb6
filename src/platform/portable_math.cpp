#include "platform/portable_math.hpp"

// No <cmath> here: this file defines some of the names it declares.
#include <cstdint>
#include <cstring>

namespace kb::pmath {
namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317720e-16;  // pi - kPi
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kHalfPiLo = 6.12323399573676588613e-17;
// Below this (a little under pi/4) the reduction's multiple of pi/2 is always 0.
constexpr double kNoReduction = 0.785;
constexpr double kSixthPi = 5.23598775598298815658e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts; the first two have their low bits clear, so k times
// them is exact for the multiples of pi/2 a game meets.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrt2 = 1.41421356237309514547e+00;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanTwelfthPi = 2.67949192431122695700e-01;  // tan(pi/12)

std::uint64_t Bits(double x) {
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}
double FromBits(std::uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}
bool IsNan(double x) { return x != x; }
bool IsInf(double x) { return (Bits(x) & 0x7fffffffffffffffULL) == 0x7ff0000000000000ULL; }
bool SignBit(double x) { return (Bits(x) >> 63) != 0; }
double Abs(double x) { return FromBits(Bits(x) & 0x7fffffffffffffffULL); }
double WithSign(double magnitude, bool negative) { return negative ? -Abs(magnitude) : Abs(magnitude); }
double Inf() { return FromBits(0x7ff0000000000000ULL); }
double Nan() { return FromBits(0x7ff8000000000000ULL); }
double Sqrt(double x) { return __builtin_sqrt(x); }  // IEEE: correctly rounded everywhere

// The nearest integer, ties away from zero; values this large are integers.
double RoundToInteger(double x) {
  if (Abs(x) >= 4503599627370496.0) return x;  // 2^52
  const double t = static_cast<double>(static_cast<std::int64_t>(Abs(x) + 0.5));
  return WithSign(t, SignBit(x));
}

// x * 2^k, in two steps where 2^k itself is not a normal double.
double ScaleByPowerOfTwo(double x, int k) {
  auto pow2 = [](int e) { return FromBits(static_cast<std::uint64_t>(e + 1023) << 52); };
  while (k > 1023) {
    x *= pow2(1023);
    k -= 1023;
    if (IsInf(x)) return x;
  }
  while (k < -1022) {
    x *= pow2(-1022);
    k += 1022;
    if (x == 0.0) return x;
  }
  return x * pow2(k);
}

// sin and cos on [-pi/4, pi/4] by their Taylor series (the first term left
// out is below 1e-18 there).
double SinKernel(double r) {
  const double z = r * r;
  const double p =
      -0.16666666666666666 +
      z * (0.0083333333333333332 +
           z * (-0.00019841269841269841 +
                z * (2.7557319223985893e-06 +
                     z * (-2.505210838544172e-08 +
                          z * (1.6059043836821613e-10 + z * (-7.6471637318198164e-13 + z * 2.8114572543455206e-15))))));
  return r + r * z * p;
}
double CosKernel(double r) {
  const double z = r * r;
  const double p =
      0.041666666666666664 +
      z * (-0.0013888888888888889 +
           z * (2.4801587301587302e-05 +
                z * (-2.7557319223985888e-07 +
                     z * (2.08767569878681e-09 + z * (-1.1470745597729725e-11 + z * 4.7794773323873853e-14)))));
  return (1.0 - 0.5 * z) + z * z * p;
}

// x = k pi/2 + r with |r| <= about pi/4; returns k mod 4.
int ReduceQuarterTurns(double x, double& r) {
  const double k = RoundToInteger(x * kTwoOverPi);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  if (Abs(k) < 4611686018427387904.0) return static_cast<int>(static_cast<std::int64_t>(k) & 3);  // 2^62
  double m = k - 4.0 * RoundToInteger(k * 0.25);  // in {-2, -1, 0, 1, 2}
  if (m < 0.0) m += 4.0;
  return static_cast<int>(m) & 3;
}

// atan on |t| <= tan(pi/12) by its series.
double AtanKernel(double t) {
  const double z = t * t;
  double sum = 0.0;
  for (int n = 16; n >= 1; --n) sum = z * (1.0 / (2 * n + 1) * ((n & 1) ? -1.0 : 1.0) + sum);
  return t + t * sum;
}

// Integer powers by squaring: exact where the result is, as pow(2, 10) must be.
double PowInteger(double x, int n) {
  const bool invert = n < 0;
  unsigned m = invert ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
  double result = 1.0, base = x;
  while (m) {
    if (m & 1u) result *= base;
    base *= base;
    m >>= 1;
  }
  return invert ? 1.0 / result : result;
}

bool IsInteger(double y) { return RoundToInteger(y) == y; }
bool IsOddInteger(double y) {
  if (!IsInteger(y) || Abs(y) >= 9007199254740992.0) return false;  // 2^53 and above are even
  const double half = y * 0.5;
  return RoundToInteger(half) != half;
}

}  // namespace

double Sin(double x) {
  if (IsNan(x) || IsInf(x)) return x - x;
  if (Abs(x) < 7.450580596923828e-09) return x;  // 2^-27: sin x rounds to x
  if (Abs(x) < kNoReduction) return SinKernel(x);  // what the reduction gives there, sooner
  double r;
  switch (ReduceQuarterTurns(x, r)) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}

double Cos(double x) {
  if (IsNan(x) || IsInf(x)) return x - x;
  if (Abs(x) < kNoReduction) return CosKernel(x);
  double r;
  switch (ReduceQuarterTurns(x, r)) {
    case 0: return CosKernel(r);
    case 1: return -SinKernel(r);
    case 2: return -CosKernel(r);
    default: return SinKernel(r);
  }
}

double Tan(double x) {
  if (IsNan(x) || IsInf(x)) return x - x;
  if (Abs(x) < 7.450580596923828e-09) return x;
  double r;
  const int q = ReduceQuarterTurns(x, r);
  const double s = SinKernel(r), c = CosKernel(r);
  return (q & 1) ? -c / s : s / c;
}

double Atan(double x) {
  if (IsNan(x)) return x;
  const bool negative = SignBit(x);
  double a = Abs(x);
  if (a < 7.450580596923828e-09) return x;
  double result;
  if (a > 1.0) {
    // atan a = pi/2 - atan(1/a)
    const double inv = 1.0 / a;
    result = kHalfPi - (Atan(inv) - kHalfPiLo);
  } else if (a > kTanTwelfthPi) {
    // atan a = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3))
    result = kSixthPi + AtanKernel((a * kSqrt3 - 1.0) / (a + kSqrt3));
  } else {
    result = AtanKernel(a);
  }
  return negative ? -result : result;
}

double Atan2(double y, double x) {
  if (IsNan(x) || IsNan(y)) return x + y;
  const bool yNegative = SignBit(y);
  if (y == 0.0) {
    if (SignBit(x)) return WithSign(kPi, yNegative);  // x < 0 or x = -0
    return y;                                         // x > 0 or x = +0
  }
  if (x == 0.0) return WithSign(kHalfPi, yNegative);
  if (IsInf(x)) {
    if (IsInf(y)) return WithSign(SignBit(x) ? 3.0 * kPi / 4.0 : kPi / 4.0, yNegative);
    return WithSign(SignBit(x) ? kPi : 0.0, yNegative);
  }
  if (IsInf(y)) return WithSign(kHalfPi, yNegative);
  const double a = Atan(Abs(y) / Abs(x));  // the ratio may round to 0 or inf: both fine
  const double result = SignBit(x) ? kPi - (a - kPiLo) : a;
  return WithSign(result, yNegative);
}

double Asin(double x) {
  if (IsNan(x)) return x;
  if (Abs(x) > 1.0) return Nan();
  if (Abs(x) < 7.450580596923828e-09) return x;
  return Atan2(x, Sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (IsNan(x)) return x;
  if (Abs(x) > 1.0) return Nan();
  return Atan2(Sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
  if (IsNan(x)) return x;
  if (x > 709.782712893383973096) return Inf();
  if (x < -745.13321910194110842) return 0.0;
  if (Abs(x) < 1.1102230246251565e-16) return 1.0 + x;
  // x = k ln2 + r, |r| <= ln2 / 2; exp r by its series (14 terms).
  const double k = RoundToInteger(x * kInvLn2);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  const double p =
      1.0 +
      r * (1.0 +
           r * (0.5 +
                r * (0.16666666666666666 +
                     r * (0.041666666666666664 +
                          r * (0.0083333333333333332 +
                               r * (0.0013888888888888889 +
                                    r * (0.00019841269841269841 +
                                         r * (2.4801587301587302e-05 +
                                              r * (2.7557319223985893e-06 +
                                                   r * (2.7557319223985888e-07 +
                                                        r * (2.505210838544172e-08 +
                                                             r * (2.08767569878681e-09 +
                                                                  r * (1.6059043836821613e-10 +
                                                                       r * 1.1470745597729725e-11)))))))))))));
  return ScaleByPowerOfTwo(p, static_cast<int>(k));
}

double Log(double x) {
  if (IsNan(x)) return x;
  if (x < 0.0) return Nan();
  if (x == 0.0) return -Inf();
  if (IsInf(x)) return x;
  // x = m 2^e with m in [sqrt(1/2), sqrt(2)); log m = 2 atanh s, s = (m-1)/(m+1).
  int e = 0;
  if (x < 2.2250738585072014e-308) {  // subnormal: make it normal first
    x *= 18014398509481984.0;         // 2^54
    e = -54;
  }
  const std::uint64_t u = Bits(x);
  e += static_cast<int>((u >> 52) & 0x7ff) - 1023;
  double m = FromBits((u & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  if (m > kSqrt2) {
    m *= 0.5;
    ++e;
  }
  const double s = (m - 1.0) / (m + 1.0);
  const double z = s * s;
  double sum = 0.0;
  for (int n = 13; n >= 1; --n) sum = z * (1.0 / (2 * n + 1) + sum);
  const double logM = 2.0 * s + 2.0 * s * sum;
  const double de = static_cast<double>(e);
  return de * kLn2Hi + (logM + de * kLn2Lo);
}

double Pow(double x, double y) {
  if (y == 0.0 || x == 1.0) return 1.0;
  if (IsNan(x) || IsNan(y)) return x + y;
  const bool oddY = IsOddInteger(y);
  if (x == 0.0) {
    const bool negative = oddY && SignBit(x);
    return WithSign(y > 0.0 ? 0.0 : Inf(), negative);
  }
  if (IsInf(y)) {
    const double a = Abs(x);
    if (a == 1.0) return 1.0;
    return (a < 1.0) == (y < 0.0) ? Inf() : 0.0;
  }
  bool negative = false;
  if (x < 0.0) {
    if (!IsInteger(y)) return Nan();
    negative = oddY;
    x = -x;
  }
  if (IsInf(x)) return WithSign(y > 0.0 ? Inf() : 0.0, negative);
  double result;
  if (Abs(y) <= 64.0 && IsInteger(y)) {
    result = PowInteger(x, static_cast<int>(y));
  } else {
    result = Exp(y * Log(x));
  }
  return negative ? -result : result;
}

double Hypot(double x, double y) {
  if (IsInf(x) || IsInf(y)) return Inf();
  if (IsNan(x) || IsNan(y)) return x + y;
  double a = Abs(x), b = Abs(y);
  if (a < b) {
    const double t = a;
    a = b;
    b = t;
  }
  if (a == 0.0) return 0.0;
  const double r = b / a;
  return a * Sqrt(1.0 + r * r);
}

double Cbrt(double x) {
  if (IsNan(x) || IsInf(x) || x == 0.0) return x;
  const bool negative = SignBit(x);
  double a = Abs(x);
  int e = 0;
  if (a < 2.2250738585072014e-308) {
    a *= 18014398509481984.0;  // 2^54
    e = -54;
  }
  const std::uint64_t u = Bits(a);
  e += static_cast<int>((u >> 52) & 0x7ff) - 1023;
  // a = m 2^(3q + rem), m in [1, 2), rem in {0, 1, 2}; cbrt a = cbrt(m 2^rem) 2^q.
  int q = e / 3, rem = e % 3;
  if (rem < 0) {
    rem += 3;
    --q;
  }
  const double m = FromBits((u & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL) * static_cast<double>(1 << rem);
  // m in [1, 8): a first guess within a few percent, then Newton's steps.
  double t = 0.7 + 0.3 * m - 0.0165 * m * m + (m > 4.0 ? 0.05 * (m - 4.0) : 0.0);
  for (int i = 0; i < 6; ++i) t = t - (t * t * t - m) / (3.0 * t * t);
  const double result = ScaleByPowerOfTwo(t, q);
  return negative ? -result : result;
}

}  // namespace kb::pmath

// The C library's names, defined with the functions above for the whole
// program. Both the desktop's dynamic linker and the browser build's static
// link take a program's own definition before the C library's.
extern "C" {
// clang-format off
double sin(double x) { return kb::pmath::Sin(x); }
double cos(double x) { return kb::pmath::Cos(x); }
double tan(double x) { return kb::pmath::Tan(x); }
void sincos(double x, double* s, double* c) { *s = kb::pmath::Sin(x); *c = kb::pmath::Cos(x); }
double atan(double x) { return kb::pmath::Atan(x); }
double atan2(double y, double x) { return kb::pmath::Atan2(y, x); }
double asin(double x) { return kb::pmath::Asin(x); }
double acos(double x) { return kb::pmath::Acos(x); }
double exp(double x) { return kb::pmath::Exp(x); }
double log(double x) { return kb::pmath::Log(x); }
double pow(double x, double y) { return kb::pmath::Pow(x, y); }
double hypot(double x, double y) { return kb::pmath::Hypot(x, y); }
double cbrt(double x) { return kb::pmath::Cbrt(x); }

float sinf(float x) { return static_cast<float>(kb::pmath::Sin(x)); }
float cosf(float x) { return static_cast<float>(kb::pmath::Cos(x)); }
float tanf(float x) { return static_cast<float>(kb::pmath::Tan(x)); }
void sincosf(float x, float* s, float* c) { *s = sinf(x); *c = cosf(x); }
float atanf(float x) { return static_cast<float>(kb::pmath::Atan(x)); }
float atan2f(float y, float x) { return static_cast<float>(kb::pmath::Atan2(y, x)); }
float asinf(float x) { return static_cast<float>(kb::pmath::Asin(x)); }
float acosf(float x) { return static_cast<float>(kb::pmath::Acos(x)); }
float expf(float x) { return static_cast<float>(kb::pmath::Exp(x)); }
float logf(float x) { return static_cast<float>(kb::pmath::Log(x)); }
float powf(float x, float y) { return static_cast<float>(kb::pmath::Pow(x, y)); }
float hypotf(float x, float y) { return static_cast<float>(kb::pmath::Hypot(x, y)); }
float cbrtf(float x) { return static_cast<float>(kb::pmath::Cbrt(x)); }
// clang-format on
}
