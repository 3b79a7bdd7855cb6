/*
 * Recolours both buttons from the mute flag; without a source they keep the colours they have.
 */
#include "shell/SwitchState.hpp"

#include "platform/audio.hpp"
#include "platform/ui.hpp"

namespace kb {

void SwitchState::Update() {
  if (!source) return;
  const bool on = !source->mute;
  if (onButton) onButton->color = on ? chosen : plain;
  if (offButton) offButton->color = on ? plain : chosen;
}

}  // namespace kb
