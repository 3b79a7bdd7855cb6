#pragma once
// Dimensions of the match pitch, shared by the scene builder and the stadium
// art. The pitch is centred on the origin in the x–z plane; the user's side
// attacks towards +z. Values are tuned by the scene's author (see match_scene.cpp).

namespace kb::content {

struct PitchLayout {
  float halfLength = 50.0f;  // goal line at z = ±halfLength
  float halfWidth = 32.0f;   // touchline at x = ±halfWidth
  float goalHalfWidth = 3.66f;
  float goalHeight = 2.44f;
  float goalDepth = 2.0f;
  float penaltyAreaDepth = 16.5f;
  float penaltyAreaHalfWidth = 20.16f;
  float centreCircleRadius = 9.15f;
};

inline constexpr PitchLayout kPitch{};

}  // namespace kb::content
