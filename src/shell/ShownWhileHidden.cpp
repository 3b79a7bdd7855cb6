/*
 * Polls the covers' own active flags; a null cover keeps the target hidden, an empty list leaves
 * it untouched.
 */
#include "shell/ShownWhileHidden.hpp"

#include "platform/game_object.hpp"

namespace kb {

void ShownWhileHidden::Sync() {
  if (covers.empty() || !target) return;
  bool shown = true;
  for (const GameObject* cover : covers) shown = shown && cover && !cover->activeSelf();
  if (target->activeSelf() != shown) target->SetActive(shown);
}

}  // namespace kb
