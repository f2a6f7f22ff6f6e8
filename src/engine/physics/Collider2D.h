#pragma once
// 2D colliders: circle, box, polygon and edge chain. A collider becomes a shape of the nearest
// enabled Rigidbody2D on its object or above it, or of a static body of its own when there is
// none. Shapes follow the object's placement and scale relative to that body. A trigger
// collider reports overlaps (OnTrigger...) and does not push.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Physics2D;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

  // Used by the physics world and bodies.
  void Attach();
  void Detach();
  bool wantsBody() const;  // enabled in the physics world
  // Teleports an own static body and rebuilds shapes when the placement changed.
  void Sync();
  // The physics world is going away: drop every Box2D handle without touching them.
  void Forget();

 protected:
  // Maps a point of the collider's own space (offset already applied) to body space.
  struct Placement {
    Vec2 origin, ax{1, 0}, ay{0, 1};
    Vec2 operator()(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
    float RadiusScale() const { return std::max(ax.Length(), ay.Length()); }
    bool operator==(const Placement&) const = default;
  };
  virtual void AddShapes(const Placement& place) = 0;
  void AddShape(const b2Shape& s);
  void Rebuild();  // after a shape property changed
  // Adds a polygon (any simple outline; split into convex pieces as needed).
  void AddPolygon(const std::vector<Vec2>& bodyPoints);
  // Visits the common fields; rebuilds the shapes when they or the subclass's shape changed.
  void VisitBase(FieldVisitor& v, bool shapeChanged);

 private:
  Placement ComputePlacement() const;
  void BuildFixtures();
  void DestroyFixtures();
  Physics2D* physics_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* body_ = nullptr;
  bool ownsBody_ = false;
  bool physicsEnabled_ = false;
  std::vector<b2Fixture*> fixtures_;
  Placement placed_;
  unsigned syncedVersion_ = ~0u;
  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f, bounciness_ = 0, density_ = 1;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  void Fields(FieldVisitor& v) override;

 protected:
  void AddShapes(const Placement& place) override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);
  void Fields(FieldVisitor& v) override;

 protected:
  void AddShapes(const Placement& place) override;

 private:
  Vec2 size_{1, 1};
};

// A closed outline in the object's space; concave outlines are split into triangles.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p);
  void Fields(FieldVisitor& v) override;

 protected:
  void AddShapes(const Placement& place) override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// A chain of segments through the points, solid from both sides; it closes into a loop when the
// last point repeats the first.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p);
  void Fields(FieldVisitor& v) override;

 protected:
  void AddShapes(const Placement& place) override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
