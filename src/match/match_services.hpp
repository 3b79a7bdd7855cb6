#pragma once
// What the match needs from the layers above it, as interfaces the match owns:
// the match's sounds, the clock and difficulty, and whether a panel covers the
// pitch. The presentation layer implements them (GameSoundManager,
// GameManager, GameUIManager); the match never includes those classes, so it
// builds and tests on its own and nothing above it can pull it into a cycle.
namespace kb {

class Runtime;

// The sounds play itself causes. Implemented by the game's sound manager.
class MatchSounds {
 public:
  virtual void WhistleSound() = 0;
  virtual void BallHitSound() = 0;
  virtual void GoalSound() = 0;
  virtual void GoalMissSound() = 0;

 protected:
  ~MatchSounds() = default;
};

// The match clock and the stamina drain of the two sides' carriers.
// Implemented by the scene's game manager; found on start.
class MatchClock {
 public:
  virtual int MatchMinute() const = 0;
  // Stamina drained per second of GUI pass by a carrier of the user's side
  // (`userSide`) or of the opponent's.
  virtual float CarrierDrainFactor(bool userSide) const = 0;

 protected:
  ~MatchClock() = default;
};

// The match screens' panels. Implemented by the scene's UI manager.
class MatchPanels {
 public:
  // True while a pause, half-time or full-time panel covers the pitch.
  virtual bool PanelShown() const = 0;

 protected:
  ~MatchPanels() = default;
};

// The match's part of the run's session: the sound manager sets itself here
// while it lives.
struct MatchSession {
  // Set by the sound manager's Awake and cleared by its OnDestroy: null once
  // the manager is gone.
  MatchSounds* sounds = nullptr;
};

// Plays `sound` on the run's sound manager when there is one; scenes built
// without one (and tests) stay silent.
void PlayMatchSound(Runtime& rt, void (MatchSounds::*sound)());

}  // namespace kb
