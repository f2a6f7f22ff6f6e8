#pragma once
// Routines: C++20 coroutines run by the world on the main thread. A routine belongs to a
// component, starts at once and runs to its first wait, then resumes after Updates (or at the end
// of the frame for EndOfFrame). It is stopped when its component's object is deactivated or
// destroyed, or by handle or name.
//
//   engine::Routine Blink() { while (true) { co_await engine::Seconds{0.5f}; Toggle(); } }
//   StartRoutine("Blink", Blink());
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct Seconds { float seconds; };          // scaled game time
struct SecondsRealtime { float seconds; };  // real time, ignores the time scale
struct NextFrame {};
struct EndOfFrame {};
struct Until { std::function<bool()> done; };
struct While { std::function<bool()> keepWaiting; };

enum class RoutineState { Created, Running, Waiting, Finished, Stopped };

// What the scheduler keeps per routine; handles share it and read its state.
struct RoutineRecord;

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineRecord> r) : rec_(std::move(r)) {}
  // True until the routine finishes or is stopped.
  bool running() const;
  RoutineState state() const;
  explicit operator bool() const { return running(); }
  const std::shared_ptr<RoutineRecord>& record() const { return rec_; }
  bool operator==(const RoutineHandle& o) const { return rec_ == o.rec_; }

 private:
  std::shared_ptr<RoutineRecord> rec_;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame, Until, While, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    float remaining = 0;
    long long waitFrame = 0;
    std::function<bool()> pred;
    RoutineHandle child;
    std::coroutine_handle<promise_type> pendingChild;  // set by co_await Routine; the scheduler starts it

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(Seconds s);
    std::suspend_always await_transform(SecondsRealtime s);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(Until u);
    std::suspend_always await_transform(While w);
    std::suspend_always await_transform(RoutineHandle h);
    std::suspend_always await_transform(Routine&& r);
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() { Handle h = h_; h_ = {}; return h; }
  bool valid() const { return bool(h_); }

 private:
  Handle h_;
};

}  // namespace engine
