#pragma once
// The game's sounds: one instance that survives scene loads. Every operation
// reads "sound" from the preferences at the call (0 = on).
#include <functional>
#include <utility>

#include "match/match_services.hpp"
#include "platform/component.hpp"

namespace kb {

class AudioSource;
class Runtime;

class GameSoundManager : public Component, public MatchSounds {
 public:
  // The run's sound manager (kept in the runtime's session); null while none
  // exists.
  static GameSoundManager* instance(Runtime& rt);

  // --- set in the scene (a missing source is skipped) ---
  // Its sources are components of its own object, which survives scene loads
  // and ends with them.
  AudioSource* menuBackgroundMusic = nullptr;
  AudioSource* gameBackgroundMusic = nullptr;  // the crowd during a match
  AudioSource* gameStartSound = nullptr;
  AudioSource* whistleSound = nullptr;
  AudioSource* btnSound = nullptr;
  AudioSource* btnSelectSound = nullptr;
  AudioSource* ballKickSound = nullptr;
  AudioSource* goalSound = nullptr;
  AudioSource* goalMissSound = nullptr;
  AudioSource* matchWinSound = nullptr;  // also a draw
  AudioSource* matchLoseSound = nullptr;
  AudioSource* typingSound = nullptr;

  // Moves its object out of the scene; a later copy destroys itself.
  void Awake() override;
  void OnDestroy() override;

  // The two stops are deliberately lopsided: the menu music stops only while
  // sound is off, the crowd only while sound is on.
  void MenuBGSoundPlay();
  void MenuBGSoundStop();
  void GameAudianceSoundPlay();
  void GameAudianceSoundStop();
  void GameStartSound();
  void WhistleSound() override;
  void BtnClickSound();
  void BtnSelectSound();
  void BallHitSound() override;
  void GoalSound() override;
  void GoalMissSound() override;
  void MatchWinSound();
  void MatchLoseSound();
  void TypingSound();

 private:
  bool SoundOn() const;
};

// Runs `call` on the run's sound manager when one exists; scenes built
// without one (and tests) simply stay silent. `call` is a member such as
// &GameSoundManager::BtnClickSound or a callable taking the manager.
template <class Call>
void WithSoundManager(Runtime& rt, Call&& call) {
  if (GameSoundManager* sounds = GameSoundManager::instance(rt)) std::invoke(std::forward<Call>(call), *sounds);
}

}  // namespace kb
