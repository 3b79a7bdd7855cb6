#pragma once
// The phase of play and whose touch of the ball counts: what the field
// players, the keepers and the ball read and set during play. The match's
// state machine (InGameState_Script) derives from it and drives the phases;
// keeping this part apart lets the players and the ball sit below the state
// machine, which reaches all of them.
#include "match/match_types.hpp"
#include "platform/component.hpp"

namespace kb {

class GameObject;

class MatchPhase : public Component {
 public:
  InGameState state = PREPARE_TO_KICK_OFF;
  // From the moment the ball leaves play (or a goal is scored) until the
  // restart launches it: nobody's contact counts, the ball passes through the
  // players and the goal does not count it.
  bool ballDead = false;
  // Open play never has a dead ball, whatever the flag says.
  bool BallIsDead() const { return ballDead && state != PLAYING; }
  // Contacts with a dead ball that the rules refused (nobody but the taker
  // may touch it); the physics lets the ball pass through players meanwhile.
  int deadBallTouches = 0;

  // A contact of `who` with the ball counts for possession and last touch.
  // False, and counted in deadBallTouches, while the ball is dead.
  bool AcceptTouch(const GameObject& who);

  // Who touched the ball last, who had touched it when it went out, and the
  // restart taker. They last from frame to frame, so they are kept as handles
  // and read through the runtime: an object destroyed meanwhile reads as none.
  GameObject* lastTouched() const;
  void SetLastTouched(const GameObject* o) { lastTouched_ = HandleOf(o); }
  GameObject* whoLastTouched() const;
  void SetWhoLastTouched(const GameObject* o) { whoLastTouched_ = HandleOf(o); }
  GameObject* candidateToThrowIn() const;  // the restart taker
  void SetCandidateToThrowIn(const GameObject* o) { candidateToThrowIn_ = HandleOf(o); }

 protected:
  double deadSince_ = 0.0;  // when the ball last went out of play

 private:
  static ObjectHandle HandleOf(const GameObject* o);

  ObjectHandle lastTouched_;
  ObjectHandle whoLastTouched_;
  ObjectHandle candidateToThrowIn_;
};

}  // namespace kb
