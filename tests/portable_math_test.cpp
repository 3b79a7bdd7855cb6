// The game's own elementary functions: the C standard's special values, their
// accuracy against the C library's long double functions (which the game does
// not replace), and that the program's sinf, powf, ... really are these.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "platform/portable_math.hpp"

namespace kb::pmath {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Order-preserving integer of a double's bits, so that a difference is a count
// of representable values between two results.
std::int64_t Ordered(double x) {
  std::int64_t i;
  std::memcpy(&i, &x, sizeof i);
  return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
}
std::int64_t UlpsApart(double a, double b) {
  const std::int64_t d = Ordered(a) - Ordered(b);
  return d < 0 ? -d : d;
}
std::int32_t Ordered(float x) {
  std::int32_t i;
  std::memcpy(&i, &x, sizeof i);
  return i < 0 ? std::numeric_limits<std::int32_t>::min() - i : i;
}
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PortableMath, SpecialValuesFollowTheCStandard) {
  struct Case {
    const char* what;
    double got, want;
  };
  const Case cases[] = {
      {"sin(-0)", Sin(-0.0), -0.0},
      {"sin(inf)", Sin(kInf), kNan},
      {"cos(0)", Cos(0.0), 1.0},
      {"tan(-0)", Tan(-0.0), -0.0},
      {"atan(-inf)", Atan(-kInf), -M_PI / 2},
      {"atan2(+0, -0)", Atan2(0.0, -0.0), M_PI},
      {"atan2(-0, -0)", Atan2(-0.0, -0.0), -M_PI},
      {"atan2(-0, +0)", Atan2(-0.0, 0.0), -0.0},
      {"atan2(1, 0)", Atan2(1.0, 0.0), M_PI / 2},
      {"atan2(-1, -inf)", Atan2(-1.0, -kInf), -M_PI},
      {"atan2(inf, -inf)", Atan2(kInf, -kInf), 3 * M_PI / 4},
      {"atan2(nan, 1)", Atan2(kNan, 1.0), kNan},
      {"asin(2)", Asin(2.0), kNan},
      {"asin(-1)", Asin(-1.0), -M_PI / 2},
      {"acos(-1)", Acos(-1.0), M_PI},
      {"acos(1)", Acos(1.0), 0.0},
      {"exp(-inf)", Exp(-kInf), 0.0},
      {"exp(1000)", Exp(1000.0), kInf},
      {"exp(0)", Exp(0.0), 1.0},
      {"exp(-745)", Exp(-745.0), 4.9406564584124654e-324},
      {"log(0)", Log(0.0), -kInf},
      {"log(-1)", Log(-1.0), kNan},
      {"log(1)", Log(1.0), 0.0},
      {"log(min subnormal)", Log(4.9406564584124654e-324), -744.44007192138121},
      {"pow(nan, 0)", Pow(kNan, 0.0), 1.0},
      {"pow(1, nan)", Pow(1.0, kNan), 1.0},
      {"pow(2, 10)", Pow(2.0, 10.0), 1024.0},
      {"pow(10, -2)", Pow(10.0, -2.0), 0.01},
      {"pow(-2, 3)", Pow(-2.0, 3.0), -8.0},
      {"pow(-8, 1/3)", Pow(-8.0, 1.0 / 3.0), kNan},
      {"pow(-0, -1)", Pow(-0.0, -1.0), -kInf},
      {"pow(-0, 2)", Pow(-0.0, 2.0), 0.0},
      {"pow(-1, inf)", Pow(-1.0, kInf), 1.0},
      {"pow(0.5, inf)", Pow(0.5, kInf), 0.0},
      {"pow(0.5, -inf)", Pow(0.5, -kInf), kInf},
      {"pow(-inf, 3)", Pow(-kInf, 3.0), -kInf},
      {"pow(-inf, -2)", Pow(-kInf, -2.0), 0.0},
      {"pow(4, 0.5)", Pow(4.0, 0.5), 2.0},
      {"hypot(inf, nan)", Hypot(kInf, kNan), kInf},
      {"hypot(3, -4)", Hypot(3.0, -4.0), 5.0},
      {"hypot(1e300, 1e300)", Hypot(1e300, 1e300), 1.4142135623730951e300},
      {"cbrt(-27)", Cbrt(-27.0), -3.0},
      {"cbrt(-0)", Cbrt(-0.0), -0.0},
      {"cbrt(2^-1050), a subnormal", Cbrt(std::ldexp(1.0, -1050)), std::ldexp(1.0, -350)},
  };
  for (const Case& c : cases) {
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
    } else if (c.want == 0.0 || std::isinf(c.want)) {
      EXPECT_TRUE(SameBits(c.got, c.want)) << c.what << " = " << c.got << ", want " << c.want;
    } else {
      EXPECT_LE(UlpsApart(c.got, c.want), 2) << c.what << " = " << c.got << ", want " << c.want;
    }
  }
}

