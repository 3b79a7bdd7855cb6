#include "presentation/SetShield.hpp"

#include "presentation/asset_paths.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb {

void SetShield::Start() {
  Image* image = GetComponent<Image>();
  if (!image) return;
  const std::string team = runtime().prefs().GetString(localOrVisiting);
  image->sprite = runtime().assets().Load<Sprite>(ShieldSpritePath(team));
  // An Image without a sprite would draw a flat box; no shield shows nothing.
  image->SetEnabled(image->sprite != nullptr);
}

}  // namespace kb
