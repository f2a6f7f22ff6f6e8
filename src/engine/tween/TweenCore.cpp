#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Frame times add up in float steps; a hair short of the end still counts as the end.
constexpr double kEpsilon = 1e-6;
// Tiny loops over a long frame are caught up at most this many at a time.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

double TweenCore::TotalDuration() const {
  if (duration <= 0) return delay;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return double(delay) + double(duration) * std::max(loops, 1);
}

bool TweenCore::Animates(const Liveness* t) const { return t && target.get() == t; }

float TweenCore::Step(float dt) {
  if (dead()) return dt;
  if (paused) return 0;
  double to = elapsed_ + double(dt);
  Goto(to);
  if (!completed_) return 0;
  double over = to - TotalDuration();
  return over > 0 ? float(over) : 0.0f;
}

bool TweenCore::Fire(const std::function<void()>& fn) {
  if (fn) fn();
  return !killed_;
}

void TweenCore::Show(int loop, float t) {
  if (!TargetsAlive()) {
    killed_ = true;  // silently: the target is gone, and so is whatever the callbacks would touch
    return;
  }
  loop_ = loop;
  bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
  float u = backwards ? 1 - t : t;
  Apply(u, curve ? curve(u) : EaseValue(ease, u, easeParams));
}

void TweenCore::Update(float t) { Show(loop_, t); }

void TweenCore::Goto(double seconds) {
  if (killed_) return;
  if (!TargetsAlive()) {
    killed_ = true;
    return;
  }
  const unsigned serial = ++serial_;
  elapsed_ = std::max(0.0, seconds);
  if (elapsed_ + kEpsilon < delay) {
    // Before the start: a core already started (rewound, or played back by a sequence) shows
    // its start values.
    if (started_) {
      completed_ = false;
      completedLoops_ = 0;
      Show(0, 0);
    }
    return;
  }
  if (!started_) {
    started_ = true;
    Begin();
    if (!Fire(onStart) || serial != serial_) return;
  }

  double pos = std::max(0.0, elapsed_ - delay);
  bool finishing = false;
  int loop = 0;
  float t = 1;
  if (duration <= 0) {
    finishing = true;
  } else if (loops >= 0 && pos >= double(duration) * std::max(loops, 1) - kEpsilon) {
    loop = std::max(loops, 1) - 1;
    finishing = true;
  } else {
    double n = std::floor(pos / duration);
    loop = n > double(std::numeric_limits<int>::max() / 2) ? std::numeric_limits<int>::max() / 2 : int(n);
    t = float((pos - n * duration) / duration);
  }

  if (loop > loop_) {
    // Loops passed on the way end properly, so their callbacks run and chained values settle.
    if (loop - loop_ > kMaxLoopsPerStep) {
      completedLoops_ += loop - 1 - loop_;
      loop_ = loop - 1;
    }
    while (loop_ < loop) {
      Show(loop_, 1);
      if (killed_) return;
      ++completedLoops_;
      if (!Fire(onStepComplete) || serial != serial_) return;
      ++loop_;
      if (loopType != LoopType::Yoyo) OnLoopRestart();
    }
  } else if (loop < loop_) {
    completedLoops_ = loop;  // played backwards by a sequence
  }

  Show(loop, t);
  if (killed_) return;
  if (!Fire(onUpdate) || serial != serial_) return;
  if (!finishing) {
    completed_ = false;
    return;
  }
  if (completed_) return;
  completed_ = true;
  completedLoops_ = duration <= 0 ? 1 : std::max(loops, 1);
  if (!Fire(onStepComplete) || serial != serial_) return;
  Fire(onComplete);
}

void TweenCore::Complete() {
  if (dead()) return;
  if (loops >= 0 || duration <= 0) {
    Goto(TotalDuration());
    return;
  }
  // Endless loops: finish the loop in hand, showing the end value (a yoyo's forward end).
  const unsigned serial = ++serial_;
  if (!started_) {
    started_ = true;
    Begin();
    if (!Fire(onStart) || serial != serial_) return;
  }
  int loop = loop_;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) ++loop;
  Show(loop, 1);
  if (killed_) return;
  if (!Fire(onUpdate) || serial != serial_) return;
  completed_ = true;
  Fire(onComplete);
}

void TweenCore::Kill(bool complete) {
  if (dead()) return;
  if (complete) {
    Complete();
    if (killed_) return;
  }
  killed_ = true;
  if (onKill) onKill();
}

void TweenCore::Reset() {
  if (killed_) return;
  ++serial_;
  if (started_) Show(0, 0);
  elapsed_ = 0;
  loop_ = 0;
  completed_ = false;
  completedLoops_ = 0;
  OnRewound();
}

void TweenCore::Rewind() {
  Reset();
  paused = true;
}

void TweenCore::Restart() {
  Reset();
  paused = false;
}

}  // namespace engine
