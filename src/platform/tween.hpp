#pragma once
// Tweens on scaled time: scale, rotation shake, local jump, alpha fade and
// image fill amount. Interpolation and easing come from tweeny, driven by
// progress. A tween dies with its target object; a time scale of 0 holds it.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.hpp"

namespace kb {

class Transform;
class Image;

enum class Ease { Linear, QuadOut, QuadIn, QuadInOut, BackOut, ElasticOut, BounceOut };

struct TweenId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class Tweens {
 public:
  TweenId Scale(Transform& target, Vec3 to, float duration, Ease ease = Ease::QuadOut);
  // Shakes the local rotation by up to `strengthDeg` per axis, settling back.
  TweenId ShakeRotation(Transform& target, float duration, Vec3 strengthDeg, int vibrato = 10);
  // Moves the local position to `to` along `jumps` hops of height `power`.
  TweenId LocalJump(Transform& target, Vec3 to, float power, int jumps, float duration);
  TweenId Fade(Image& target, float toAlpha, float duration, Ease ease = Ease::Linear);
  TweenId Fill(Image& target, float toAmount, float duration, Ease ease = Ease::Linear);

  void KillTarget(std::uint64_t objectId);
  std::size_t count() const { return tweens_.size(); }

  void Advance(float scaledDt);  // called by the runtime once per frame
  void Clear() { tweens_.clear(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::uint64_t objectId;
    float duration;
    float elapsed = 0.0f;
    Ease ease;
    std::function<void(float eased, float raw)> apply;
  };
  TweenId Add(std::uint64_t objectId, float duration, Ease ease, std::function<void(float, float)> apply);
  std::vector<Entry> tweens_;
  std::uint64_t nextId_ = 1;
};

// Eased progress for t in [0, 1].
float ApplyEase(Ease ease, float t);

}  // namespace kb
