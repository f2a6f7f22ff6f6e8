/*
 * Shows the dots in list order from an endless coroutine, hides them together and begins again.
 * Start hides them first so the opening cycle also begins with none shown.
 */
#include "loading/TheFirstLoading.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(TheFirstLoading);

void TheFirstLoading::Start() {
  HideAll();
  StartRoutine("Dots", Dots());
}

void TheFirstLoading::HideAll() {
  for (const auto& d : Dot)
    if (engine::Object* o = d.get()) o->SetActive(false);
}

engine::Routine TheFirstLoading::Dots() {
  bool logged = false;
  while (true) {
    if (Dot.empty()) {
      // A cycle with nothing to wait on would spin forever inside one frame.
      if (!logged) engine::Log::Error("TheFirstLoading: the Dot list is empty; nothing to animate");
      logged = true;
      co_await engine::NextFrame{};
      continue;
    }
    // A null entry still takes its 0.5 s, which keeps the rhythm. Three dots make a cycle of 3 x
    // 0.5 + 0.5 = 2 s.
    for (size_t i = 0; i < Dot.size(); ++i) {
      if (engine::Object* o = Dot[i].get()) o->SetActive(true);
      co_await engine::Seconds{0.5f};
    }
    HideAll();
    co_await engine::Seconds{0.5f};
  }
}

void TheFirstLoading::Fields(engine::FieldVisitor& v) { v("Dot", Dot); }