// Each function over a dense sweep of its useful range, against the long
// double result: the double forms within a few units in the last place (pow,
// as exp(y log x), loses about |y log x| more), the
// float forms (double rounded once) at most one float apart from the
// correctly rounded float and equal to it nearly always.
TEST(PortableMath, AccurateOverTheRangesAGameUses) {
  struct Sweep {
    const char* name;
    std::function<double(double)> ours;
    std::function<long double(long double)> reference;
    double from, to;
    int ulps = 8;  // the double form's worst distance allowed
  };
  const Sweep sweeps[] = {
      {"sin", Sin, [](long double x) { return std::sin(x); }, -200.0, 200.0},
      {"cos", Cos, [](long double x) { return std::cos(x); }, -200.0, 200.0},
      {"tan", Tan, [](long double x) { return std::tan(x); }, -1.5, 1.5},
      {"atan", Atan, [](long double x) { return std::atan(x); }, -50.0, 50.0},
      {"atan2(x, 0.7)", [](double x) { return Atan2(x, 0.7); },
       [](long double x) { return std::atan2(x, 0.7L); }, -10.0, 10.0},
      {"atan2(1.3, x)", [](double x) { return Atan2(1.3, x); },
       [](long double x) { return std::atan2(1.3L, x); }, -10.0, 10.0},
      {"asin", Asin, [](long double x) { return std::asin(x); }, -1.0, 1.0},
      {"acos", Acos, [](long double x) { return std::acos(x); }, -1.0, 1.0},
      {"exp", Exp, [](long double x) { return std::exp(x); }, -700.0, 700.0},
      {"log", Log, [](long double x) { return std::log(x); }, 1e-6, 1e6},
      {"pow(x, 2.5)", [](double x) { return Pow(x, 2.5); },
       [](long double x) { return std::pow(x, 2.5L); }, 0.0, 100.0, 32},
      {"pow(0.98, x)", [](double x) { return Pow(0.98, x); },
       [](long double x) { return std::pow(0.98L, x); }, -60.0, 60.0, 32},
      {"hypot(x, 2)", [](double x) { return Hypot(x, 2.0); },
       [](long double x) { return std::hypot(x, 2.0L); }, -100.0, 100.0},
      {"cbrt", Cbrt, [](long double x) { return std::cbrt(x); }, -1000.0, 1000.0},
  };
  constexpr int kSteps = 200001;
  for (const Sweep& s : sweeps) {
    std::int64_t worstDouble = 0, floatOff = 0, floatWorst = 0;
    for (int i = 0; i < kSteps; ++i) {
      // An irrational step, so that the inputs fall everywhere in their floats.
      const double x = s.from + (s.to - s.from) * (i / static_cast<double>(kSteps - 1)) * 0.99999999987;
      const long double want = s.reference(x);
      worstDouble = std::max(worstDouble, UlpsApart(s.ours(x), static_cast<double>(want)));
      const float xf = static_cast<float>(x);
      const float gotF = static_cast<float>(s.ours(xf));
      const float wantF = static_cast<float>(s.reference(xf));
      const std::int32_t d = Ordered(gotF) - Ordered(wantF);
      if (d != 0) ++floatOff;
      floatWorst = std::max<std::int64_t>(floatWorst, d < 0 ? -d : d);
    }
    EXPECT_LE(worstDouble, s.ulps) << s.name;
    EXPECT_LE(floatWorst, 1) << s.name;
    EXPECT_LE(floatOff, kSteps / 1000) << s.name << ": float results off by one";
  }
}

// The program's own definitions take the C library's names, for the game's
// code, GLM's and the physics library's alike: looked up the way the dynamic
// linker binds the physics library's calls, each name is found in this
// program, not in the C library.
TEST(PortableMath, TheProgramsFloatFunctionsAreTheseOnes) {
  Dl_info self{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&Sin), &self), 0);
  for (const char* name : {"sin", "cos", "tan", "sincos", "atan", "atan2", "asin", "acos", "exp", "log", "pow",
                           "hypot", "cbrt", "sinf", "cosf", "tanf", "sincosf", "atanf", "atan2f", "asinf",
                           "acosf", "expf", "logf", "powf", "hypotf", "cbrtf"}) {
    void* found = dlsym(RTLD_DEFAULT, name);
    ASSERT_NE(found, nullptr) << name;
    Dl_info where{};
    ASSERT_NE(dladdr(found, &where), 0) << name;
    EXPECT_EQ(std::string(where.dli_fname), std::string(self.dli_fname)) << name << " comes from " << where.dli_fname;
  }
  // And a call through the standard header reaches them (the argument is
  // opaque to the compiler, so nothing is folded at build time).
  volatile float x = 0.7853982f;
  EXPECT_EQ(std::sin(static_cast<float>(x)), static_cast<float>(Sin(static_cast<float>(x))));
  EXPECT_EQ(std::pow(static_cast<float>(x), 1.7f), static_cast<float>(Pow(static_cast<float>(x), 1.7f)));
}

}  // namespace
}  // namespace kb::pmath
