#pragma once
// Where the ball is decides whether it is out of play, not which volume it
// touched: the whole ball beyond a touchline or a goal line in open play is
// out, wherever it got there from (rebounding off the boards, thrown from a
// spot inside a line's volume, carried over a line between two steps, lifted
// over a volume). Only the goal itself, the frame and its net, belongs to the
// goal behind the goal line.
#include <cmath>

#include "platform/math.hpp"

namespace kb {

// The pitch's lines as the rule reads them.
struct PitchLines {
  float halfWidth = 0.0f;   // touchlines at x = ±halfWidth
  float halfLength = 0.0f;  // goal lines at z = ±halfLength
  // The goal behind either goal line: out to the posts' and bar's outer faces,
  // back to the net.
  float goalHalfWidth = 0.0f;
  float goalHeight = 0.0f;
  float goalDepth = 0.0f;
  float ballRadius = 0.0f;
};

enum class LineCrossed { kNone, kTouchline, kGoalLine };

struct BallOut {
  LineCrossed line = LineCrossed::kNone;
  float end = 0.0f;  // which of the two: the sign of x for a touchline, of z for a goal line
};

inline bool InGoal(const PitchLines& l, Vec3 b) {
  return std::fabs(b.x) < l.goalHalfWidth && b.y < l.goalHeight &&
         std::fabs(b.z) < l.halfLength + l.goalDepth + l.ballRadius;
}

// The line the ball at `now` is wholly beyond, if any; `before` is where it
// was a frame earlier. Beyond both lines at a corner, the line it crossed
// first, by the share of the frame's move it took to reach each.
inline BallOut BallBeyondLines(const PitchLines& l, Vec3 before, Vec3 now) {
  const float limX = l.halfWidth + l.ballRadius, limZ = l.halfLength + l.ballRadius;
  const bool overTouchline = std::fabs(now.x) > limX;
  const bool overGoalLine = std::fabs(now.z) > limZ && !InGoal(l, now);
  const BallOut touch{LineCrossed::kTouchline, now.x > 0.0f ? 1.0f : -1.0f};
  const BallOut goal{LineCrossed::kGoalLine, now.z > 0.0f ? 1.0f : -1.0f};
  if (!overTouchline && !overGoalLine) return {};
  if (!overGoalLine) return touch;
  if (!overTouchline) return goal;
  // Share of the move at which each line was reached: 0 if already beyond.
  auto reached = [](float from, float to, float lim) {
    from = std::fabs(from), to = std::fabs(to);
    return from >= lim || to <= from ? 0.0f : (lim - from) / (to - from);
  };
  const float atX = reached(before.x, now.x, limX), atZ = reached(before.z, now.z, limZ);
  if (atX != atZ) return atX < atZ ? touch : goal;
  // Both already beyond a frame ago: the line it is further beyond.
  return std::fabs(now.x) - limX > std::fabs(now.z) - limZ ? touch : goal;
}

}  // namespace kb
