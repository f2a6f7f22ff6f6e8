#pragma once
// The 2D physics world of a World: a Box2D world stepped in every fixed step (0.02 s).
//
// Each step: object poses moved by code are pushed to their bodies (a teleport), colliders whose
// placement or scale changed rebuild their shapes, the world steps, moved bodies write their
// poses back to their objects, and then the contacts that began or ended are delivered to
// ContactHandler2D components. Box2D's callbacks only record; nothing changes inside them.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class b2World;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;

class Physics2D : public System {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit Physics2D(World& w);
  ~Physics2D() override;

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  // One step of dt seconds (the fixed-step hook calls it with 0.02).
  void Step(float dt);

  // Used by bodies and colliders.
  b2World& box2d() { return *world_; }
  void Add(Rigidbody2D* r);
  void Remove(Rigidbody2D* r);
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void OnContact(b2Fixture* a, b2Fixture* b, bool begin);

 private:
  struct Event {
    Ref<Collider2D> a, b;
    bool begin;
    bool trigger;
  };
  void Deliver(const Event& e);

  World& owner_;
  std::unique_ptr<b2World> world_;
  struct Listener;
  std::unique_ptr<Listener> listener_;
  World::HookId hook_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Event> events_;
  // Colliders can have several fixtures; a pair touches while any of its fixture pairs does.
  std::map<std::pair<Collider2D*, Collider2D*>, int> touching_;
};

}  // namespace engine
