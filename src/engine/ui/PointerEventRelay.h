#pragma once
// The component through which the UI delivers pointer events to one object. It keeps entries,
// each for one event kind with a list of listeners; the event system calls every entry of the
// kind, listeners in the order they were added. Listeners may add or remove listeners while
// being called: the call goes over the list as it was when the event came.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Object;

enum class PointerEventType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Move = 11,
  BeginDrag = 13,
  EndDrag = 14,
};

struct PointerEventData {
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // since the last frame
  Vec2 pressPosition;  // where the press began
  Object* pointerPress = nullptr;  // the object that took the press (has the relay)
  Object* pointerCurrentRaycast = nullptr;  // the graphic's object under the pointer
  bool dragging = false;
};

class PointerEventRelay : public Component {
 public:
  using Callback = std::function<void(const PointerEventData&)>;
  using ListenerId = int;
  struct Listener {
    ListenerId id;
    Callback callback;
  };
  struct Entry {
    PointerEventType eventID;
    std::vector<Listener> listeners;
  };
  std::vector<Entry> triggers;

  // Adds to the first entry of the kind, creating it when there is none. The id removes it again.
  ListenerId AddListener(PointerEventType type, Callback callback);
  // False when no entry of the kind holds that listener.
  bool RemoveListener(PointerEventType type, ListenerId id);
  // Removes every entry of the kind.
  void RemoveAllListeners(PointerEventType type);
  bool HasEntry(PointerEventType type) const;
  size_t ListenerCount(PointerEventType type) const;

  void Dispatch(PointerEventType type, const PointerEventData& data);

 private:
  ListenerId nextId_ = 1;
};

}  // namespace engine
