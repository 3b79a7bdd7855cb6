/*
 * Animates transforms and images by storing closures that write a property for a given progress.
 * Scale, Fade and the other starters read the start value once, capture it with a raw pointer to
 * the target, and hand both to Add, which files the entry under the object's id. Advance then
 * turns elapsed time into progress and runs the closures in the order they were added, so of two
 * tweens on one property the later one wins. Entries must go through KillTarget before their
 * target is freed.
 */
#include "platform/tween.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>  // tweeny uses fixed-width types without including this

#include <tweeny/tweeny.h>

#include "platform/game_object.hpp"
#include "platform/ui.hpp"

namespace kb {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return tweeny::easing::linear.run(t, 0.0f, 1.0f);
    case Ease::QuadOut: return tweeny::easing::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::QuadIn: return tweeny::easing::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::QuadInOut: return tweeny::easing::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::BackOut: return tweeny::easing::backOut.run(t, 0.0f, 1.0f);
    case Ease::ElasticOut: return tweeny::easing::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::BounceOut: return tweeny::easing::bounceOut.run(t, 0.0f, 1.0f);
  }
  // Reached only by a value outside the enumerators, which then eases linearly.
  return t;
}

TweenId Tweens::Add(std::uint64_t objectId, float duration, Ease ease, std::function<void(float, float)> apply) {
  // Ids count up from 1, so 0 stays free to mean no tween.
  const std::uint64_t id = nextId_++;
  tweens_.push_back({id, objectId, std::max(duration, 0.0f), 0.0f, ease, std::move(apply)});
  return TweenId{id};
}

TweenId Tweens::Scale(Transform& t, Vec3 to, float duration, Ease ease) {
  const Vec3 from = t.localScale();
  Transform* target = &t;
  return Add(t.gameObject().id(), duration, ease,
             [=](float e, float) { target->SetLocalScale(from + (to - from) * e); });
}

// Works on raw progress and fades the swing itself: with vibrato 10, raw 0.025 is a quarter cycle,
// so the angle is 0.975 of strength. At raw 1 the decay is 0 and the base rotation is restored.
TweenId Tweens::ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato) {
  const Quat base = t.localRotation();
  Transform* target = &t;
  const float cycles = static_cast<float>(std::max(vibrato, 1));
  return Add(t.gameObject().id(), duration, Ease::Linear, [=](float, float raw) {
    const float decay = 1.0f - raw;
    const float s = std::sin(raw * cycles * 6.2831853f) * decay;
    target->SetLocalRotation(base * EulerDegrees(strength * s));
  });
}

TweenId Tweens::LocalJump(Transform& t, Vec3 to, float power, int jumps, float duration) {
  const Vec3 from = t.localPosition();
  Transform* target = &t;
  const float n = static_cast<float>(std::max(jumps, 1));
  return Add(t.gameObject().id(), duration, Ease::Linear, [=](float, float raw) {
    // Each half sine wave is one hop: with 2 jumps the peaks fall at raw 0.25 and 0.75, the
    // landings at 0.5 and 1.
    const float hop = std::abs(std::sin(raw * n * 3.14159265f));
    Vec3 p = from + (to - from) * raw;
    p.y += hop * power;
    target->SetLocalPosition(p);
  });
}

TweenId Tweens::Fade(Image& img, float toAlpha, float duration, Ease ease) {
  const float from = img.color.a;
  Image* target = &img;
  return Add(img.gameObject().id(), duration, ease,
             [=](float e, float) { target->color.a = from + (toAlpha - from) * e; });
}

TweenId Tweens::Fill(Image& img, float to, float duration, Ease ease) {
  const float from = img.fillAmount;
  Image* target = &img;
  return Add(img.gameObject().id(), duration, ease,
             [=](float e, float) { target->fillAmount = from + (to - from) * e; });
}

void Tweens::KillTarget(std::uint64_t objectId) {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [&](const Entry& e) { return e.objectId == objectId; }),
                tweens_.end());
}

void Tweens::Advance(float dt) {
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Entry& e = tweens_[i];
    e.elapsed += dt;
    // The cap makes the last call land on the end value: 0.58 s elapsed of 0.5 gives 1, not 1.16.
    // A zero duration skips the division and finishes at once, even when dt is 0.
    const float raw = e.duration > 0.0f ? std::min(e.elapsed / e.duration, 1.0f) : 1.0f;
    e.apply(ApplyEase(e.ease, raw), raw);
  }
  // Finished entries leave after the loop, once their final value is written and no index can
  // shift.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const Entry& e) { return e.duration <= 0.0f || e.elapsed >= e.duration; }),
                tweens_.end());
}

}  // namespace kb
