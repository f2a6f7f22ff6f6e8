/*
 * Turns collider components into Box2D fixtures and keeps them in step with their fields and
 * transforms. Attach picks the body: that of the nearest Rigidbody2D on the object or its
 * ancestors whose body is enabled, or else a static body the collider owns. ComputePlacement then
 * maps the collider's local space into that body's space, and each subclass's AddShapes creates
 * fixtures from the result. Field changes destroy and rebuild the fixtures, Sync does so only when
 * the placement has really changed, and Detach undoes Attach.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace engine {

ENGINE_COMPONENT(CircleCollider2D);
ENGINE_COMPONENT(BoxCollider2D);
ENGINE_COMPONENT(PolygonCollider2D);
ENGINE_COMPONENT(EdgeCollider2D);

namespace {

// Degrees per radian: dividing by it turns the engine's degrees into Box2D's radians, so 90
// becomes about 1.571.
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
// Shapes are rebuilt only for real changes: a body writing its pose back moves its colliders'
// objects with it, and float noise from that must not reset their contacts.
constexpr float kPlacementTolerance = 1e-4f;

bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= kPlacementTolerance && std::fabs(a.y - b.y) <= kPlacementTolerance; }

// Twice the signed area of the triangle, positive when a, b, c run counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Drops points closer than Box2D can weld, keeping the first of each run.
std::vector<Vec2> Distinct(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  for (Vec2 p : in)
    if (out.empty() || Vec2::Distance(out.back(), p) > b2_linearSlop) out.push_back(p);
  return out;
}

// Expects counter-clockwise order. Every turn must be strictly to the left, so a point in the
// middle of a straight side also makes this false.
bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
  return true;
}

// Expects a counter-clockwise triangle; points on its border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple outline.
std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> p) {
  std::vector<std::array<Vec2, 3>> out;
  size_t guard = p.size() * p.size();
  while (p.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < p.size() && !clipped; ++i) {
      Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      // A corner that is straight or turns inward cannot be an ear.
      if (Cross(a, b, c) <= 0) continue;
      // An ear may be cut only if no other vertex lies in it. Vertices equal to one of its corners
      // are skipped, since the border test would count them as inside.
      bool empty = true;
      for (Vec2 q : p)
        if (!(q == a || q == b || q == c) && InTriangle(q, a, b, c)) { empty = false; break; }
      if (!empty) continue;
      out.push_back({a, b, c});
      // Only the tip b goes; a and c become neighbours. A square therefore gives one ear plus the
      // last three points, two triangles in all.
      p.erase(p.begin() + long(i));
      clipped = true;
    }
    if (!clipped) break;  // not a simple outline; keep what was found
  }
  if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
  return out;
}

}  // namespace

void Collider2D::SetTrigger(bool on) {
  isTrigger_ = on;
  // Fixtures take these values when they are created, so a change means building them again.
  // Before Attach, Rebuild does nothing and the value simply waits.
  Rebuild();
}
void Collider2D::SetOffset(Vec2 o) {
  offset_ = o;
  Rebuild();
}
void Collider2D::SetFriction(float f) {
  friction_ = std::max(0.0f, f);
  Rebuild();
}
void Collider2D::SetBounciness(float b) {
  bounciness_ = std::clamp(b, 0.0f, 1.0f);
  Rebuild();
}

// Destruction is deferred to the end of the frame, so an object awaiting it can still be active
// and is ruled out separately.
bool Collider2D::wantsBody() const {
  return physicsEnabled_ && gameObject()->activeInHierarchy() && !gameObject()->destroyPending();
}

void Collider2D::OnEnable() {
  physicsEnabled_ = true;
  Attach();
}

void Collider2D::OnDisable() {
  physicsEnabled_ = false;
  Detach();
}

void Collider2D::OnDestroy() {
  physicsEnabled_ = false;
  // Does nothing if OnDisable has already detached, because body_ is then null.
  Detach();
}

// Drops the pointers without calling Box2D or the rigidbody, unlike Detach, so it suits only a
// body that is gone or going. With body_ null, a later Attach starts afresh.
void Collider2D::Forget() {
  fixtures_.clear();
  body_ = nullptr;
  rigidbody_ = nullptr;
  physics_ = nullptr;
  ownsBody_ = false;
}

void Collider2D::Attach() {
  if (body_ || !physicsEnabled_) return;
  physics_ = &world().GetSystem<Physics2D>();
  // Walks from this object towards the root and stops at the first rigidbody with an enabled body,
  // so the nearest one wins.
  for (Transform* t = transform(); t && !rigidbody_; t = t->parent())
    for (Rigidbody2D* r : t->gameObject()->GetComponents<Rigidbody2D>())
      if (r->body() && r->body()->IsEnabled()) {
        rigidbody_ = r;
        break;
      }
  if (rigidbody_) {
    body_ = rigidbody_->body();
    rigidbody_->Attach(this);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = transform()->position();
    def.position = {p.x, p.y};
    def.angle = transform()->eulerAngles().z / kDeg;
    body_ = physics_->box2d().CreateBody(&def);
    ownsBody_ = true;
  }
  physics_->Add(this);
  // Recorded together with the build, so that Sync reacts only to later transform changes.
  syncedVersion_ = transform()->version();
  BuildFixtures();
}

void Collider2D::Detach() {
  if (!body_) return;
  // Fixtures go first, while their body still exists; destroying the body would free them and
  // leave fixtures_ dangling.
  DestroyFixtures();
  if (ownsBody_) physics_->box2d().DestroyBody(body_);
  if (rigidbody_) {
    rigidbody_->Detach(this);
    // Box2D recomputes a body's mass by itself when a fixture is destroyed, so the rigidbody's
    // mass is applied again afterwards.
    rigidbody_->ApplyMass();
  }
  physics_->Remove(this);
  body_ = nullptr;
  rigidbody_ = nullptr;
  ownsBody_ = false;
}

void Collider2D::Rebuild() {
  if (!body_) return;
  DestroyFixtures();
  BuildFixtures();
}

// Box2D bodies have no scale, so only the body's position and rotation are taken out and scale
// stays in the axes. With an unrotated transform at scale 2 that is also the body's, offset (1,0)
// gives origin (2,0), ax (2,0) and ay (0,2).
Collider2D::Placement Collider2D::ComputePlacement() const {
  const Transform* bt = rigidbody_ ? rigidbody_->transform() : transform();
  Vec3 bp = bt->position();
  // The negative angle undoes the body's rotation.
  float a = -bt->eulerAngles().z / kDeg;
  float c = std::cos(a), s = std::sin(a);
  auto toBody = [&](Vec2 p) {
    Vec3 w = transform()->TransformPoint({p.x, p.y, 0});
    Vec2 d{w.x - bp.x, w.y - bp.y};
    return Vec2{c * d.x - s * d.y, s * d.x + c * d.y};
  };
  Placement pl;
  pl.origin = toBody(offset_);
  // Images of one local unit along x and y, so the axes carry scale, rotation, mirroring and skew
  // from the parents.
  pl.ax = toBody(offset_ + Vec2{1, 0}) - pl.origin;
  pl.ay = toBody(offset_ + Vec2{0, 1}) - pl.origin;
  return pl;
}

void Collider2D::BuildFixtures() {
  placed_ = ComputePlacement();
  AddShapes(placed_);
  // Runs after the shapes are in, because creating fixtures with density also makes Box2D
  // recompute the mass; one call covers a whole rebuild.
  if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::DestroyFixtures() {
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
}

void Collider2D::Sync() {
  if (!body_) return;
  Transform* t = transform();
  if (t->version() == syncedVersion_) return;
  syncedVersion_ = t->version();
  // Only an owned body is moved here; a rigidbody's body is not this collider's to place.
  if (ownsBody_) {
    Vec3 p = t->position();
    body_->SetTransform({p.x, p.y}, t->eulerAngles().z / kDeg);
  }
  Placement now = ComputePlacement();
  // An owned body has just moved with the transform, so plain moves and turns leave the placement
  // as it was and the fixtures survive. A scale change does not, and rebuilds them.
  if (Near(now.origin, placed_.origin) && Near(now.ax, placed_.ax) && Near(now.ay, placed_.ay)) return;
  DestroyFixtures();
  BuildFixtures();
}

void Collider2D::AddShape(const b2Shape& s) {
  b2FixtureDef def;
  def.shape = &s;
  def.density = density_;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = isTrigger_;
  // Leads from a Box2D fixture back to its collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  // CreateFixture copies the shape, so callers can pass a local one.
  fixtures_.push_back(body_->CreateFixture(&def));
}

void Collider2D::AddPolygon(const std::vector<Vec2>& bodyPoints) {
  std::vector<Vec2> p = Distinct(bodyPoints);
  // The outline closes by itself, so a last point repeating the first would only add a side of no
  // length.
  if (p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= b2_linearSlop) p.pop_back();
  float area2 = 0;
  // Shoelace sum, twice the signed area: a unit square gives 2, or -2 when clockwise.
  for (size_t i = 0; i < p.size(); ++i) area2 += Cross({}, p[i], p[(i + 1) % p.size()]);
  if (p.size() < 3 || std::fabs(area2) < 1e-6f) {
    Log::Warningf("Collider on '{}' has no area; it collides with nothing", name());
    return;
  }
  // A mirroring scale or clockwise input arrives reversed; IsConvex and Triangulate both need
  // counter-clockwise order.
  if (area2 < 0) std::reverse(p.begin(), p.end());
  auto add = [&](const Vec2* pts, int n) {
    // Callers pass either an outline already checked against this limit or three points.
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = {pts[i].x, pts[i].y};
    b2PolygonShape shape;
    shape.Set(v, n);
    AddShape(shape);
  };
  // One fixture is enough for a small convex outline. Others are split: an L of six corners
  // becomes up to four triangles.
  if (p.size() <= size_t(b2_maxPolygonVertices) && IsConvex(p)) {
    add(p.data(), int(p.size()));
    return;
  }
  for (auto& tri : Triangulate(p)) {
    // Slivers would make Box2D fall back to a unit box; leave them out.
    if (Cross(tri[0], tri[1], tri[2]) < 1e-5f || Vec2::Distance(tri[0], tri[1]) <= b2_linearSlop ||
        Vec2::Distance(tri[1], tri[2]) <= b2_linearSlop || Vec2::Distance(tri[2], tri[0]) <= b2_linearSlop)
      continue;
    add(tri.data(), 3);
  }
}

// Writing fields out (saving, cloning) must not rebuild shapes: that would reset contacts.
void Collider2D::VisitBase(FieldVisitor& v, bool shapeChanged) {
  auto before = std::make_tuple(isTrigger_, offset_, friction_, bounciness_, density_);
  v("isTrigger", isTrigger_);
  v("offset", offset_);
  v("friction", friction_);
  v("bounciness", bounciness_);
  v("density", density_);
  if (shapeChanged || before != std::make_tuple(isTrigger_, offset_, friction_, bounciness_, density_)) Rebuild();
}

void Collider2D::Fields(FieldVisitor& v) { VisitBase(v, false); }

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}

void CircleCollider2D::Fields(FieldVisitor& v) {
  auto before = radius_;
  v("radius", radius_);
  // Only reports the change, so VisitBase rebuilds once after both the radius and the shared
  // fields have been read.
  VisitBase(v, before != radius_);
}

void CircleCollider2D::AddShapes(const Placement& place) {
  float r = radius_ * place.RadiusScale();
  // Negated rather than written as less-or-equal, so a NaN radius is turned away too.
  if (!(r > b2_linearSlop)) {
    Log::Warningf("Circle collider on '{}' has no radius; it collides with nothing", name());
    return;
  }
  b2CircleShape c;
  c.m_p = {place.origin.x, place.origin.y};
  c.m_radius = r;
  AddShape(c);
}

void BoxCollider2D::SetSize(Vec2 s) {
  size_ = s;
  Rebuild();
}

void BoxCollider2D::Fields(FieldVisitor& v) {
  auto before = size_;
  v("size", size_);
  VisitBase(v, before != size_);
}

void BoxCollider2D::AddShapes(const Placement& place) {
  // Size (2,4) gives corners from (-1,-2) to (1,2). Mapping each corner separately lets a skewed
  // parent turn the box into a parallelogram.
  Vec2 h = size_ / 2;
  AddPolygon({place({-h.x, -h.y}), place({h.x, -h.y}), place({h.x, h.y}), place({-h.x, h.y})});
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> p) {
  points_ = std::move(p);
  Rebuild();
}

void PolygonCollider2D::Fields(FieldVisitor& v) {
  auto before = points_;
  v("points", points_);
  VisitBase(v, before != points_);
}

void PolygonCollider2D::AddShapes(const Placement& place) {
  std::vector<Vec2> mapped;
  for (Vec2 p : points_) mapped.push_back(place(p));
  AddPolygon(mapped);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> p) {
  points_ = std::move(p);
  Rebuild();
}

void EdgeCollider2D::Fields(FieldVisitor& v) {
  auto before = points_;
  v("points", points_);
  VisitBase(v, before != points_);
}

// Separate two-sided segments: Box2D's chains collide from one side only.
void EdgeCollider2D::AddShapes(const Placement& place) {
  std::vector<Vec2> mapped;
  for (Vec2 p : points_) mapped.push_back(place(p));
  std::vector<Vec2> p = Distinct(mapped);
  if (p.size() < 2) {
    Log::Warningf("Edge collider on '{}' needs two distinct points; it collides with nothing", name());
    return;
  }
  // The line stays open: four points give three segments. To close it, the first point must be
  // repeated at the end.
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    b2EdgeShape e;
    e.SetTwoSided({p[i].x, p[i].y}, {p[i + 1].x, p[i + 1].y});
    AddShape(e);
  }
}

}  // namespace engine
