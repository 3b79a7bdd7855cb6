#pragma once
// The stadium around the pitch: stands with a crowd, sky, floodlights, the
// pitch surface with its markings and the goal frames' look. Pure decoration:
// nothing here takes part in play.
#include "content/pitch_layout.hpp"

namespace kb {
class Scene;
}

namespace kb::content {

// Adds the decorative objects (MeshRenderers) of the stadium to `scene`.
void DressStadium(Scene& scene, const PitchLayout& layout);

}  // namespace kb::content
