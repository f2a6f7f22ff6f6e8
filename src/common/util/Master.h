#pragma once
// The framework's toolbox: pointer-relay listeners that can be removed by the callback that added
// them, hierarchy searches, time texts, colour and layout helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/events/Callback.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventRelay.h"

namespace engine {
class Canvas;
class Graphic;
class SpriteRenderer;
}  // namespace engine

namespace VXO::Common {

class Master {
 public:
  using PointerListener = Callback<void(const engine::PointerEventData&)>;

  // Adds to the relay's entry for the kind (made when missing).
  static void AddPointerRelayListener(engine::PointerEventRelay* relay, engine::PointerEventType eventType,
                                      PointerListener callback);
  // Takes the callback (every time it was added) out of that kind's entries.
  static void RemovePointerRelayListener(engine::PointerEventRelay* relay, engine::PointerEventType eventType,
                                         const PointerListener& callback);
  // Removes every entry of the kind.
  static void RemoveAllPointerRelayListener(engine::PointerEventRelay* relay, engine::PointerEventType eventType);

  // parent itself or its first descendant of that name, depth first, inactive ones included.
  static engine::Object* GetChildByName(engine::Transform* parent, std::string_view childName);
  // Every T under the roots of the active scene, inactive ones included.
  template <class T> static std::vector<T*> FindAllObjectsOfType() {
    std::vector<T*> out;
    engine::World* w = engine::World::Current();
    if (!w) return out;
    for (engine::Object* root : w->Roots(w->activeScene().handle)) {
      auto found = root->GetComponentsInChildren<T>(true);
      out.insert(out.end(), found.begin(), found.end());
    }
    return out;
  }

  // Time texts; negative inputs count as 0.
  static std::string ConvertSecond(int64_t second);
  static std::string ConvertSecond2(int64_t second);
  static std::string ConvertSecondWithPara(int64_t second);
  static std::string ConvertMinute(int64_t minute);

  static bool IsAndroid();
  static bool IsPortrait();

  // Sets the alpha, keeping the colour (images and text labels are graphics).
  static void ChangeAlpha(engine::Graphic* target, float a);
  static void ChangeAlpha(engine::SpriteRenderer* target, float a);
  static std::string ColorRichText(std::string_view st, std::string_view hexaColor);

  // The outermost / innermost canvas at or above the component; null when there is none.
  static engine::Canvas* GetTopmostCanvas(const engine::Component* component);
  static engine::Canvas* GetNearestCanvas(const engine::Component* component);

  static bool HasTouchScreen();
  // Moves the pivot without moving the rectangle.
  static void SetPivot(engine::RectTransform* rectTransform, engine::Vec2 pivot);
};

}  // namespace VXO::Common
