/*
 * Runs a Box2D world from a fixed-update hook and condenses its fixture contacts into one enter
 * and one exit per collider pair. Bodies and colliders register as raw pointers, so they have to
 * be removed before they are freed. Box2D can report an ended contact outside a step too, when a
 * touching fixture is destroyed; OnContact therefore just counts and queues, and Step delivers the
 * queue after poses are written back.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactHandler2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

struct Physics2D::Listener final : b2ContactListener {
  Physics2D& p;
  explicit Listener(Physics2D& owner) : p(owner) {}
  void BeginContact(b2Contact* c) override { p.OnContact(c->GetFixtureA(), c->GetFixtureB(), true); }
  void EndContact(b2Contact* c) override { p.OnContact(c->GetFixtureA(), c->GetFixtureB(), false); }
};

Physics2D::Physics2D(World& w)
    : owner_(w), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
  world_->SetContactListener(listener_.get());
  hook_ = w.AddHook(Phase::FixedUpdate, [this] { Step(Time::fixedDeltaTime()); });
}

Physics2D::~Physics2D() {
  owner_.RemoveHook(hook_);
  // listener_ is declared after world_ and so is destroyed before it; clearing the pointer keeps
  // the world from holding a dangling listener meanwhile.
  world_->SetContactListener(nullptr);
  // Bodies and colliders outlive the system only while the world tears down without callbacks;
  // they must not reach into the Box2D world after this.
  for (Rigidbody2D* r : bodies_) r->Forget();
  for (Collider2D* c : colliders_) c->Forget();
}

Vec2 Physics2D::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

void Physics2D::Add(Rigidbody2D* r) {
  if (std::find(bodies_.begin(), bodies_.end(), r) == bodies_.end()) bodies_.push_back(r);
}
void Physics2D::Remove(Rigidbody2D* r) { std::erase(bodies_, r); }
void Physics2D::Add(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void Physics2D::Remove(Collider2D* c) { std::erase(colliders_, c); }

void Physics2D::OnContact(b2Fixture* fa, b2Fixture* fb, bool begin) {
  auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
  auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
  if (!a || !b || a == b) return;
  // Box2D may report the two fixtures in either order; sorting by address gives both orders the
  // same counter.
  if (b < a) std::swap(a, b);
  auto key = std::make_pair(a, b);
  bool trigger = fa->IsSensor() || fb->IsSensor();
  if (begin) {
    // A box resting on two triangles of one split polygon counts 1, then 2, and queues one enter;
    // leaving them counts 1, then 0, and queues one exit.
    if (++touching_[key] == 1) events_.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), true, trigger});
  } else if (auto it = touching_.find(key); it != touching_.end() && --it->second <= 0) {
    touching_.erase(it);
    // Records made while a collider is being destroyed: its handle already reads empty.
    events_.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), false, trigger});
  }
}

void Physics2D::Step(float dt) {
  for (Rigidbody2D* r : bodies_) r->PushPose();
  for (Collider2D* c : colliders_) c->Sync();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* r : bodies_) r->PullPose();
  // Handlers may enable, disable or destroy colliders; what that records waits for the next step.
  std::vector<Event> events;
  events.swap(events_);
  for (auto& e : events) Deliver(e);
}

void Physics2D::Deliver(const Event& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  auto send = [&](Collider2D* self, Collider2D* other) {
    if (!self) return;
    std::vector<std::pair<Component*, LifeToken>> targets;
    // Handlers may add or remove components, which would upset a walk over the live list, so this
    // takes a snapshot. The life token is tested before the pointer is used, since an earlier
    // handler may have destroyed that component.
    for (auto& c : self->gameObject()->components()) targets.emplace_back(c.get(), c->life());
    for (auto& [c, life] : targets) {
      if (!life->alive || !c->isActiveAndEnabled()) continue;
      auto* h = dynamic_cast<ContactHandler2D*>(c);
      if (!h) continue;
      if (e.trigger) {
        e.begin ? h->OnTriggerEnter2D(other) : h->OnTriggerExit2D(other);
      } else {
        Collision2D col{other, self, other ? other->attachedRigidbody() : nullptr};
        e.begin ? h->OnCollisionEnter2D(col) : h->OnCollisionExit2D(col);
      }
    }
  };
  send(a, b);
  send(b, a);
}

}  // namespace engine
