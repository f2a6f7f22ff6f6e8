/*
 * Starts, resumes and stops coroutines through shared records. Start runs a coroutine at once to
 * its first wait, Resume works out how that run ended, and Tick tests the waiting records against
 * their wait kinds. Finish and Resume share the destruction of frames: one that is executing is
 * only marked, and Resume destroys it once control returns. Ended records stay in routines_ until
 * the end-of-frame tick or StopAll removes them.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* owner, std::string name, Routine::Handle coro) {
  auto rec = std::make_shared<RoutineRecord>();
  rec->coro = coro;
  rec->owner = owner;
  rec->ownerLife = owner ? owner->life() : nullptr;
  rec->name = std::move(name);
  routines_.push_back(rec);
  // Runs at once up to its first wait, like a call.
  Resume(rec, currentFrame_);
  return RoutineHandle(rec);
}

void RoutineScheduler::Finish(RoutineRecord& r, RoutineState final) {
  if (r.state == RoutineState::Finished || r.state == RoutineState::Stopped) return;
  r.state = final;
  // A routine that stops itself is still executing on its frame, so only the state changes here. A
  // pending child has no record yet, so its frame has to be freed along with the parent's.
  if (!r.running && r.coro) {
    auto& p = r.coro.promise();
    if (p.pendingChild) p.pendingChild.destroy();
    r.coro.destroy();
    r.coro = {};
  }
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  if (h.record()) Finish(*h.record(), RoutineState::Stopped);
}

void RoutineScheduler::StopByName(const Component* owner, std::string_view name) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    // Destroying a frame runs the destructors of its locals, which may start another routine and
    // reallocate the vector. The copied pointer and the index both survive that.
    auto r = routines_[i];
    if (r->owner == owner && r->name == name) Finish(*r, RoutineState::Stopped);
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto r = routines_[i];
    if (r->owner == owner) Finish(*r, RoutineState::Stopped);
  }
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto r = routines_[i];
    Finish(*r, RoutineState::Stopped);
  }
  routines_.clear();
}

size_t RoutineScheduler::Count() const {
  // Ended records may still be in the list before the end-of-frame cleanup, so the size of the
  // vector would count too many.
  size_t n = 0;
  for (auto& r : routines_)
    if (r->state == RoutineState::Created || r->state == RoutineState::Running || r->state == RoutineState::Waiting) ++n;
  return n;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineRecord>& r, long long frame) {
  if (!r->coro || r->state == RoutineState::Stopped || r->state == RoutineState::Finished) return;
  if (r->ownerLife && !r->ownerLife->alive) {
    Finish(*r, RoutineState::Stopped);
    return;
  }
  r->state = RoutineState::Running;
  r->running = true;
  auto& p = r->coro.promise();
  p.wait = Routine::WaitKind::None;
  r->coro.resume();
  r->running = false;
  if (r->state == RoutineState::Stopped) {  // stopped from inside itself
    if (p.pendingChild) p.pendingChild.destroy();
    r->coro.destroy();
    r->coro = {};
    return;
  }
  if (r->coro.done()) {
    Finish(*r, RoutineState::Finished);
    return;
  }
  r->state = RoutineState::Waiting;
  p.waitFrame = frame;
  if (p.pendingChild) {
    auto child = p.pendingChild;
    // Cleared before Start so that the frame belongs to the child's record alone and ending the
    // parent cannot destroy it a second time.
    p.pendingChild = {};
    p.child = Start(r->owner, "", child);
  }
}

void RoutineScheduler::Tick(bool endOfFrame, long long frame, float dt, float unscaledDt) {
  currentFrame_ = frame;
  inEndOfFrame_ = endOfFrame;
  const size_t n = routines_.size();  // routines started during this tick wait for the next one
  for (size_t i = 0; i < n; ++i) {
    auto r = routines_[i];
    if (r->state != RoutineState::Waiting) continue;
    if (r->ownerLife && !r->ownerLife->alive) {
      Finish(*r, RoutineState::Stopped);
      continue;
    }
    auto& p = r->coro.promise();
    bool fresh = p.waitFrame == frame;  // began waiting during this frame
    bool go = false;
    switch (p.wait) {
      case Routine::WaitKind::EndOfFrame:
        // There is no fresh test here, so a wait begun earlier in the frame ends in the same
        // frame. One begun inside this pass lasts until the next, because a tick visits each
        // record once.
        go = endOfFrame;
        break;
      case Routine::WaitKind::None:
      case Routine::WaitKind::NextFrame:
        go = !endOfFrame && !fresh;
        break;
      case Routine::WaitKind::Scaled:
        if (!endOfFrame && !fresh) {
          p.remaining -= dt;
          // The tolerance absorbs float residue that would otherwise cost an extra frame.
          // Seconds{0.1f} with a dt of 0.05 resumes on the second tick that counts.
          go = p.remaining <= 1e-5f;
        }
        break;
      case Routine::WaitKind::Real:
        if (!endOfFrame && !fresh) {
          p.remaining -= unscaledDt;
          go = p.remaining <= 1e-5f;
        }
        break;
      case Routine::WaitKind::Until:
        // An empty predicate keeps Until waiting until it is stopped, whereas an empty one in
        // While resumes on the next frame.
        go = !endOfFrame && !fresh && p.pred && p.pred();
        break;
      case Routine::WaitKind::While:
        go = !endOfFrame && !fresh && (!p.pred || !p.pred());
        break;
      case Routine::WaitKind::Child:
        // A child started by co_await sits later in the list than its parent, so when it ends in
        // this pass the parent notices one frame later.
        go = !endOfFrame && !fresh && !p.child.running();
        break;
    }
    if (go) Resume(r, frame);
  }
  if (endOfFrame) {
    // Erasing waits until the loop is over so that its indices stay valid. Handles keep their own
    // records alive and can still read the final state.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineRecord>& r) {
      return r->state == RoutineState::Finished || r->state == RoutineState::Stopped;
    });
  }
}

}  // namespace engine
