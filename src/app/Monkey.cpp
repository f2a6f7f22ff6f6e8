/*
 * Feeds the game random pointer input from a PostFrame hook, one gesture at a time. StartGesture
 * chooses a start, an end and a length in frames and presses; OnFrameEnd then carries the pointer
 * along that line, lifts it, and counts down the pause Release drew before the next gesture. The
 * random choices share one generator, so adding, dropping or reordering a draw changes the rest of
 * a seeded run.
 */
#include "app/Monkey.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/assets/AssetLoader.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventRelay.h"

namespace tracetint {

Monkey::Monkey(engine::World& world, uint64_t seed) : world_(world), rng_(seed) {
  engine::Random::Seed(seed);
  world_.GetSystem<engine::EventSystem>();
  world_.GetSystem<engine::InputSystem>();
  hook_ = world_.AddHook(engine::Phase::PostFrame, [this] { OnFrameEnd(); });
}

Monkey::~Monkey() {
  // The hook calls into this object, so it has to go before the object does.
  world_.RemoveHook(hook_);
  if (held_) Release();  // whoever plays next starts with the finger up
}

std::string Monkey::Summary() const {
  return fmt::format("monkey: {} frames, {} presses ({} in the same frame as their release, {} on buttons, "
                     "{} distinct buttons), {} releases, {} moves past the screen's edge",
                     counts_.frames, counts_.presses, counts_.sameFrameTaps, counts_.buttonPresses,
                     buttonsPressed_.size(), counts_.releases, counts_.offScreen);
}

std::vector<Monkey::Button> Monkey::VisibleButtons() const {
  std::vector<Button> out;
  std::unordered_map<const engine::Object*, size_t> byRelay;
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  for (engine::Canvas* canvas : world_.FindObjectsOfType<engine::Canvas>()) {
    if (!canvas->isRootCanvas()) continue;
    canvas->UpdateLayout();
    const engine::Mat4 toPixels = canvas->ToPixels();
    for (const engine::Canvas::Entry& e : canvas->Graphics()) {
      if (!e.graphic->raycastTarget || !e.blocksRaycasts || e.alpha <= 0) continue;
      auto* relay = e.graphic->gameObject()->GetComponentInParent<engine::PointerEventRelay>();
      engine::RectTransform* rt = e.graphic->rectTransform();
      if (!relay || !rt) continue;
      const engine::Rect r = rt->rect();
      engine::Vec3 p = (toPixels * e.graphic->transform()->LocalToWorld())
                           .MultiplyPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
      // The centre decides: a button partly on screen with its centre outside is left out. Whether
      // something covers the point is not checked, so a press may land on what lies above.
      if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) continue;
      // One point per button: the last graphic drawn under its relay, which is on top.
      Button b{relay->gameObject()->name(), p.xy()};
      // The map keeps an index into `out` and not a pointer, because the vector moves its elements
      // as it grows.
      auto [it, fresh] = byRelay.try_emplace(relay->gameObject(), out.size());
      if (fresh) out.push_back(std::move(b));
      else out[it->second] = std::move(b);
    }
  }
  return out;
}

int Monkey::RandomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
bool Monkey::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

engine::Vec2 Monkey::RandomPoint(bool mayLeaveScreen) {
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  // A quarter of the screen on each side: with a width of 1000, x runs from -250 to 1250.
  const float margin = mayLeaveScreen ? 0.25f : 0;
  std::uniform_real_distribution<float> x(-margin * w, (1 + margin) * w), y(-margin * h, (1 + margin) * h);
  // Braces fix the order of the two draws, x before y; as arguments of a plain call the order
  // could differ between compilers.
  engine::Vec2 p{x(rng_), y(rng_)};
  if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) ++counts_.offScreen;
  return p;
}

void Monkey::Press(engine::Vec2 p) {
  pointer_ = p;
  held_ = true;
  heldFor_ = 0;
  ++counts_.presses;
  world_.GetSystem<engine::InputSystem>().PointerDown(p);
}

