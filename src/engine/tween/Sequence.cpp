/*
 * Plays child tweens and callbacks from one timeline position. Building adds items sorted by start
 * time and stretches the end; it is refused once the sequence has started. Begin then measures the
 * children again, and Apply turns eased progress into a position and sends each child its local
 * time with Goto. lastPos_ remembers the previous position, which decides the direction of play
 * and which callbacks were crossed. The Sequence handle forwards to the core and does nothing when
 * there is no live one.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

SequenceCore::~SequenceCore() {
  for (Item& it : items_)
    if (it.tween) {
      // A handle may keep the child alive longer than this sequence, so the raw back pointer must
      // not be left behind.
      it.tween->parent = nullptr;
      it.tween->Drop();
    }
}

bool SequenceCore::Accept(const std::shared_ptr<TweenCore>& child) {
  if (!child || child->dead()) {
    Log::Error("Sequence: the tween to add is not active");
    return false;
  }
  // The rest is how the sequence is built, so a refusal is the caller's mistake.
  if (!ENGINE_CHECK(!child->parent, "Sequence: the tween is already in a sequence")) return false;
  if (!ENGINE_CHECK(!child->started(), "Sequence: the tween is already running and cannot join a sequence"))
    return false;
  if (!ENGINE_CHECK(!started(), "Sequence: cannot add to a sequence that has started")) return false;
  // Walks up from this sequence, so it catches adding it to itself as well as adding the outermost
  // sequence that already contains it.
  for (const TweenCore* p = this; p; p = p->parent)
    if (!ENGINE_CHECK(p != child.get(), "Sequence: a sequence cannot contain itself")) return false;
  if (child->infinite()) {
    Log::Warning("Sequence: a tween with endless loops plays one loop inside a sequence");
    // An endless child would leave no finite time at which the next item could start. The change
    // is made on the child itself.
    child->loops = 1;
  }
  return true;
}

void SequenceCore::Place(Item item) {
  // upper_bound finds the place after all items with an equal time, so a callback appended at the
  // moment a tween was placed runs after it.
  auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                              [](double at, const Item& i) { return at < i.at; });
  items_.insert(pos, std::move(item));
}

void SequenceCore::Extend(double end) {
  // The end only grows. The double is kept for exact placement, and duration mirrors it as a float
  // for the base class.
  end_ = std::max(end_, end);
  duration = float(end_);
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& child) {
  if (!Accept(child)) return false;
  at = std::max(0.0, at);
  child->parent = this;
  child->paused = false;
  // Only tweens move lastAt_, so a Join after a callback or interval still lines up with the last
  // tween. Appending 0.5 s and then 1 s puts the second at 0.5, and Join would start there too.
  lastAt_ = at;
  Extend(at + child->TotalDuration());
  Place({at, child, {}});
  return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
  if (!ENGINE_CHECK(!started(), "Sequence: cannot add to a sequence that has started")) return;
  at = std::max(0.0, at);
  // A callback placed past the end lengthens the timeline, since otherwise the position would
  // never reach it.
  Extend(at);
  Place({at, nullptr, std::move(fn)});
}

void SequenceCore::AppendInterval(float seconds) {
  if (!ENGINE_CHECK(!started(), "Sequence: cannot add to a sequence that has started")) return;
  // An interval stores no item; it only moves the end, which is where the next Append starts.
  // Negative lengths count as zero.
  Extend(end_ + std::max(0.0f, seconds));
}

bool SequenceCore::TargetsAlive() const {
  if (!TweenCore::TargetsAlive()) return false;
  // One child with a lost target makes the whole sequence report false, and nested sequences are
  // checked through the same call.
  for (const Item& it : items_)
    if (it.tween && !it.tween->TargetsAlive()) return false;
  return true;
}

bool SequenceCore::Animates(const Liveness* t) const {
  if (TweenCore::Animates(t)) return true;
  for (const Item& it : items_)
    if (it.tween && it.tween->Animates(t)) return true;
  return false;
}

void SequenceCore::Begin() {
  // Delays or loops set on a tween after it joined change where the timeline ends.
  for (const Item& it : items_)
    if (it.tween) Extend(it.at + it.tween->TotalDuration());
}

void SequenceCore::Apply(float, float eased) {
  double pos = double(eased) * end_;
  if (pos >= lastPos_) {
    // A callback or child may kill the sequence, so dead() is tested before each item.
    for (size_t i = 0; i < items_.size() && !dead(); ++i) {
      Item& it = items_[i];
      if (it.callback) {
        // The range excludes the old position and includes the new one, so a callback at 1.0 fires
        // once when play moves from 0.9 to 1.0 and on to 1.1. Starting from -1 lets one at 0 fire.
        if (it.at > lastPos_ && it.at <= pos) it.callback();
        continue;
      }
      double local = pos - it.at;
      if (local < 0) continue;  // not reached yet
      // A child jumped over in one frame is not completed yet, so it still gets a Goto past its
      // end; it is skipped only after that.
      if (it.tween->completed() && local >= it.tween->TotalDuration()) continue;
      it.tween->Goto(local);
    }
  } else {
    // Played backwards (yoyo, rewind): later items first, so earlier ones settle last.
    for (size_t i = items_.size(); i-- > 0 && !dead();) {
      Item& it = items_[i];
      // Callbacks do not fire backwards, and a child that never started has nothing to undo.
      if (!it.tween || !it.tween->started()) continue;
      double local = pos - it.at;
      if (it.tween->completed() && local >= it.tween->TotalDuration()) continue;  // still wholly behind
      // A position before the child's start is held at 0, which returns the child to its
      // beginning.
      it.tween->Goto(std::max(0.0, local));
    }
  }
  lastPos_ = pos;
}

void SequenceCore::OnLoopRestart() {
  for (size_t i = items_.size(); i-- > 0;)
    if (items_[i].tween) items_[i].tween->Reset();
  // Back to -1 so that the next loop counts as forward play and fires the callbacks again,
  // including one at 0.
  lastPos_ = -1;
}

// Handle -----------------------------------------------------------------------------------------

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(core) {}

Sequence Sequence::Create() {
  auto core = std::make_shared<SequenceCore>();
  World::Get().GetSystem<TweenSystem>().Add(core);
  return Sequence(core);
}

// The cast is unchecked; it relies on the private constructor accepting only a SequenceCore.
SequenceCore* Sequence::seq() const { return static_cast<SequenceCore*>(live()); }

Sequence& Sequence::Append(const Tween& tween) {
  // The result is dropped so that calls can be chained; a refused tween shows up only in the log.
  if (auto s = seq()) s->Append(tween.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = seq()) s->Join(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (auto s = seq()) s->Insert(at, tween.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = seq()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto s = seq()) s->AppendCallback(std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto s = seq()) s->InsertCallback(at, std::move(fn));
  return *this;
}

}  // namespace engine
