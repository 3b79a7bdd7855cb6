/*
 * Finds the script entry in force at the current frame and writes its axes and keys into the input
 * state.
 */
#include "platform/scripted_input.hpp"

#include "platform/runtime.hpp"

namespace kb {

void ScriptedInput::Feed(InputState& input, Runtime& runtime) {
  const Entry* current = nullptr;
  // Entries may be added in any order: the latest fromFrame already reached wins, and on a tie the
  // one added last.
  for (const Entry& e : entries_)
    if (e.fromFrame <= runtime.time().frameCount && (!current || e.fromFrame >= current->fromFrame)) current = &e;
  // Before the first entry's frame the input is left untouched.
  if (!current) return;
  input.SetAxis("Horizontal", current->horizontal);
  input.SetAxis("Vertical", current->vertical);
  input.SetKey(Key::Space, current->pass);
  input.SetKey(Key::LeftControl, current->shoot);
}

}  // namespace kb
