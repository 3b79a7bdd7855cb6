/*
 * Takes the position of the stored letter in a fixed list as the index into both texture lists, so
 * "c" gives index 2.
 */
#include "presentation/StadiumTextureController.hpp"

#include <string>

#include "game_base/pref_keys.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
void SetSlot(std::vector<std::shared_ptr<Material>>& slots, std::size_t slot,
             const std::vector<std::shared_ptr<Texture>>& textures, std::size_t index) {
  // Each write is checked alone, so a short list or null material leaves just that slot as it was.
  if (slot < slots.size() && slots[slot] && index < textures.size()) slots[slot]->mainTexture = textures[index];
}
}  // namespace

void StadiumTextureController::StadiumSelection() {
  const std::string letter = runtime().prefs().GetString(prefkeys::kStadium);
  static const char* const kLetters[] = {"a", "b", "c", "d", "e"};
  for (std::size_t i = 0; i < 5; ++i) {
    if (letter != kLetters[i]) continue;
    SetSlot(StadiumFloor, 0, StdTexture, i);
    SetSlot(StadiumFloor, 2, CrdTexture, i);
    return;
  }
}

}  // namespace kb
