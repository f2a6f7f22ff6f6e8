// One frame of a busy scene: 2,000 objects with one trivial update each, 500 running tweens and
// 200 routines waiting. Each part is also measured alone so the figures read per object and
// per tween (counters "per_object", "per_tween", "per_routine": seconds per item, inverted rate).
// Goal on one core: at most 50 ns per object update and 100 ns per tween update.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kTweens = 500;
constexpr int kRoutines = 200;
constexpr float kFrame = 1.0f / 60.0f;

class Ticker : public engine::Component {
 public:
  void Update() override { ++ticks; }
  long long ticks = 0;
};

engine::Routine WaitLong() {
  while (true) co_await engine::Seconds{1000.0f};
}

struct Scene {
  engine::World world;
  std::vector<Ticker*> tickers;
  std::vector<engine::Transform*> animated;
  float value = 0;

  Scene(int objects, int tweenTargets) {
    for (int i = 0; i < objects; ++i) {
      engine::Object* o = world.CreateObject("ticker");
      tickers.push_back(o->AddComponent<Ticker>());
    }
    for (int i = 0; i < tweenTargets; ++i) animated.push_back(world.CreateObject("animated")->transform());
    world.Step(kFrame);  // Starts run once
  }

  // A mix of what the game animates: moves, scales, rotations and plain values, all endless.
  void StartTweens(int n) {
    using engine::Tween;
    for (int i = 0; i < n; ++i) {
      engine::Transform* t = animated[size_t(i) % animated.size()];
      Tween tw;
      switch (i % 4) {
        case 0: tw = Tween::LocalMove(t, {1, 2, 0}, 0.5f + 0.001f * float(i)); break;
        case 1: tw = Tween::LocalScale(t, 1.2f, 0.4f); break;
        case 2: tw = Tween::LocalRotate(t, {0, 0, 90}, 0.6f); break;
        default: tw = Tween::Value(0, 1, 0.3f, [this](float v) { value = v; }); break;
      }
      tw.SetLoops(-1, engine::LoopType::Yoyo);
    }
  }

  void StartRoutines(int n) {
    for (int i = 0; i < n; ++i) tickers[size_t(i) % tickers.size()]->StartRoutine(WaitLong());
  }
};

void PerItem(benchmark::State& state, const char* name, int items) {
  state.counters[name] = benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

// The whole frame as the game runs it.
void BM_Frame(benchmark::State& state) {
  Scene scene(kObjects, kTweens);
  scene.StartTweens(kTweens);
  scene.StartRoutines(kRoutines);
  for (auto _ : state) scene.world.Step(kFrame);
  benchmark::DoNotOptimize(scene.tickers[0]->ticks);
}
BENCHMARK(BM_Frame);

// Frames of 2,000 updating objects and nothing else (an empty frame's cost is below for reference).
void BM_ObjectUpdates(benchmark::State& state) {
  Scene scene(kObjects, 0);
  for (auto _ : state) scene.world.Step(kFrame);
  benchmark::DoNotOptimize(scene.tickers[0]->ticks);
  PerItem(state, "per_object", kObjects);
}
BENCHMARK(BM_ObjectUpdates);

void BM_EmptyFrame(benchmark::State& state) {
  Scene scene(0, 0);
  for (auto _ : state) scene.world.Step(kFrame);
}
BENCHMARK(BM_EmptyFrame);

// The tween phase alone: 500 tweens on 500 transforms.
void BM_TweenStep(benchmark::State& state) {
  Scene scene(0, kTweens);
  scene.StartTweens(kTweens);
  auto& tweens = scene.world.GetSystem<engine::TweenSystem>();
  for (auto _ : state) tweens.Step(kFrame, kFrame);
  benchmark::DoNotOptimize(scene.value);
  PerItem(state, "per_tween", kTweens);
}
BENCHMARK(BM_TweenStep);

// 200 routines waiting on scaled time, resumed by nobody: the scheduler's cost per waiter.
void BM_WaitingRoutines(benchmark::State& state) {
  Scene scene(kRoutines, 0);
  scene.StartRoutines(kRoutines);
  for (auto _ : state) scene.world.Step(kFrame);
  PerItem(state, "per_routine", kRoutines);
}
BENCHMARK(BM_WaitingRoutines);

}  // namespace

BENCHMARK_MAIN();
