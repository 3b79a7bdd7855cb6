#include "shell/KeyTriggerWithPlayer.hpp"

#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "shell/Game_Manager_Tarvo.hpp"

namespace kb {

void KeyTriggerWithPlayer::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(kCollectorTag)) return;
  // Two footballers entering in the same physics step collect one key.
  if (!gameObject().activeSelf()) return;
  gameObject().SetActive(false);
  if (Game_Manager_Tarvo* level = Game_Manager_Tarvo::instance(runtime())) level->CollectKeyByPlayer();
}

}  // namespace kb
