/*
 * Turns a held pointer into a team choice and a match start. Each frame Update converts the
 * pointer to a world point, asks physics for the collider there and hands it to Pick, which keeps
 * the choice in Selected until the play object stores it.
 */
#include "presentation/ChooseTeam.hpp"

#include <cmath>

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "presentation/ShieldMenu.hpp"

namespace kb {

// Gives a choice even if no shield is ever touched; any value but "Local" counts as the visiting
// side.
void ChooseTeam::Start() { Selected = localOrVisit == "Local" ? "Blue" : "Green"; }

void ChooseTeam::Update() {
  Runtime& rt = runtime();
  if (!rt.input().pointerHeld()) return;
  GameObject* camObject = rt.MainCamera();
  Camera* camera = camObject ? camObject->GetComponent<Camera>() : nullptr;
  if (!camera) return;
  const Vec2 p = PointerToWorld2D(*camera, rt.input().pointerPosition(), rt.screenSize());
  Pick(rt.physics().OverlapPoint2D(p));
}

void ChooseTeam::Pick(BoxCollider2D* hit) {
  if (!hit) return;
  for (ShieldMenu* shield : shields) {
    if (!shield || shield->GetComponent<BoxCollider2D>() != hit) continue;
    // All shields are reset first, so only the picked one stays highlighted.
    for (ShieldMenu* other : shields)
      if (other)
        if (auto* r = other->GetComponent<MeshRenderer>()) r->material = normalMaterial;
    if (auto* r = shield->GetComponent<MeshRenderer>()) r->material = selectMaterial;
    Selected = shield->nameTeam;
  }
  if (hit->gameObject().CompareTag("playbutton")) {
    runtime().prefs().SetString(localOrVisit, Selected);
    runtime().LoadScene("Football_match");
  }
}

Vec2 ChooseTeam::PointerToWorld2D(const Camera& camera, Vec2 pointer, Vec2 screen) {
  const float vx = camera.viewport.x * screen.x, vy = camera.viewport.y * screen.y;
  const float vw = camera.viewport.z * screen.x, vh = camera.viewport.w * screen.y;
  if (vw <= 0.0f || vh <= 0.0f) return Vec2(camera.transform().position());
  // Pointer y runs down from the top; the camera's screen space runs up.
  const float sx = pointer.x, sy = screen.y - pointer.y;
  // With a full viewport on 800x600, pointer (400, 150) gives sy 450 and ndc (0, 0.5).
  const Vec2 ndc((sx - vx) / vw * 2.0f - 1.0f, (sy - vy) / vh * 2.0f - 1.0f);
  const Mat4 inv = glm::inverse(camera.ProjectionMatrix(vw / vh) * camera.ViewMatrix());
  auto unproject = [&](float z) {
    const Vec4 w = inv * Vec4(ndc, z, 1.0f);
    return Vec3(w) / w.w;
  };
  const Vec3 nearPoint = unproject(-1.0f), farPoint = unproject(1.0f);
  const Vec3 dir = farPoint - nearPoint;
  // A ray parallel to the plane never meets it, and the division below would blow up.
  if (std::abs(dir.z) < 1e-6f) return Vec2(nearPoint);
  // Solves nearPoint.z + t * dir.z = 0: near z -9 and far z 91 give t = 0.09.
  const float t = -nearPoint.z / dir.z;
  return Vec2(nearPoint + dir * t);
}

}  // namespace kb
