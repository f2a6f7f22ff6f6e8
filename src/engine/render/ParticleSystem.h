#pragma once
// Particles spawned in bursts and at a steady rate, moving in world space under gravity, sized and
// coloured over their life, drawn as tinted sprites (or solid squares without a sprite).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderable {
 public:
  struct Burst {
    float time = 0;
    int count = 10;
    void Fields(FieldVisitor& v);
  };

  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  float startLifetime = 1;
  float startSpeed = 3;
  float startSize = 0.3f;
  Color startColor = Color::White();
  float gravityModifier = 0;
  float emissionRate = 0;            // particles per second while playing
  std::vector<Burst> bursts;
  float shapeRadius = 0;             // spawn within this circle around the object
  float shapeAngle = 180;            // spread in degrees either side of the object's up direction
  float sizeOverLifetimeEnd = 1;     // size multiplier at the end of life (1 at birth)
  Color endColor = Color::White();   // colour multiplier at the end of life (white at birth)
  int maxParticles = 1000;
  SpriteRef sprite;

  void Play();
  // Stops emitting; live particles fade out over their lifetime unless clear.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing or with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void Render(RenderContext& ctx) override;
  bool visible() const override { return !particles_.empty(); }
  void WriteDrawState(DrawState& s) override;
  void Fields(FieldVisitor& v) override;

 private:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1;
  };
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0, emitDebt_ = 0;
  size_t nextBurst_ = 0;
  std::minstd_rand rng_{12345};  // its own numbers, so effects never shift the game's sequence
};

}  // namespace engine
