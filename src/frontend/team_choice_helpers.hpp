#pragma once
// Small helpers shared by the team-choice screens (quick match and
// tournament): finding objects by name, turning carriers, dressing models and
// checked lookups into the scene's per-team lists.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.hpp"
#include "platform/assets.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb::teamchoice {

// The first shown object called `name` in the loaded scenes, or null.
inline GameObject* FindObjectByName(Runtime& rt, const std::string& name) {
  for (Scene* scene : rt.loadedScenes())
    for (const auto& o : scene->objects())
      if (o && !o->destroyed() && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

template <class T>
std::shared_ptr<T> EntryAt(const std::vector<std::shared_ptr<T>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

inline std::string NameAt(const std::vector<std::string>& names, int index) {
  if (index < 0 || index >= static_cast<int>(names.size())) return "";
  return names[static_cast<std::size_t>(index)];
}

// Sets the yaw of `object`, keeping its pitch and roll.
inline void SetYaw(GameObject* object, float yawDegrees) {
  if (!object) return;
  Vec3 e = object->transform().eulerAngles();
  e.y = yawDegrees;
  object->transform().SetEulerAngles(e);
}

inline void PlayClip(GameObject* object, const std::string& clip) {
  if (!object) return;
  if (auto* anim = object->GetComponent<Animation>()) anim->Play(clip);
}

inline bool ClipPlaying(GameObject* object, const std::string& clip) {
  if (!object) return false;
  auto* anim = object->GetComponent<Animation>();
  return anim && anim->IsPlaying(clip);
}

// Dresses a model in the kit of team `index`; an index without a kit leaves
// the model as it is.
inline void ApplyKit(FigureRenderer* renderer, const std::vector<std::shared_ptr<Texture>>& kits, int index) {
  if (!renderer) return;
  auto tex = EntryAt(kits, index);
  if (!tex) return;
  if (!renderer->kit) renderer->kit = std::make_shared<Material>();
  renderer->kit->mainTexture = std::move(tex);
}

inline void ShowFlag(Image* image, const std::vector<std::shared_ptr<Sprite>>& flags, int index) {
  if (image) image->sprite = EntryAt(flags, index);
}

inline void ShowName(Text* text, const std::vector<std::string>& names, int index) {
  if (text) text->text = NameAt(names, index);
}

inline void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace kb::teamchoice
