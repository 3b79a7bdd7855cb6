/*
 * Starts and stops the audio sources wired in the scene, after reading the sound preference on
 * each request. Awake enters the manager in the session twice, as the instance that
 * WithSoundManager looks up and as the `sounds` entry of the match session. OnDestroy takes both
 * entries back, so the two are set and cleared together.
 */
#include "presentation/GameSoundManager.hpp"

#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
// The sound manager's part of the session.
struct SoundSession {
  // Set by Awake and cleared by OnDestroy: null once the manager is gone.
  GameSoundManager* instance = nullptr;
};
}  // namespace

GameSoundManager* GameSoundManager::instance(Runtime& rt) { return rt.session().Get<SoundSession>().instance; }

namespace {
void PlaySource(AudioSource* s) {
  if (s) s->Play();
}
void StopSource(AudioSource* s) {
  if (s) s->Stop();
}
}  // namespace

void GameSoundManager::Awake() {
  runtime().DontDestroyOnLoad(gameObject());
  GameSoundManager*& current = runtime().session().Get<SoundSession>().instance;
  // A later copy returns before touching either session entry, so the first manager goes on
  // serving every caller.
  if (current && current != this) {
    runtime().Destroy(gameObject());
    return;
  }
  current = this;
  runtime().session().Get<MatchSession>().sounds = this;
}

void GameSoundManager::OnDestroy() {
  GameSoundManager*& current = runtime().session().Get<SoundSession>().instance;
  // A duplicate that Awake turned away is not `current`, so its teardown must leave the surviving
  // manager's entries alone.
  if (current != this) return;
  current = nullptr;
  runtime().session().Get<MatchSession>().sounds = nullptr;
}

bool GameSoundManager::SoundOn() const { return SoundIsOn(runtime().prefs()); }

void GameSoundManager::MenuBGSoundPlay() {
  // With sound off this stops the music rather than doing nothing, so calling it again after the
  // setting changes brings the source in line.
  if (SoundOn()) PlaySource(menuBackgroundMusic);
  else StopSource(menuBackgroundMusic);
}

void GameSoundManager::MenuBGSoundStop() {
  if (!SoundOn()) StopSource(menuBackgroundMusic);
}

void GameSoundManager::GameAudianceSoundPlay() {
  if (SoundOn()) PlaySource(gameBackgroundMusic);
  else StopSource(gameBackgroundMusic);
}

void GameSoundManager::GameAudianceSoundStop() {
  if (SoundOn()) StopSource(gameBackgroundMusic);
}

void GameSoundManager::GameStartSound() {
  if (SoundOn()) PlaySource(gameStartSound);
}
void GameSoundManager::WhistleSound() {
  if (SoundOn()) PlaySource(whistleSound);
}
void GameSoundManager::BtnClickSound() {
  if (SoundOn()) PlaySource(btnSound);
}
void GameSoundManager::BtnSelectSound() {
  if (SoundOn()) PlaySource(btnSelectSound);
}
void GameSoundManager::BallHitSound() {
  if (SoundOn()) PlaySource(ballKickSound);
}
void GameSoundManager::GoalSound() {
  if (SoundOn()) PlaySource(goalSound);
}
void GameSoundManager::GoalMissSound() {
  if (SoundOn()) PlaySource(goalMissSound);
}
void GameSoundManager::MatchWinSound() {
  if (SoundOn()) PlaySource(matchWinSound);
}
void GameSoundManager::MatchLoseSound() {
  if (SoundOn()) PlaySource(matchLoseSound);
}
void GameSoundManager::TypingSound() {
  if (SoundOn()) PlaySource(typingSound);
}

}  // namespace kb
