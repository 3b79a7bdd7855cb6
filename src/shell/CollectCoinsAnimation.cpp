/*
 * Plays the burst as one routine that starts the icons' overlapping tweens in turn, waits, then
 * has ResetCoinPositions hide them at rest for the next play. Start records the scale that the
 * reset returns to; until it has run, the default of 1 is used.
 */
#include "shell/CollectCoinsAnimation.hpp"

#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb {

void CollectCoinsAnimation::Start() {
  if (!coins.empty() && coins.front()) initialScaleXY = coins.front()->localScale().x;
}

void CollectCoinsAnimation::PlayCoinAnimation() { StartRoutine(Burst()); }

Routine CollectCoinsAnimation::Burst() {
  co_await WaitForSeconds{0.0f};
  Tweens& tweens = runtime().tweens();
  AudioSource* sound = GetComponent<AudioSource>();
  for (std::size_t i = 0; i < coins.size(); ++i) {
    co_await WaitForSeconds{kCoinInterval};
    Transform* coin = coins[i];
    // An empty entry still uses up its interval, so later icons keep their timing.
    if (!coin) continue;
    coin->gameObject().SetActive(true);
    tweens.LocalJump(*coin, {pointX, pointY, 0.0f}, kJumpPower, 1, kTweenSeconds);
    const Vec3 s = coin->localScale();
    tweens.Scale(*coin, {s.x * 0.5f, s.y * 0.5f, 0.0f}, kTweenSeconds, Ease::Linear);
    if (Image* image = coin->gameObject().GetComponent<Image>()) tweens.Fade(*image, 0.0f, kTweenSeconds);
    // The sound restarts with every coin and the last coin cuts it.
    if (sound) {
      if (sound->isPlaying()) sound->Stop();
      if (i + 1 != coins.size()) sound->Play();
    }
  }
  // Longer than kTweenSeconds, so the last icon's tweens are over before the reset: with ten icons
  // it starts at about 1.0 s, finishes at 1.5 s and is reset at 2.0 s.
  co_await WaitForSeconds{kResetAfter};
  ResetCoinPositions();
}

void CollectCoinsAnimation::ResetCoinPositions() {
  Tweens& tweens = runtime().tweens();
  for (Transform* coin : coins) {
    if (!coin) continue;
    coin->SetLocalPosition(Vec3(0.0f));
    if (Image* image = coin->gameObject().GetComponent<Image>()) tweens.Fade(*image, 1.0f, 0.1f);
    coin->gameObject().SetActive(false);
    tweens.Scale(*coin, {initialScaleXY, initialScaleXY, 0.0f}, 0.1f, Ease::Linear);
  }
}

}  // namespace kb
