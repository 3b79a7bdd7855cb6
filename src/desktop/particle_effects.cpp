/*
 * Update emits new particles from the systems it is given, then moves and ages every particle,
 * including those emitted in the same call; AppendQuads turns the survivors into six vertices
 * each, without changing them. The link between frames is the per-system emitter state, which
 * remembers the play count last seen and the fraction of a particle still owed.
 */
#include "desktop/particle_effects.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render.hpp"
#include "platform/transform.hpp"

namespace kb::desktop {

void ParticleEffects::Update(const std::vector<ParticleSystem*>& systems, float dt, std::uint64_t frame) {
  for (ParticleSystem* ps : systems) {
    Emitter& e = emitters_[ps];
    const Vec3 origin = ps->transform().position();
    int burst = 0;
    // A system first met after it was played bursts at once, because its emitter starts at 0.
    // Several plays between two updates still give a single burst of 60.
    if (ps->playCount() > e.seenPlays) burst = 60;
    e.seenPlays = ps->playCount();
    if (ps->isPlaying()) {
      // The fraction carries over: at dt = 1/60 each frame adds 0.5, so one particle appears every
      // second frame.
      e.carry += dt * 30.0f;
      burst += static_cast<int>(e.carry);
      e.carry -= std::floor(e.carry);
    }
    for (int i = 0; i < burst && particles_.size() < 4000; ++i) {
      const float a = rng_.Range(0.0f, 6.2831853f);
      const float s = rng_.Range(1.0f, 5.0f);
      const float life = rng_.Range(0.8f, 1.6f);
      Vec4 c = ps->color;
      c.r = std::clamp(c.r * rng_.Range(0.8f, 1.2f), 0.0f, 1.0f);
      c.g = std::clamp(c.g * rng_.Range(0.8f, 1.2f), 0.0f, 1.0f);
      particles_.push_back({origin, {std::cos(a) * s, rng_.Range(3.0f, 8.0f), std::sin(a) * s}, c, life, life,
                           rng_.Range(0.12f, 0.25f)});
    }
  }
  // Emitters that went away.
  if (frame % 120 == 0) {
    const auto& live = systems;
    for (auto it = emitters_.begin(); it != emitters_.end();)
      it = std::find(live.begin(), live.end(), it->first) == live.end() ? emitters_.erase(it) : std::next(it);
  }
  for (Particle& p : particles_) {
    p.vel.y -= 9.8f * dt;
    p.pos += p.vel * dt;
    p.life -= dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life <= 0.0f; }),
                  particles_.end());
}

void ParticleEffects::AppendQuads(const Mat4& view, std::vector<Vertex>& out) const {
  // The first two columns of the inverse view are the camera's right and up axes in world space.
  const Mat4 inv = glm::inverse(view);
  const Vec3 right = Vec3(inv[0]), up = Vec3(inv[1]);
  out.reserve(out.size() + particles_.size() * 6);
  for (const Particle& p : particles_) {
    // Full alpha until half the life is left, then linear: 0.4 s left of 1.6 gives 0.5.
    const Vec4 c{p.colour.r, p.colour.g, p.colour.b, p.colour.a * std::clamp(p.life / p.maxLife * 2.0f, 0.0f, 1.0f)};
    const Vec3 r = right * p.size, u = up * p.size;
    const Vec3 q[4] = {p.pos - r - u, p.pos + r - u, p.pos + r + u, p.pos - r + u};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = {q[i].x, q[i].y, q[i].z, 0, 0, 0, uv[i][0], uv[i][1], Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  }
}

}  // namespace kb::desktop
