/*
 * Ties one Box2D body to a component's settings and its object's transform. Setters store their
 * value and pass it on if a body exists; OnEnable creates the body from the stored values.
 * PushPose runs before a step and PullPose after it, and the transform version they record tells a
 * move made by code from one written by the body. Disabling switches the body off but keeps it,
 * while destroying frees it once its colliders have let go.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody2D);

namespace {
// Degrees per radian: multiply to get degrees, divide to get radians, so 90 / kDeg is about 1.571.
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

b2BodyType ToBox2d(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

float AngleOf(const Transform* t) { return t->eulerAngles().z / kDeg; }
}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  type_ = t;
  if (body_) {
    body_->SetType(ToBox2d(t));
    ApplyMass();
  }
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  pendingVelocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDeg : pendingAngular_; }

void Rigidbody2D::SetAngularVelocity(float dps) {
  pendingAngular_ = dps;
  if (body_) body_->SetAngularVelocity(dps / kDeg);
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::SetFixedRotation(bool on) {
  fixedRotation_ = on;
  if (body_) body_->SetFixedRotation(on);
}

void Rigidbody2D::SetDrag(float d) {
  drag_ = std::max(0.0f, d);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetMass(float m) {
  // The floor keeps the mass positive; Box2D would replace a mass of zero or less with 1.
  mass_ = std::max(1e-4f, m);
  ApplyMass();
}

void Rigidbody2D::AddForce(Vec2 f) {
  // The flag wakes a sleeping body. Without a body the force is dropped, not kept for later.
  if (body_) body_->ApplyForceToCenter({f.x, f.y}, true);
}

Vec2 Rigidbody2D::position() const {
  if (!body_) {
    Vec3 p = transform()->position();
    return {p.x, p.y};
  }
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

// Box2D derives mass from shape areas; the body's mass is a setting of its own, so the computed
// inertia is scaled to it.
void Rigidbody2D::ApplyMass() {
  if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
  // Starts again from the shapes, because the body still holds the mass set by the last call.
  // Shapes of mass 2 and inertia 0.5 with mass_ 6 give inertia 1.5; with no shape mass, the
  // inertia is a tenth of mass_.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  float shapeMass = md.mass;
  if (shapeMass > 0) md.I *= mass_ / shapeMass;
  else md.I = mass_ * 0.1f;
  md.mass = mass_;
  body_->SetMassData(&md);
}

void Rigidbody2D::OnEnable() {
  if (!body_) {
    physics_ = &world().GetSystem<Physics2D>();
    Vec3 p = transform()->position();
    b2BodyDef def;
    def.type = ToBox2d(type_);
    def.position = {p.x, p.y};
    def.angle = AngleOf(transform());
    def.linearVelocity = {pendingVelocity_.x, pendingVelocity_.y};
    def.angularVelocity = pendingAngular_ / kDeg;
    def.gravityScale = gravityScale_;
    def.fixedRotation = fixedRotation_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    body_ = physics_->box2d().CreateBody(&def);
    physics_->Add(this);
  } else {
    body_->SetEnabled(true);
  }
  syncedVersion_ = ~0u;  // the object may have moved while the body was off
  ReattachColliders(true);
  // Comes after the colliders, since adding a shape with density makes Box2D recompute the mass.
  ApplyMass();
}

void Rigidbody2D::OnDisable() {
  if (!body_) return;
  pendingVelocity_ = velocity();
  body_->SetEnabled(false);
  ReattachColliders(false);
}

void Rigidbody2D::OnDestroy() {
  if (!body_) return;
  body_->SetEnabled(false);  // so the colliders below look past this body
  ReattachColliders(false);
  physics_->Remove(this);
  // Box2D frees any fixtures still on the body, so the colliders must have detached by now.
  physics_->box2d().DestroyBody(body_);
  body_ = nullptr;
}

void Rigidbody2D::Forget() {
  body_ = nullptr;
  physics_ = nullptr;
  colliders_.clear();
}

// Colliders pick their body when attached; after this body comes or goes, every collider below
// it picks again.
void Rigidbody2D::ReattachColliders(bool includeOwn) {
  // A copy, because Detach(Collider2D*) erases from colliders_ and would break a loop over it.
  auto mine = colliders_;
  for (Collider2D* c : mine) c->Detach();
  if (includeOwn) {
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
      if (c->wantsBody()) {
        // The collider may sit on a body further up or on a static one of its own, and has to
        // leave it before choosing again.
        c->Detach();
        c->Attach();
      }
  } else {
    for (Collider2D* c : mine)
      if (c->wantsBody()) c->Attach();
  }
}

void Rigidbody2D::Attach(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void Rigidbody2D::Detach(Collider2D* c) { std::erase(colliders_, c); }

void Rigidbody2D::PushPose() {
  if (!body_ || !body_->IsEnabled()) return;
  Transform* t = transform();
  // An unchanged transform is skipped; otherwise each step would teleport the body and keep it
  // from sleeping.
  if (t->version() == syncedVersion_) return;
  Vec3 p = t->position();
  syncedAngle_ = AngleOf(t);
  body_->SetTransform({p.x, p.y}, syncedAngle_);
  // SetTransform does not wake a body, so one moved while asleep would hang where it was put.
  if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
  syncedVersion_ = t->version();
}

void Rigidbody2D::PullPose() {
  if (!body_ || !body_->IsEnabled() || type_ == RigidbodyType2D::Static || !body_->IsAwake()) return;
  Transform* t = transform();
  b2Vec2 bp = body_->GetPosition();
  Vec3 p = t->position();
  if (bp.x != p.x || bp.y != p.y) t->SetPosition({bp.x, bp.y, p.z});
  // Compared in radians with the last exchanged angle, not with the transform's, as converting to
  // degrees and back can change the last bits.
  float a = body_->GetAngle();
  // Only a turn made by the body is written, so code's own x and y angles stay as they were.
  if (!fixedRotation_ && a != syncedAngle_) {
    Vec3 e = t->eulerAngles();
    t->SetEulerAngles({e.x, e.y, a * kDeg});
    syncedAngle_ = a;
  }
  // Takes in the version changes made by the writes above, so the next PushPose does not treat
  // them as a move by code.
  syncedVersion_ = t->version();
}

void Rigidbody2D::Fields(FieldVisitor& v) {
  v("bodyType", type_);
  v("mass", mass_);
  v("drag", drag_);
  v("angularDrag", angularDrag_);
  v("gravityScale", gravityScale_);
  v("fixedRotation", fixedRotation_);
  // A visitor may have stored a number outside the enum; 7, for example, becomes Dynamic.
  if (int(type_) < 0 || int(type_) > 2) type_ = RigidbodyType2D::Dynamic;
  if (body_) {
    SetBodyType(type_);
    SetMass(mass_);
    SetDrag(drag_);
    SetAngularDrag(angularDrag_);
    SetGravityScale(gravityScale_);
    SetFixedRotation(fixedRotation_);
  }
}

}  // namespace engine
