/*
 * Simulates particles on the CPU and draws them as one mesh of quads facing along z. Update passes
 * the frame time to Simulate, which ages, moves and removes the live particles before it emits new
 * ones, so a newborn is first drawn where it spawned. Play and Stop only steer emission, and
 * particles already alive carry on under either unless Stop is told to clear them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/DrawState.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

void ParticleSystem::Burst::Fields(FieldVisitor& v) {
  v("time", time);
  v("count", count);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Vec3 origin = transform()->position();
  float baseAngle = transform()->eulerAngles().z + 90;  // the object's up direction
  // At the cap the rest of the request is dropped, not postponed.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // With an unrotated object and shapeAngle 15, directions fall between 75 and 105 degrees; 180
    // covers the full circle.
    float a = (baseAngle + (unit(rng_) * 2 - 1) * shapeAngle) * kDeg2Rad;
    Vec3 dir{std::cos(a), std::sin(a), 0};
    // The square root spreads spawns evenly over the area: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the disc.
    float r = shapeRadius * std::sqrt(unit(rng_));
    p.position = origin + dir * r;
    p.velocity = dir * startSpeed;
    // Render divides age by lifetime, so it must stay above zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= 9.81f * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  // Removing the expired here keeps age / lifetime below 1 when drawing.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  time_ += dt;
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
  // Fractions of a particle carry over between frames: at 10 per second and steps of 0.016 s the
  // debt grows by 0.16, so the seventh step emits one and keeps 0.12. The burst loop above stops
  // at the first entry still to come, so bursts must be listed in ascending time.
  emitDebt_ += emissionRate * dt;
  int n = int(emitDebt_);
  emitDebt_ -= float(n);
  Emit(n);
  if (time_ >= duration) {
    if (looping) {
      // Subtracting instead of zeroing keeps the overshoot, so the loop's rhythm does not drift
      // with frame length.
      time_ -= duration;
      nextBurst_ = 0;
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Render(RenderContext& ctx) {
  std::vector<Vertex> verts;
  std::vector<int> idx;
  verts.reserve(particles_.size() * 4);
  idx.reserve(particles_.size() * 6);
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  for (const auto& p : particles_) {
    float t = p.age / p.lifetime;
    float h = startSize * Lerp(1, sizeOverLifetimeEnd, t) * 0.5f;
    Color c = startColor * Color::Lerp(Color::White(), endColor, t);
    int b = int(verts.size());
    // Corners run bottom left, top left, top right, bottom right; the upper ones take the smaller
    // v, as v grows downwards in the picture.
    verts.push_back({p.position + Vec3{-h, -h, 0}, {uv.x, uv.y + uv.height}, c});
    verts.push_back({p.position + Vec3{-h, h, 0}, {uv.x, uv.y}, c});
    verts.push_back({p.position + Vec3{h, h, 0}, {uv.x + uv.width, uv.y}, c});
    verts.push_back({p.position + Vec3{h, -h, 0}, {uv.x + uv.width, uv.y + uv.height}, c});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  ctx.DrawTriangles(sprite ? sprite->texture.get() : nullptr, verts, idx);
}

void ParticleSystem::WriteDrawState(DrawState& s) {
  Renderable::WriteDrawState(s);
  // What each particle is drawn as, so ageing that changes neither size nor colour keeps the frame.
  s.Add(particles_.size());
  for (const auto& p : particles_) {
    const float t = p.age / p.lifetime;
    s.Add(p.position);
    s.Add(startSize * Lerp(1, sizeOverLifetimeEnd, t));
    s.Add(startColor * Color::Lerp(Color::White(), endColor, t));
  }
  s.Add(sprite.get());
}

void ParticleSystem::Fields(FieldVisitor& v) {
  v("duration", duration);
  v("looping", looping);
  v("playOnAwake", playOnAwake);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("gravityModifier", gravityModifier);
  v("emissionRate", emissionRate);
  v("bursts", bursts);
  v("shapeRadius", shapeRadius);
  v("shapeAngle", shapeAngle);
  v("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
  v("endColor", endColor);
  v("maxParticles", maxParticles);
  v("sprite", sprite);
  SortingFields(v);
}

}  // namespace engine
