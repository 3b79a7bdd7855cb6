#pragma once
// The stadium around the pitch: stands with a crowd, sky, floodlights, the
// pitch surface with its markings and the goal frames' look. Pure decoration:
// nothing here takes part in play.
#include "content/pitch_layout.hpp"
#include "platform/math.hpp"

namespace kb {
class Scene;
}

namespace kb::content {

// Adds the decorative objects (MeshRenderers) of the stadium to `scene`.
void DressStadium(Scene& scene, const PitchLayout& layout);

// The layer of what stands around the pitch (the ground beyond the grass,
// the catch net, the stands, the floodlights, the sky): views of the pitch
// alone, as the mini-map, leave it out.
inline constexpr int kStadiumLayer = 1;

// The sky's colour at the horizon: the stadium's cameras clear to it, as the
// sky dome covers only what lies above the horizon.
inline constexpr Vec4 kSkyHorizon{0.78f, 0.86f, 0.95f, 1.0f};

}  // namespace kb::content
