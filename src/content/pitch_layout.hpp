#pragma once
// Dimensions of the match pitch, shared by the scene builder and the stadium
// art. The pitch is centred on the origin in the x–z plane; the user's side
// attacks towards +z. The reasons for each value are in match_tuning.hpp.

namespace kb::content {

struct PitchLayout {
  // An 80 × 32 pitch: shorter than a real one (105 × 68) so that players
  // running at 4–5.5 units/s cross it in a few seconds of a 60-second half, and
  // narrow enough that play reaches the touchlines: at 44 wide a match had
  // about one throw-in, at 32 about five (the computer's attack and the
  // autopilot both run at the goal, so width is what sends balls out).
  float halfLength = 40.0f;  // goal line at z = ±halfLength
  float halfWidth = 16.0f;   // touchline at x = ±halfWidth
  // Real goal mouth: shots go straight along the shooter's facing, so a
  // bigger goal would turn every shot into a goal.
  float goalHalfWidth = 3.66f;
  float goalHeight = 2.44f;
  float goalDepth = 2.0f;
  // Scaled down with the pitch; the keeper is sent home when it leaves it.
  float penaltyAreaDepth = 14.0f;
  float penaltyAreaHalfWidth = 16.0f;
  float goalAreaDepth = 5.0f;
  float goalAreaHalfWidth = 8.0f;
  float centreCircleRadius = 8.0f;
  float penaltySpotDistance = 10.0f;
};

inline constexpr PitchLayout kPitch{};

}  // namespace kb::content
