/*
 * Records what a coroutine is waiting for and manages who owns its frame. Each co_await passes
 * through an await_transform overload that stores the wait in the promise and suspends; the
 * scheduler later reads it to decide when to resume. A Routine owns its frame until Release hands
 * it over.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::running() const {
  return rec_ && (rec_->state == RoutineState::Created || rec_->state == RoutineState::Running ||
                  rec_->state == RoutineState::Waiting);
}

RoutineState RoutineHandle::state() const { return rec_ ? rec_->state : RoutineState::Stopped; }

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this test a self-move would destroy the coroutine it is meant to keep.
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// Handling the exception here lets the coroutine reach its final suspend, so the scheduler marks
// it Finished as after a normal return.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("Routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
  wait = WaitKind::Scaled;
  remaining = s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(SecondsRealtime s) {
  wait = WaitKind::Real;
  remaining = s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = WaitKind::EndOfFrame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Until u) {
  wait = WaitKind::Until;
  pred = std::move(u.done);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(While w) {
  wait = WaitKind::While;
  pred = std::move(w.keepWaiting);
  return {};
}

// The waiter is released whether the child finished or was stopped, and an empty handle counts as
// already over.
std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
  wait = WaitKind::Child;
  child = std::move(h);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& r) {
  wait = WaitKind::Child;
  // Release empties r, so its destructor leaves the frame alone; the promise holds the frame until
  // the scheduler starts or destroys it.
  pendingChild = r.Release();
  return {};
}

}  // namespace engine
