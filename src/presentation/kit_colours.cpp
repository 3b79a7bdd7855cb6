/*
 * Colours go from sRGB through linear light and XYZ to Lab, and Difference measures two Lab
 * values. Apart reduces two kits to a single number, the smaller of the shirt and shorts
 * differences. The clash test, the away kit choice and the keeper choice all rest on these
 * measures and on the same threshold, so changing kKitClashDifference moves all three.
 */
#include "presentation/kit_colours.hpp"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

struct Lab {
  double L, a, b;
};

// Undoes the sRGB curve, which is a straight line near black and a power above it; the XYZ matrix
// holds only for linear values.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab ToLab(Vec4 c) {
  // Clamping keeps components outside 0..1 from giving a Lab value beyond the sRGB range.
  const double r = Linear(std::clamp(static_cast<double>(c.r), 0.0, 1.0));
  const double g = Linear(std::clamp(static_cast<double>(c.g), 0.0, 1.0));
  const double b = Linear(std::clamp(static_cast<double>(c.b), 0.0, 1.0));
  // sRGB to XYZ, relative to the D65 white point.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  constexpr double d = 6.0 / 29.0;
  // The cube root is replaced by a line near zero, where its slope would grow without limit.
  auto f = [](double t) { return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180.0; }
double Deg(double rad) { return rad * 180.0 / kPi; }

// Hue angle in degrees 0..360 (0 for a grey).
double Hue(double a, double b) {
  if (a == 0.0 && b == 0.0) return 0.0;
  const double h = Deg(std::atan2(b, a));
  return h < 0.0 ? h + 360.0 : h;
}

// CIEDE2000 as published by the CIE (Sharma, Wu and Dalal's formulation).
double Difference(const Lab& p, const Lab& q) {
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cBar7 = std::pow((c1 + c2) / 2.0, 7.0);
  // g falls from 0.5 for greys towards 0 for strong colours, so the a axis is stretched by up to
  // half where chroma is low.
  const double g = 0.5 * (1.0 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  const double h1 = Hue(a1, p.b), h2 = Hue(a2, q.b);

  const double dL = q.L - p.L;
  const double dC = c2p - c1p;
  double dh = 0.0;
  if (c1p * c2p != 0.0) {
    dh = h2 - h1;
    // Takes the short way round the hue circle: from 350 to 10 degrees is -340, which becomes 20.
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Rad(dh) / 2.0);

  const double lBar = (p.L + q.L) / 2.0;
  const double cBarP = (c1p + c2p) / 2.0;
  // When either colour is grey its hue is 0, so the plain sum is the other colour's hue.
  double hBar = h1 + h2;
  if (c1p * c2p != 0.0) {
    // Hues more than 180 apart are averaged across the 0 mark: 350 and 20 give (370 - 360) / 2 =
    // 5, not 185.
    if (std::abs(h1 - h2) <= 180.0) hBar = (h1 + h2) / 2.0;
    else hBar = (h1 + h2 < 360.0 ? h1 + h2 + 360.0 : h1 + h2 - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(Rad(hBar - 30.0)) + 0.24 * std::cos(Rad(2.0 * hBar)) +
                   0.32 * std::cos(Rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(Rad(4.0 * hBar - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
  const double cBarP7 = std::pow(cBarP, 7.0);
  const double rC = 2.0 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7.0)));
  const double l50 = (lBar - 50.0) * (lBar - 50.0);
  const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
  const double sC = 1.0 + 0.045 * cBarP;
  const double sH = 1.0 + 0.015 * cBarP * t;
  const double rT = -std::sin(Rad(2.0 * dTheta)) * rC;
  const double l = dL / sL, c = dC / sC, h = dH / sH;
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// The closer part decides: two kits with the same white shorts are 0 apart, however different the
// shirts.
float Apart(const KitLook& a, const KitLook& b) {
  return std::min(ColourDifference(a.shirt, b.shirt), ColourDifference(a.shorts, b.shorts));
}

}  // namespace

KitLook LookOfKit(Vec4 shirt, Vec4 trim, bool striped, Vec4 shorts) {
  return {striped ? (shirt + trim) * 0.5f : shirt, shorts};
}

Vec3 LabOf(Vec4 srgb) {
  const Lab l = ToLab(srgb);
  return {static_cast<float>(l.L), static_cast<float>(l.a), static_cast<float>(l.b)};
}

float DeltaE2000(Vec3 lab1, Vec3 lab2) {
  return static_cast<float>(Difference({lab1.x, lab1.y, lab1.z}, {lab2.x, lab2.y, lab2.z}));
}

float ColourDifference(Vec4 a, Vec4 b) { return static_cast<float>(Difference(ToLab(a), ToLab(b))); }

bool KitsClash(const KitLook& a, const KitLook& b) { return Apart(a, b) < kKitClashDifference; }

int AwayKitIndex(const KitLook& home, const KitLook& awayFirst, const KitLook& awaySecond) {
  if (!KitsClash(home, awayFirst)) return 0;
  if (!KitsClash(home, awaySecond)) return 1;
  // Both kits clash here; a tie keeps the first.
  return Apart(home, awaySecond) > Apart(home, awayFirst) ? 1 : 0;
}

Vec4 ChooseKeeperColour(const std::vector<Vec4>& candidates, std::size_t preferred, const std::vector<Vec4>& avoid) {
  // This must come before the modulo below, which would divide by zero on an empty list.
  if (candidates.empty()) return Vec4(1.0f);
  const std::size_t n = candidates.size();
  // With a single candidate, a preference of 1 wraps to 0.
  preferred %= n;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec4& c = candidates[(preferred + i) % n];
    const bool clear = std::all_of(avoid.begin(), avoid.end(),
                                   [&](const Vec4& x) { return ColourDifference(c, x) >= kKitClashDifference; });
    if (clear) return c;
  }
  return candidates[preferred];
}

}  // namespace kb
