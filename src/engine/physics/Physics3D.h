#pragma once
// A small 3D query world: box colliders and ray casts against them. A ray that starts inside a
// box does not hit that box.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class BoxCollider;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
};

class Physics3D : public System {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  explicit Physics3D(World&) {}
  // The nearest enabled box hit along direction within maxDistance; false for a zero direction.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity) const;
  void Add(BoxCollider* b);
  void Remove(BoxCollider* b);

 private:
  std::vector<BoxCollider*> boxes_;
};

// Ray casts in the current world.
class Physics {
 public:
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr,
                      float maxDistance = Physics3D::kInfinity);
};

}  // namespace engine
