/*
 * Rewrites the rotation at each LateUpdate, so earlier turns never last.
 */
#include "match/Sombra_Script.hpp"

#include "platform/game_object.hpp"

namespace kb {

void Sombra_Script::LateUpdate() { transform().SetRotation(EulerDegrees({-90.0f, 0.0f, 0.0f})); }

}  // namespace kb
