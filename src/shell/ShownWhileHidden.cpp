#include "shell/ShownWhileHidden.hpp"

#include "platform/game_object.hpp"

namespace kb {

void ShownWhileHidden::Sync() {
  if (!cover || !target) return;
  const bool shown = !cover->activeSelf();
  if (target->activeSelf() != shown) target->SetActive(shown);
}

}  // namespace kb
