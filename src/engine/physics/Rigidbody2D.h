#pragma once
// A 2D body: dynamic (moved by velocity, forces and contacts), kinematic (moved by velocity
// only) or static. Colliders on its object and its children become its shapes. The body and its
// object share one pose: moving the object by code teleports the body, and the body's motion is
// written back to the object after every fixed step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D t);
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool on);
  float drag() const { return drag_; }  // linear damping
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  float mass() const { return mass_; }
  void SetMass(float m);
  void AddForce(Vec2 force);
  // The body's own pose (equal to the object's after each step).
  Vec2 position() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

  // Used by the physics world and colliders.
  b2Body* body() const { return body_; }
  void PushPose();
  void PullPose();
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void ApplyMass();
  // The physics world is going away: drop every Box2D handle without touching them.
  void Forget();

 private:
  void ReattachColliders(bool includeOwn);
  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  unsigned syncedVersion_ = ~0u;
  float syncedAngle_ = 0;  // radians, as last exchanged with the object
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vec2 pendingVelocity_{};
  float pendingAngular_ = 0;
  float gravityScale_ = 1, drag_ = 0, angularDrag_ = 0.05f, mass_ = 1;
  bool fixedRotation_ = false;
};

}  // namespace engine
