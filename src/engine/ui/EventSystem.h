#pragma once
// The UI pointer event system. Each frame, in the UI-events phase (before Starts and Updates), it
// ray-casts the primary pointer against the ray-cast-target graphics of every canvas, topmost
// drawn first, and delivers to the nearest pointer-event relay at or above the graphic hit:
// enter/exit and move while hovering; down on press; begin-drag/drag while held and moving after
// a down; on release up to the pressed object, then click when the release is over that same
// object, then end-drag. A press and release in one frame give down, up, click.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventRelay.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Graphic* graphic = nullptr;
  Object* gameObject = nullptr;
};

class EventSystem : public System {
 public:
  explicit EventSystem(World& w);
  ~EventSystem() override;

  // Every graphic under the screen point that takes the pointer, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
  // True when a UI graphic that takes ray casts is under the primary pointer.
  bool IsPointerOverGameObject() const;
  // The object that took the current press, while the pointer is held.
  Object* pressedObject() const { return pressed_.get() ? pressed_->gameObject() : nullptr; }
  bool enabled = true;

  void Process();

 private:
  PointerEventRelay* RelayUnder(Vec2 screen, Object** hitObject) const;
  World& world_;
  World::HookId hook_;
  Ref<PointerEventRelay> pressed_, hovered_;
  Vec2 lastPosition_, pressPosition_;
  bool dragging_ = false, havePosition_ = false;
};

}  // namespace engine