void Monkey::MoveTo(engine::Vec2 p) {
  pointer_ = p;
  world_.GetSystem<engine::InputSystem>().PointerMove(p);
}

// Lifts at the last point pressed or moved to. The pause is 0 to 20 frames, or 60 to 300 for about
// one release in twenty.
void Monkey::Release() {
  held_ = false;
  ++counts_.releases;
  world_.GetSystem<engine::InputSystem>().PointerUp(pointer_);
  // Mostly quick, sometimes long enough for panels, tweens and the hand pointer to run their course.
  waitFrames_ = Chance(0.05) ? RandomInt(60, 300) : RandomInt(0, 20);
}

void Monkey::StartGesture() {
  const double target = std::uniform_real_distribution<double>(0, 1)(rng_);
  bool onButton = false;
  if (target < 0.45) {
    std::vector<Button> buttons = VisibleButtons();
    if (!buttons.empty()) {
      // The least pressed button so far, so every button that shows up gets its turn.
      std::shuffle(buttons.begin(), buttons.end(), rng_);
      // Counts go by name, and a name not pressed yet counts 0. min_element returns the first of
      // equals, so the shuffle decides ties: with counts 3, 0 and 0, either zero may win.
      auto least = std::min_element(buttons.begin(), buttons.end(), [this](const Button& a, const Button& b) {
        auto count = [this](const std::string& n) {
          auto it = buttonsPressed_.find(n);
          return it == buttonsPressed_.end() ? 0 : it->second;
        };
        return count(a.name) < count(b.name);
      });
      from_ = least->centre;
      ++buttonsPressed_[least->name];
      ++counts_.buttonPresses;
      onButton = true;
    }
  }
  if (!onButton) from_ = RandomPoint(false);

  // `kind` splits into 15% instant taps, 45% short taps, 30% drags and 10% long holds or slow
  // drags.
  const double kind = std::uniform_real_distribution<double>(0, 1)(rng_);
  if (kind < 0.15) {
    // Down and up before the game sees a frame.
    Press(from_);
    ++counts_.sameFrameTaps;
    Release();
    return;
  }
  const float jitter = 12;
  std::uniform_real_distribution<float> j(-jitter, jitter);
  if (kind < 0.6) {
    holdFrames_ = RandomInt(1, 8);
    to_ = from_ + engine::Vec2{j(rng_), j(rng_)};
  } else if (kind < 0.9) {
    holdFrames_ = RandomInt(10, 90);
    to_ = RandomPoint(Chance(0.1));
  } else {
    holdFrames_ = RandomInt(90, 300);
    to_ = Chance(0.5) ? from_ + engine::Vec2{j(rng_), j(rng_)} : RandomPoint(Chance(0.1));
  }
  // Pressed last, once `to_` and `holdFrames_` are set, since the next OnFrameEnd steers by them.
  Press(from_);
}

void Monkey::OnFrameEnd() {
  // Frames wait for templates being read, however long the machine takes, so a level appears on
  // the same frame in every run.
  if (engine::AssetLoader* loader = world_.FindSystem<engine::AssetLoader>()) loader->WaitForReads();
  ++counts_.frames;
  if (held_) {
    ++heldFor_;
    // With a hold of 4 frames t is 0.25, 0.5, 0.75 and 1, so the line ends at `to_` on the frame
    // the finger lifts.
    const float t = std::min(1.0f, float(heldFor_) / float(std::max(1, holdFrames_)));
    engine::Vec2 p = engine::Vec2::Lerp(from_, to_, t);
    if (Chance(0.2)) p = p + engine::Vec2{float(RandomInt(-6, 6)), float(RandomInt(-6, 6))};
    MoveTo(p);
    if (heldFor_ >= holdFrames_) {
      // Now and then the finger slides off somewhere else just before it lifts.
      if (Chance(0.1)) MoveTo(RandomPoint(true));
      Release();
    }
    return;
  }
  // A pause of 3 lets three frames pass and starts the next gesture on the fourth after the
  // release.
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  StartGesture();
}

}  // namespace tracetint
