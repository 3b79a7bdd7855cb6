/*
 * Raises the pass and shoot flags on the ball's Sphere; a press with no ball object, or no Sphere
 * on it, does nothing.
 */
#include "match/Buttons.hpp"

#include "match/Sphere.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
Sphere* BallOf(GameObject* o) { return o ? o->GetComponent<Sphere>() : nullptr; }
}  // namespace

void Buttons::OnEnable() { runtime().input().SetTouchControlsWanted(true); }

void Buttons::OnDisable() { runtime().input().SetTouchControlsWanted(false); }

void Buttons::Start() {
  // Lowers flags left raised, so an old press cannot act after start.
  if (Sphere* s = BallOf(sphere)) {
    s->pressiPhonePassButton = false;
    s->pressiPhoneShootButton = false;
  }
}

void Buttons::Pass() {
  if (Sphere* s = BallOf(sphere)) s->pressiPhonePassButton = true;
}

void Buttons::Shoot() {
  if (Sphere* s = BallOf(sphere)) s->pressiPhoneShootButton = true;
}

}  // namespace kb
