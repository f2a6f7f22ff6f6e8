#pragma once
// The root of a UI tree. Screen overlay: drawn over everything in pixels; screen-space camera:
// placed in front of its camera (the main camera when none is set); world space: where its own
// transform puts it. Except in world space the canvas sizes its rectangle so the screen is
// referenceHeight canvas units tall (1920), whatever the pixel size.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Renderable {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  float referenceHeight = 1920;

  bool isRootCanvas() const;
  // Pixels per canvas unit on the screen.
  float scaleFactor() const;
  // The camera this canvas is seen through; null for an overlay.
  Camera* viewCamera() const;
  // Canvas (world) space to screen pixels, y up.
  Mat4 ToPixels() const;
  // Places and sizes the canvas for the current screen; the render and event systems call it.
  void UpdateLayout();

  struct Entry {
    Graphic* graphic;
    float alpha;          // product of the group alphas above it
    bool blocksRaycasts;  // false when a group above lets the pointer through
  };
  // Active, enabled graphics in drawing order (hierarchy order). The tree is walked again only
  // after the world's hierarchy changed; opacities and enabled flags are read on every call.
  std::vector<Entry> Graphics() const;

  void Awake() override;
  bool overlay() const override { return viewCamera() == nullptr; }
  bool visible() const override { return isRootCanvas(); }
  void Render(RenderContext& ctx) override;
  bool CoversView(const RenderContext& ctx) override;
  void WriteDrawState(DrawState& s) override;
  void Fields(FieldVisitor& v) override;

 private:
  // The tree as last walked: the groups each object brings (a scope, inside its parent's scope;
  // objects without a group share their parent's) and each graphic with the scope it lies in.
  struct Scope {
    int parent;  // -1: none above
    std::vector<CanvasGroup*> groups;
  };
  struct Placed {
    Graphic* graphic;
    int scope;  // -1: under no group
  };
  void Walk() const;
  void WalkFrom(Transform* t, int scope) const;
  mutable unsigned long long walked_ = ~0ull;
  mutable bool root_ = false;
  mutable std::vector<Scope> scopes_;
  mutable std::vector<Placed> placed_;

  // Index of the last graphic that hides the whole target; entries.size() when none does.
  static size_t LastCover(const RenderContext& ctx, const std::vector<Entry>& entries);
};

}  // namespace engine
