/*
 * Turns the pointer's state into UI events once per frame, from a hook in the UI-events phase.
 * Process finds the relay under the pointer through RelayUnder and RaycastAll, then sends hover,
 * press, drag and release events in that order. The hovered and pressed relays, the last position
 * and the drag flag carry over between frames, which is how changes are noticed.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem::EventSystem(World& w) : world_(w) {
  hook_ = w.AddHook(Phase::UIEvents, [this] { Process(); });
}

// The hook's lambda holds this, so it must not outlive the system.
EventSystem::~EventSystem() { world_.RemoveHook(hook_); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<RaycastResult> out;
  std::vector<Renderable*> order = RenderSystem::DrawOrder(world_, Camera::main());
  // Both loops run backwards over drawing order, so the first hit is the graphic drawn last, on
  // top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* canvas = dynamic_cast<Canvas*>(*it);
    if (!canvas) continue;
    canvas->UpdateLayout();
    Mat4 toPixels = canvas->ToPixels();
    auto graphics = canvas->Graphics();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!g->graphic->raycastTarget || !g->blocksRaycasts) continue;
      // Screen point into the graphic's plane: back through the matrix, then along the view axis.
      Mat4 inv = (toPixels * g->graphic->transform()->LocalToWorld()).InverseAffine();
      Vec3 local = inv.MultiplyPoint({screen.x, screen.y, 0});
      Vec3 axis = inv.MultiplyVector({0, 0, 1});
      // Slides the point along the view axis until z is 0: with local.z 6 and axis.z 2 it takes
      // off three axis lengths. When the graphic is seen edge-on, axis.z is near 0 and the
      // division is skipped.
      if (std::fabs(axis.z) > 1e-8f) local -= axis * (local.z / axis.z);
      if (g->graphic->HitTest(local.xy())) out.push_back({g->graphic, g->graphic->gameObject()});
    }
  }
  return out;
}

bool EventSystem::IsPointerOverGameObject() const {
  return !RaycastAll(world_.GetSystem<InputSystem>().position).empty();
}

PointerEventRelay* EventSystem::RelayUnder(Vec2 screen, Object** hitObject) const {
  auto hits = RaycastAll(screen);
  *hitObject = hits.empty() ? nullptr : hits.front().gameObject;
  if (hits.empty()) return nullptr;
  // The topmost graphic takes the pointer; its event goes to the nearest relay at or above it.
  return hits.front().gameObject->GetComponentInParent<PointerEventRelay>();
}

void EventSystem::Process() {
  if (!enabled) return;
  InputSystem& in = world_.GetSystem<InputSystem>();
  Vec2 pos = in.position;
  // The first frame has no earlier position, so it reports no movement instead of a jump from the
  // origin.
  Vec2 delta = havePosition_ ? pos - lastPosition_ : Vec2{};
  bool moved = havePosition_ && delta.SqrLength() > 0;
  lastPosition_ = pos;
  havePosition_ = true;

  Object* hitObject = nullptr;
  PointerEventRelay* over = RelayUnder(pos, &hitObject);
  // An inactive relay counts as no relay; the search does not go on to one higher up.
  if (over && !over->isActiveAndEnabled()) over = nullptr;

  PointerEventData data;
  data.position = pos;
  data.delta = delta;
  data.pressPosition = pressPosition_;
  data.pointerCurrentRaycast = hitObject;
  data.pointerPress = pressedObject();
  data.dragging = dragging_;
  // Each call may change the scene: targets are held weakly and looked at again before use.
  auto send = [&](const Ref<PointerEventRelay>& target, PointerEventType type) {
    if (PointerEventRelay* r = target.get()) r->Dispatch(type, data);
  };

  Ref<PointerEventRelay> overRef(over);
  if (hovered_.get() != over) {
    send(hovered_, PointerEventType::PointerExit);
    hovered_ = overRef;
    send(hovered_, PointerEventType::PointerEnter);
  } else if (moved) {
    send(hovered_, PointerEventType::Move);
  }

  if (in.buttonDown) {
    pressed_ = overRef;
    pressPosition_ = pos;
    dragging_ = false;
    data.pressPosition = pos;
    // Refreshed because data was filled before this press was recorded.
    data.pointerPress = pressedObject();
    send(pressed_, PointerEventType::PointerDown);
  } else if (in.button && pressed_.get() && moved) {
    // The first movement after a press sends BeginDrag and then Drag in the same frame. The press
    // frame itself never gets here, as it takes the branch above.
    if (!dragging_) {
      dragging_ = true;
      data.dragging = true;
      send(pressed_, PointerEventType::BeginDrag);
    }
    send(pressed_, PointerEventType::Drag);
  }

  if (in.buttonUp) {
    Ref<PointerEventRelay> released = pressed_;
    // Cleared before the sends, so pressedObject() is already null inside the release callbacks,
    // while data.pointerPress keeps the value taken earlier.
    pressed_.reset();
    send(released, PointerEventType::PointerUp);
    // Relays are compared, not graphics, so pressing one child and releasing over another child of
    // the same relay still clicks.
    if (released.get() && released.get() == over) send(released, PointerEventType::PointerClick);
    if (dragging_) send(released, PointerEventType::EndDrag);
    dragging_ = false;
  }
}

}  // namespace engine
