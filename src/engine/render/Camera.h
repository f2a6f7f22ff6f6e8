#pragma once
// Orthographic camera: orthographicSize is half the view's height in world units (10: the screen
// is 20 units tall). Screen points are pixels of the game area with the origin at the bottom-left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float orthographicSize = 10;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  int depth = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The first enabled camera tagged "MainCamera", else the first enabled camera, of the current
  // world; null when there is none.
  static Camera* main();

  // z of a screen point is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // A ray from the camera's plane through the screen point, along the camera's forward axis.
  Ray ScreenPointToRay(Vec2 screen) const;
  // World space to target pixels (y up) for a target of the given size.
  Mat4 WorldToPixels(int width, int height) const;
  float aspect() const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 private:
  Vec3 ViewToWorld(Vec3 view) const;
};

}  // namespace engine
