#pragma once
// The autopilot: plays the user's side through the same stick and pass/shoot
// inputs a person uses. It reads the match (ball, players, phase) but never
// writes game state: each frame it only sets the input axes and keys.
//
// In open play it runs the controlled player at the ball (waiting short of
// where a high ball comes down rather than under it), dribbles towards the
// opponent's goal around opponents, passes to a team-mate ahead now and then
// (and when pressed), shoots when near with a person's aim, and chases and
// tackles an opponent carrier, seeing its turns a moment late. It takes the user's kick-offs, throw-ins and corners with the
// pass input, aiming with the stick first.
//
// In a challenge level it follows the level's task as a player would: through
// the cone gates in order, passing while passes are owed, and only then at
// the goal.
#include <cstdint>

#include "platform/input.hpp"
#include "platform/math.hpp"
#include "platform/random.hpp"

namespace kb {
class GameObject;
class LevelChallenge;
class Rigidbody;
class InGameState_Script;
class Sphere;
}  // namespace kb

namespace kb::sim {

struct AutopilotCounters {
  int passPresses = 0;
  int shootPresses = 0;
  int tacklePresses = 0;
  int restartPresses = 0;  // kick-offs, throw-ins and corners
};

class Autopilot final : public InputSource {
 public:
  // Its own generator, so that its choices do not shift the game's sequence.
  explicit Autopilot(std::uint64_t seed);
  // Challenge levels: read the level's task (off for matches).
  void FollowChallenges(bool on) { followChallenges_ = on; }
  // Steers at once where it wants to go instead of turning a little each
  // frame (a person pressing a direction; the game may then turn around).
  void SteerDirectly(bool on) { steerDirectly_ = on; }

  void Feed(InputState& input, Runtime& runtime) override;

  const AutopilotCounters& counters() const { return counters_; }

 private:
  struct Intent {
    Vec3 direction{0.0f};  // wanted running direction in world x–z; zero: stand
    bool pass = false;
    bool shoot = false;
  };

  Intent OpenPlay(Runtime& runtime, InGameState_Script& match, Sphere& ball);
  void TrackPossession(Runtime& runtime, GameObject* me, GameObject* owner);
  void StartPossession(Runtime& runtime);
  Intent Defend(Sphere& ball, GameObject& me);
  Intent MeetHighBall(Runtime& runtime, Sphere& ball, const Rigidbody& body, GameObject& me);
  Intent RunOntoBall(Sphere& ball, GameObject& me);

  Intent Dribble(Runtime& runtime, Sphere& ball, GameObject& me);
  bool InShootingRange(Vec3 pos, bool anyDistance) const;
  Intent Shoot(Vec3 pos, Vec3 ref);
  static float NearestOpponent(const Sphere& ball, Vec3 pos);
  static GameObject* PassTarget(const Sphere& ball, const GameObject& me, Vec3 pos, Vec3 ref, bool pressed);
  static bool PassBlocked(const Sphere& ball, Vec3 pos, Vec3 d, float len);
  static GameObject* NearestMate(const Sphere& ball, const GameObject& me, Vec3 pos, float& distance);
  static Vec3 DribbleLine(const Sphere& ball, Vec3 pos);

  Intent ThrowIn(Runtime& runtime, InGameState_Script& match);
  Intent Corner(Runtime& runtime, InGameState_Script& match);
  // Stick values that run a player along the world direction `dir`, given the
  // main camera's view (the stick steers relative to it).
  static Vec2 StickFor(Runtime& runtime, Vec3 dir);
  // `want` turned at most `maxDeg` away from `from` (both in the x–z plane).
  static Vec3 LimitTurn(Vec3 from, Vec3 want, float maxDeg);
  // LimitTurn, unless steering directly.
  Vec3 Turn(Vec3 from, Vec3 want, float maxDeg) const {
    return steerDirectly_ ? want : LimitTurn(from, want, maxDeg);
  }

  const LevelChallenge* Challenge(Runtime& runtime) const;

  Random random_;
  bool followChallenges_ = false;
  bool steerDirectly_ = false;
  AutopilotCounters counters_;
  int lastPhase_ = -1;
  int phaseFrames_ = 0;
  GameObject* lastOwner_ = nullptr;
  GameObject* lastControlled_ = nullptr;  // challenges: the player last given the stick with the ball
  float possessionTime_ = 0.0f;
  float passAfter_ = 2.0f;   // seconds of possession before a pass is looked for
  float shotAimX_ = 0.0f;    // where in the goal mouth the next shot goes
  float shotErrorDeg_ = 0.0f;  // how far off that aim it leaves
  float shootRange_ = 20.0f;   // how far out it shoots
  float restartWait_ = 0.5f; // a person's pause before taking a restart
  int tackleCooldown_ = 0;   // frames
  int defendReact_ = 0;      // frames until the run at a carrier is set again
  Vec3 defendDir_{0.0f};
  Vec3 restartAim_{0.0f};
};

}  // namespace kb::sim
