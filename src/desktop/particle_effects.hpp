#pragma once
// The particles of the runtime's particle systems (the goal celebration): a
// burst when a system is played, a steady trickle while it plays, each particle
// falling under gravity and fading out. Renderer-only state: drawing cannot
// change play.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "desktop/gl_resources.hpp"
#include "platform/math.hpp"

namespace kb {
class ParticleSystem;
}

namespace kb::desktop {

class ParticleEffects {
 public:
  // Advances every particle by `dt` and emits from the systems shown this frame.
  void Update(const std::vector<ParticleSystem*>& systems, float dt, std::uint64_t frame);
  // Camera-facing quads of every particle for a view with this matrix.
  void AppendQuads(const Mat4& view, std::vector<Vertex>& out) const;
  bool empty() const { return particles_.empty(); }

 private:
  // Its own random sequence, never the game's.
  struct VisualRandom {
    std::uint32_t s = 0x9E3779B9u;
    float Next() {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      return static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
  };
  struct Particle {
    Vec3 pos, vel;
    Vec4 colour;
    float life, maxLife, size;
  };
  struct Emitter {
    int seenPlays = 0;
    float carry = 0.0f;
  };
  std::unordered_map<const ParticleSystem*, Emitter> emitters_;
  std::vector<Particle> particles_;
  VisualRandom rng_;
};

}  // namespace kb::desktop
