#pragma once
// Telling two sides apart: what a kit looks like from the camera, a
// perceptual colour difference, and the choices built on it (which kit the
// away side wears, what colour each keeper wears).
//
// The difference is CIEDE2000 (ΔE00) between sRGB colours converted to CIE
// Lab under D65: unlike a distance in RGB it weighs hue and lightness as the
// eye does, so two blues that look alike measure close and a yellow and a
// white that are easy to tell apart measure far.
#include <vector>

#include "platform/math.hpp"

namespace kb {

// The colours a side shows from the camera: the shirt as it reads at a
// distance (a striped shirt reads as the mix of its stripes) and the shorts.
struct KitLook {
  Vec4 shirt{1.0f};
  Vec4 shorts{1.0f};
};

// A shirt and its shorts' kit look; `striped` mixes shirt and trim evenly.
KitLook LookOfKit(Vec4 shirt, Vec4 trim, bool striped, Vec4 shorts);

// CIE Lab (L 0..100) of an sRGB colour (components 0..1, alpha ignored).
Vec3 LabOf(Vec4 srgb);
// CIEDE2000 difference of two Lab colours.
float DeltaE2000(Vec3 lab1, Vec3 lab2);
// CIEDE2000 difference of two sRGB colours.
float ColourDifference(Vec4 a, Vec4 b);

// Below this ΔE00 two kit colours are hard to tell apart on a phone-sized
// pitch: France's navy and Italy's blue are 12.9 apart, white against
// Argentina's sky-and-white stripes 15.4; red against orange (Spain and the
// Netherlands) is 25.7 and reads clearly.
inline constexpr float kKitClashDifference = 20.0f;

// Shirts or shorts too close to tell apart.
bool KitsClash(const KitLook& a, const KitLook& b);

// The kit the away side wears against the home side's first kit: 0 (its
// first) unless that clashes; then 1 (its second) when that does not clash,
// else whichever of the two stands further apart.
int AwayKitIndex(const KitLook& home, const KitLook& awayFirst, const KitLook& awaySecond);

// The first colour of `candidates`, tried from `preferred` on and wrapping
// round, that stands kKitClashDifference or more from every colour in
// `avoid`; the preferred one when none does.
Vec4 ChooseKeeperColour(const std::vector<Vec4>& candidates, std::size_t preferred, const std::vector<Vec4>& avoid);

}  // namespace kb
