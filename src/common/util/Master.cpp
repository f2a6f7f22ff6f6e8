/*
 * Stateless helpers for object lookup, time text, colour and canvas work, plus pointer listener
 * bookkeeping that does keep state. The relay removes a listener by the number it issued, while
 * callers hold only their callback, so adding records the pair in one shared list and removing
 * searches it. A listener added directly on a relay is not in that list, so removal by callback
 * cannot find it.
 */
#include "common/util/Master.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace VXO::Common {

namespace {
// The relay knows its listeners by number only; this remembers which callback each number is.
struct RelayListener {
  engine::Ref<engine::PointerEventRelay> relay;
  engine::PointerEventType type;
  CallbackId callback;
  engine::PointerEventRelay::ListenerId id;
};
std::vector<RelayListener>& RelayListeners() {
  static std::vector<RelayListener> list;
  // Pruning on every access keeps entries of dead relays from piling up, and no caller has to
  // announce that a relay is gone.
  std::erase_if(list, [](const RelayListener& r) { return !r.relay; });  // relays that went away
  return list;
}
}  // namespace

void Master::AddPointerRelayListener(engine::PointerEventRelay* relay, engine::PointerEventType eventType,
                                     PointerListener callback) {
  if (!relay || !callback) return;
  CallbackId who = callback.id();
  auto id = relay->AddListener(eventType, [callback](const engine::PointerEventData& d) { callback(d); });
  RelayListeners().push_back({relay, eventType, who, id});
}

void Master::RemovePointerRelayListener(engine::PointerEventRelay* relay, engine::PointerEventType eventType,
                                        const PointerListener& callback) {
  if (!relay) return;
  std::erase_if(RelayListeners(), [&](const RelayListener& r) {
    // Relay, event type and callback must all match. A callback added twice has two entries, and
    // both are removed.
    if (r.relay.get() != relay || r.type != eventType || r.callback != callback.id()) return false;
    // The relay is told before the entry is erased, because the entry holds the number it needs.
    relay->RemoveListener(eventType, r.id);
    return true;
  });
}

void Master::RemoveAllPointerRelayListener(engine::PointerEventRelay* relay, engine::PointerEventType eventType) {
  if (!relay) return;
  relay->RemoveAllListeners(eventType);
  // The relay has already dropped these listeners, so their records must go too or they would hold
  // stale numbers.
  std::erase_if(RelayListeners(),
                [&](const RelayListener& r) { return r.relay.get() == relay && r.type == eventType; });
}

engine::Object* Master::GetChildByName(engine::Transform* parent, std::string_view childName) {
  if (!parent) return nullptr;
  // The parent itself is tested first, so it can be the result. The search then goes depth first,
  // and the first match wins when names repeat.
  if (parent->gameObject()->name() == childName) return parent->gameObject();
  for (engine::Transform* c : parent->children())
    if (engine::Object* found = GetChildByName(c, childName)) return found;
  return nullptr;
}

std::string Master::ConvertSecond(int64_t second) {
  second = std::max<int64_t>(second, 0);
  // Each unit is reduced to its remainder within the next larger one. 90061 seconds gives d=1,
  // h=1, m=1, s=1, shown as "1d 01:01:01".
  const int64_t s = second % 60, m = second / 60 % 60, h = second / 3600 % 24, d = second / 86400;
  if (second < 60) return fmt::format("{:02}", s);
  if (second < 3600) return fmt::format("{:02}:{:02}", m, s);
  if (second < 86400) return fmt::format("{:02}:{:02}:{:02}", h, m, s);
  return fmt::format("{}d {:02}:{:02}:{:02}", d, h, m, s);
}

std::string Master::ConvertSecond2(int64_t second) {
  second = std::max<int64_t>(second, 0);
  return fmt::format("{:02}:{:02}", second / 60 % 60, second % 60);
}

std::string Master::ConvertSecondWithPara(int64_t second) {
  second = std::max<int64_t>(second, 0);
  const int64_t s = second % 60, m = second / 60 % 60, h = second / 3600;
  if (second < 60) return fmt::format("{}s", s);
  if (second < 3600) return fmt::format("{:02}m {:02}s", m, s);
  if (second < 86400) return fmt::format("{:02}h {:02}m {:02}s", h, m, s);
  return "> 2 days";
}

std::string Master::ConvertMinute(int64_t minute) {
  minute = std::max<int64_t>(minute, 0);
  const int64_t m = minute % 60, h = minute / 60 % 24, d = minute / 1440;
  if (minute < 60) return fmt::format("{}m", m);
  // Zero parts after the leading unit are left out: 1500 minutes gives "1d 1h" and 1445 gives "1d
  // 5m".
  std::string out = minute < 1440 ? fmt::format("{}h", minute / 60) : fmt::format("{}d", d);
  if (minute >= 1440 && h != 0) out += fmt::format(" {}h", h);
  if (m != 0) out += fmt::format(" {}m", m);
  return out;
}

bool Master::IsAndroid() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

bool Master::IsPortrait() { return engine::Screen::width() < engine::Screen::height(); }

void Master::ChangeAlpha(engine::Graphic* target, float a) {
  if (target) target->color.a = a;
}

void Master::ChangeAlpha(engine::SpriteRenderer* target, float a) {
  if (target) target->color.a = a;
}

std::string Master::ColorRichText(std::string_view st, std::string_view hexaColor) {
  return fmt::format("<color=#{}>{}</color>", hexaColor, st);
}

engine::Canvas* Master::GetTopmostCanvas(const engine::Component* component) {
  if (!component) return nullptr;
  engine::Canvas* top = nullptr;
  // The walk goes on to the root and each canvas found replaces the last, so the outermost one
  // remains. The component's own object counts as well.
  for (engine::Transform* t = component->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) top = c;
  return top;
}

engine::Canvas* Master::GetNearestCanvas(const engine::Component* component) {
  if (!component) return nullptr;
  return component->gameObject()->GetComponentInParent<engine::Canvas>();
}

bool Master::HasTouchScreen() { return engine::Input::GetMouseButton(0); }

void Master::SetPivot(engine::RectTransform* rectTransform, engine::Vec2 pivot) {
  if (!rectTransform) return;
  // Size and old pivot are read before SetPivot, since the shift is worked out from the state
  // before the change.
  const engine::Rect r = rectTransform->rect();
  const engine::Vec2 old = rectTransform->pivot();
  const engine::Vec3 scale = rectTransform->localScale();
  // Moves the position along with the pivot so the rectangle stays where it is drawn. With width
  // 100, scale 1 and pivot x going from 0 to 1, the shift is -100, and subtracting it moves the
  // position 100 to the right. The shift is rotated first because the local position is measured
  // along the parent's axes.
  const engine::Vec3 shift{(old.x - pivot.x) * r.width * scale.x, (old.y - pivot.y) * r.height * scale.y, 0};
  const engine::Vec3 local = rectTransform->localPosition();
  rectTransform->SetPivot(pivot);
  rectTransform->SetLocalPosition(local - rectTransform->localRotation() * shift);
}

}  // namespace VXO::Common
