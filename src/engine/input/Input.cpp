/*
 * Collects pointer, touch and key events as they arrive and turns them into one frame's input
 * state. Presses, releases, touches and keys wait in pending members until the world's Input hook
 * runs BeginFrame, which publishes them before the rest of the frame reads them; the pointer
 * position is written at once. The static Input functions read the current world's InputSystem,
 * which is made on first use. The screen size is kept apart from any world and shared by the whole
 * process.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {
namespace {
int gScreenW = Screen::kReferenceWidth;
int gScreenH = Screen::kReferenceHeight;
}  // namespace

int Screen::width() { return gScreenW; }
int Screen::height() { return gScreenH; }
void Screen::SetSize(int w, int h) {
  // Zero or negative sizes become 1, so code dividing by the width or height never divides by
  // zero.
  gScreenW = std::max(1, w);
  gScreenH = std::max(1, h);
}

InputSystem::InputSystem(World& w) : world_(w) {
  hook_ = w.AddHook(Phase::Input, [this] { BeginFrame(); });
}

// The hook holds a raw this, so it must not outlive the system.
InputSystem::~InputSystem() { world_.RemoveHook(hook_); }

void InputSystem::PointerDown(Vec2 screen) {
  pendingDown_ = true;
  position = screen;
  if (!touchSupported) TouchEvent(0, screen, TouchPhase::Began);
}

void InputSystem::PointerMove(Vec2 screen) {
  position = screen;
  // A mouse moving with no button held is only hovering, which a finger cannot do, so it makes no
  // touch.
  if (!touchSupported && button) TouchEvent(0, screen, TouchPhase::Moved);
}

void InputSystem::PointerUp(Vec2 screen) {
  pendingUp_ = true;
  position = screen;
  if (!touchSupported) TouchEvent(0, screen, TouchPhase::Ended);
}

void InputSystem::TouchEvent(int finger, Vec2 screen, TouchPhase phase) {
  // One pending entry per finger: moves from x 10 to 14 and then to 20 add up to a single delta of
  // 10.
  for (auto& t : pendingTouches_)
    if (t.fingerId == finger) {
      // Several events in one frame: a began stays began, an end wins.
      t.deltaPosition = t.deltaPosition + (screen - t.position);
      t.position = screen;
      if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) t.phase = phase;
      else if (t.phase != TouchPhase::Began) t.phase = phase;
      return;
    }
  Touch t;
  t.fingerId = finger;
  t.position = screen;
  // The first event since the last frame measures its delta from the published position; a finger
  // not listed there keeps a zero delta.
  for (auto& old : touches)
    if (old.fingerId == finger) t.deltaPosition = screen - old.position;
  t.phase = phase;
  pendingTouches_.push_back(t);
}

void InputSystem::KeyDown(KeyCode key) { pendingKeys_.push_back(key); }

void InputSystem::BeginFrame() {
  keysDown = std::move(pendingKeys_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  pendingKeys_.clear();
  buttonDown = pendingDown_;
  buttonUp = pendingUp_;
  if (pendingDown_) button = true;
  if (pendingUp_) button = false;
  pendingDown_ = pendingUp_ = false;

  // Touches: ended ones leave, held ones become stationary unless they moved.
  std::vector<Touch> next;
  for (auto& t : touches) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    Touch s = t;
    s.phase = TouchPhase::Stationary;
    s.deltaPosition = {};
    next.push_back(s);
  }
  for (auto& p : pendingTouches_) {
    auto it = std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
    if (it != next.end()) *it = p;
    else next.push_back(p);
  }
  pendingTouches_.clear();
  // Held touches were put in before new ones, so the finger that was already down is the one kept.
  if (!multiTouchEnabled && next.size() > 1) next.resize(1);
  touches = std::move(next);
}

namespace {
InputSystem& In() { return World::Get().GetSystem<InputSystem>(); }
}  // namespace

bool Input::GetMouseButtonDown(int b) { return b == 0 && In().buttonDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && In().buttonUp; }
// A press and release between two frames leave button false, so buttonDown is added to make the
// tap read as held for one frame.
bool Input::GetMouseButton(int b) { return b == 0 && (In().button || In().buttonDown); }
Vec3 Input::mousePosition() { return In().position; }
int Input::touchCount() { return int(In().touches.size()); }
Touch Input::GetTouch(int i) {
  auto& t = In().touches;
  // An index out of range gives a default Touch, which looks like finger 0 beginning; check
  // touchCount first.
  return i >= 0 && size_t(i) < t.size() ? t[size_t(i)] : Touch{};
}
bool Input::GetKeyDown(KeyCode key) {
  const auto& keys = In().keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
bool Input::multiTouchEnabled() { return In().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool on) { In().multiTouchEnabled = on; }

}  // namespace engine
