/*
 * Keeps the enabled cameras in one list shared by all worlds, picks the main one from it, and
 * converts between world space and screen pixels. OnEnable and OnDisable maintain the list, and
 * main also drops references whose camera is gone. WorldToPixels and ScreenToWorldPoint must use
 * the same pixel scale, as one undoes the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace engine {
namespace {
// Enabled cameras in the order they were enabled; main() filters by world. Weak, because a world
// torn down as a whole frees its cameras without disabling them.
std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cams;
  return cams;
}
}  // namespace

ENGINE_COMPONENT(Camera);

void Camera::OnEnable() { Enabled().push_back(Ref<Camera>(this)); }
void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c.get() || c.get() == this; });
}

Camera* Camera::main() {
  World* w = World::Current();
  if (!w) return nullptr;
  Camera* first = nullptr;
  std::erase_if(Enabled(), [](const Ref<Camera>& c) { return !c.get(); });
  for (const Ref<Camera>& ref : Enabled()) {
    Camera* c = ref.get();
    if (&c->world() != w || !c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    // Only remembered, because a tagged camera may still follow.
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Mat4 Camera::WorldToPixels(int width, int height) const {
  // Pixels per world unit: size 10 and height 400 give 400 / 20 = 20, so on a target 600 wide a
  // point 3 units to the camera's right lands at x = 300 + 60 = 360. The lower bound keeps a size
  // of 0 from dividing by zero.
  float k = float(height) / (2.0f * std::max(orthographicSize, 1e-4f));
  Mat4 toPixels = Mat4::TRS({width * 0.5f, height * 0.5f, 0}, Quat::Identity(), {k, k, 1});
  // Unit scale leaves the camera's own scale out of the view, matching ViewToWorld.
  Mat4 view = Mat4::TRS(transform()->position(), transform()->rotation(), Vec3::One()).InverseAffine();
  return toPixels * view;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 p = WorldToPixels(Screen::width(), Screen::height()).MultiplyPoint(world);
  // The pixel matrix keeps view z unscaled: it is the distance in front of the camera.
  return p;
}

Vec3 Camera::ViewToWorld(Vec3 view) const { return transform()->position() + transform()->rotation() * view; }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float k = float(Screen::height()) / (2.0f * std::max(orthographicSize, 1e-4f));
  // Takes off the centre, then the scale: x = 360 gives (360 - 300) / 20 = 3.
  Vec3 view{(screen.x - Screen::width() * 0.5f) / k, (screen.y - Screen::height() * 0.5f) / k, screen.z};
  return ViewToWorld(view);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Ray r;
  r.origin = ScreenToWorldPoint({screen.x, screen.y, 0});
  r.direction = transform()->forward();
  return r;
}

void Camera::Fields(FieldVisitor& v) {
  v("orthographicSize", orthographicSize);
  v("backgroundColor", backgroundColor);
  v("depth", depth);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
}

}  // namespace engine
