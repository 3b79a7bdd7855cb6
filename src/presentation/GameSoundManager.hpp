#pragma once
// The game's sounds: one instance that survives scene loads. Every operation
// reads "sound" from the preferences at the call (0 = on).
#include "platform/component.hpp"

namespace kb {

class AudioSource;

class GameSoundManager : public Component {
 public:
  static GameSoundManager* instance;  // null while none exists

  AudioSource* menuBackgroundMusic = nullptr;
  AudioSource* gameBackgroundMusic = nullptr;
  AudioSource* gameStartSound = nullptr;
  AudioSource* whistleSound = nullptr;
  AudioSource* btnSound = nullptr;
  AudioSource* btnSelectSound = nullptr;
  AudioSource* ballKickSound = nullptr;
  AudioSource* goalSound = nullptr;
  AudioSource* goalMissSound = nullptr;
  AudioSource* matchWinSound = nullptr;
  AudioSource* matchLoseSound = nullptr;
  AudioSource* typingSound = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void MenuBGSoundPlay();
  void MenuBGSoundStop();
  void GameAudianceSoundPlay();
  void GameAudianceSoundStop();
  void GameStartSound();
  void WhistleSound();
  void BtnClickSound();
  void BtnSelectSound();
  void BallHitSound();
  void GoalSound();
  void GoalMissSound();
  void MatchWinSound();
  void MatchLoseSound();
  void TypingSound();
};

}  // namespace kb
