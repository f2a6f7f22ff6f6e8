#pragma once
// A timeline of tweens, intervals and callbacks played as one tween. Tweens appended one after
// another chain without losing time: when one ends inside a frame, the next one starts from its
// end value and gets the rest of that frame.
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::LocalRotate(t, {0, 0, 15}, 0.1f)).Append(Tween::LocalRotate(t, {0, 0, -15}, 0.2f));
//   s.AppendCallback([] { Log::Info("shaken"); });
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  ~SequenceCore() override;

  // Each returns false (and logs why) when the tween cannot join: empty, already in a
  // sequence, already running, or this sequence has started.
  bool Insert(double at, const std::shared_ptr<TweenCore>& child);
  bool Append(const std::shared_ptr<TweenCore>& child) { return Insert(end_, child); }
  // Starts with the tween appended or inserted last.
  bool Join(const std::shared_ptr<TweenCore>& child) { return Insert(lastAt_, child); }
  void InsertCallback(double at, std::function<void()> fn);
  void AppendCallback(std::function<void()> fn) { InsertCallback(end_, std::move(fn)); }
  void AppendInterval(float seconds);

  bool TargetsAlive() const override;
  bool Animates(const Liveness* target) const override;

 protected:
  void Begin() override;
  void Apply(float t, float eased) override;
  void OnLoopRestart() override;
  void OnRewound() override { lastPos_ = -1; }

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // or
    std::function<void()> callback;
  };
  bool Accept(const std::shared_ptr<TweenCore>& child);
  void Place(Item item);
  void Extend(double end);

  std::vector<Item> items_;  // by start time, insertion order among equal times
  double end_ = 0;
  double lastAt_ = 0;
  double lastPos_ = -1;  // the timeline position shown last; -1 before the first
};

// Handle of a sequence; the Tween controls and settings apply to the whole sequence.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // A new empty sequence in the current world, played from this frame's tween phase.
  static Sequence Create();

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  explicit Sequence(std::shared_ptr<SequenceCore> core);
  SequenceCore* seq() const;
};

}  // namespace engine
