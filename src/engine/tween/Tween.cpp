/*
 * Builds tweens and lets callers steer them through weak handles. The factory functions wrap a
 * target's getter and setter in a core, bind it to the target's life token and pass it to Start,
 * which gives it to the world's TweenSystem. Settings and controls on a handle go through live()
 * first, so they do nothing once the core or a sequence around it is dead. Settings write straight
 * into the core's fields, which TweenCore reads as it steps; delay, relative mode and the start
 * value are accepted only before the tween starts. Time controls are refused for a tween inside a
 * sequence.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

TweenSystem& Tweens() { return World::Get().GetSystem<TweenSystem>(); }

// Shared path of the plain value shortcuts and To. A missing setter gives back an empty handle and
// registers nothing. The duration is passed on unclamped: TweenCore treats 0 or less as finishing
// as soon as the delay is over.
template <class T>
Tween StartValue(LifeToken target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  if (!ENGINE_CHECK(set, "Tween::To: the setter is missing; pass the function that applies each value")) return {};
  auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end);
  // The shortcuts' lambdas hold raw pointers, so this token guards them: TweenCore checks it
  // before reading start values and again before applying a value, and drops the core when it is
  // dead.
  core->target = std::move(target);
  core->duration = duration;
  return Tween::Start(core);
}

// A null target is the caller's mistake: tweens of objects that may be gone hold them weakly.
bool Present(const void* t, const char* what) {
  return ENGINE_CHECK(t, "Tween::{}: the target is missing; tween a live object", what);
}

// Axis 0 is x, 1 is y and any other value is z. The local flag must pick the same space in getter
// and setter, or the tween would start from one space and write into the other.
Tween MoveAxis(Transform* t, int axis, float end, float duration, bool local) {
  return StartValue<float>(
      t->life(),
      [t, axis, local] {
        Vec3 p = local ? t->localPosition() : t->position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      },
      [t, axis, local](float v) {
        // The whole position is read afresh at each step and only one component replaced, so
        // tweens on different axes can run together. At (2, 7, 0), an x tween writing 3 gives (3,
        // 7, 0) and keeps the y another tween has just set.
        Vec3 p = local ? t->localPosition() : t->position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        local ? t->SetLocalPosition(p) : t->SetPosition(p);
      },
      end, duration);
}

// Axis 0 is x and anything else is y; z is written back as it was read.
Tween ScaleAxis(Transform* t, int axis, float end, float duration) {
  return StartValue<float>(
      t->life(), [t, axis] { return axis == 0 ? t->localScale().x : t->localScale().y; },
      [t, axis](float v) {
        Vec3 s = t->localScale();
        (axis == 0 ? s.x : s.y) = v;
        t->SetLocalScale(s);
      },
      end, duration);
}

Tween AnchorAxis(RectTransform* t, int axis, float end, float duration) {
  return StartValue<float>(
      t->life(), [t, axis] { return axis == 0 ? t->anchoredPosition().x : t->anchoredPosition().y; },
      [t, axis](float v) {
        // Read again at each step for the same reason as in MoveAxis: the other axis may be moving
        // too.
        Vec2 p = t->anchoredPosition();
        (axis == 0 ? p.x : p.y) = v;
        t->SetAnchoredPosition(p);
      },
      end, duration);
}

Tween Shake(Transform* t, float duration, ShakeSettings s, std::function<Vec3()> get, std::function<void(Vec3)> set) {
  auto core = std::make_shared<ShakeTween>(std::move(get), std::move(set), s);
  core->target = t->life();
  core->duration = duration;
  // Replaces the core's default ease before the caller gets the handle, so a SetEase chained on
  // the result still wins.
  core->ease = Ease::Linear;
  return Tween::Start(core);
}

}  // namespace

// State ------------------------------------------------------------------------------------------

TweenCore* Tween::live() const {
  auto p = core_.lock();
  if (!p) return nullptr;
  // A killed or completed sequence need not have marked its children, so every ancestor is checked
  // as well. A child that completed can become live again when its sequence resets it, because
  // Reset clears the completed flag.
  for (const TweenCore* c = p.get(); c; c = c->parent)
    if (c->dead()) return nullptr;
  return p.get();  // owned by the system or its sequence for as long as it is active
}

std::shared_ptr<TweenCore> Tween::core() const { return live() ? core_.lock() : nullptr; }
bool Tween::IsActive() const { return live() != nullptr; }

// Pause and Play act only on the outermost core, so its flag answers for all tweens inside. A
// tween still waiting out its delay counts as playing.
bool Tween::IsPlaying() const {
  TweenCore* c = live();
  if (!c) return false;
  while (c->parent) c = c->parent;
  return !c->paused;
}

float Tween::Elapsed(bool includeLoops) const {
  TweenCore* c = live();
  if (!c) return 0;
  // The core's elapsed time includes the delay. With delay 0.5, duration 2 and 5 seconds elapsed,
  // 4.5 were played; two loops are complete, so the time within the current loop is 0.5.
  double played = std::max(0.0, c->elapsed() - c->delay);
  if (!includeLoops && c->duration > 0) played -= double(c->duration) * c->completedLoops();
  return float(std::max(0.0, played));
}

float Tween::Duration(bool includeLoops) const {
  TweenCore* c = live();
  if (!c) return 0;
  // TotalDuration includes the delay, which is taken off again: delay 0.5 and three loops of 2
  // seconds give 6.5 - 0.5 = 6. Infinity stays infinity.
  return includeLoops ? float(c->TotalDuration() - c->delay) : c->duration;
}

int Tween::CompletedLoops() const {
  TweenCore* c = live();
  return c ? c->completedLoops() : 0;
}

// Settings ---------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  if (auto c = live()) {
    c->ease = ease;
    // TweenCore prefers the curve whenever one is set, so a leftover curve would hide the new
    // ease.
    c->curve = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, EaseParams params) {
  if (auto c = live()) {
    c->ease = ease;
    c->easeParams = params;
    c->curve = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
  // An empty function clears the curve, and the named ease applies again.
  if (auto c = live()) c->curve = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Once started, a new delay would shift the tween's place in its loop, since elapsed time counts
  // from before the delay. Rewind and Restart leave the started flag set, so the delay stays fixed
  // after them too. Negative delays become 0.
  if (auto c = live(); c && !c->started()) c->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto c = live()) {
    // An endless child would have an infinite total duration and never reach its end by itself.
    if (c->parent && loops < 0) {
      Log::Warning("Tween: a tween with endless loops plays one loop inside a sequence");
      loops = 1;
    }
    // Any negative count is stored as -1. A count of 0 is kept, but TweenCore plays it as one
    // loop.
    c->loops = loops < 0 ? -1 : loops;
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUnscaledTime(bool on) {
  if (auto c = live()) c->unscaled = on;
  return *this;
}

Tween& Tween::SetRelative(bool on) {
  if (auto c = live(); c && !c->started()) c->relative = on;
  return *this;
}

Tween& Tween::SetTarget(LifeToken target) {
  if (auto c = live()) c->target = std::move(target);
  return *this;
}

// T must match the tween's value type exactly. LocalScale with a single number still animates a
// Vec3, so SetFrom(1.0f) on it logs the error and changes nothing, while SetFrom(Vec3) fits. A
// dead handle returns before that without logging.
template <class T>
Tween& Tween::SetFromValue(T from) {
  auto c = live();
  if (!c) return *this;
  if (auto v = dynamic_cast<ValueTween<T>*>(c); v && !c->started()) v->SetFrom(from, true);
  else Log::Error("Tween::SetFrom: the start value does not fit this tween, or it has started");
  return *this;
}

Tween& Tween::SetFrom(float from) { return SetFromValue(from); }
Tween& Tween::SetFrom(Vec2 from) { return SetFromValue(from); }
Tween& Tween::SetFrom(Vec3 from) { return SetFromValue(from); }
Tween& Tween::SetFrom(Color from) { return SetFromValue(from); }

// Each callback has one slot, so setting it again replaces the earlier function. This one fires
// when the delay is over, at most once per tween: Restart does not bring it back, and setting it
// after the start has no effect.
Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto c = live()) c->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto c = live()) c->onUpdate = std::move(fn);
  return *this;
}

// Fires for the last loop too, just before OnComplete. Completing an endless tween by hand skips
// it for the loop being cut short.
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (auto c = live()) c->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto c = live()) c->onComplete = std::move(fn);
  return *this;
}

// Not run when the tween ends by itself or its target dies. Kill(true) does run it, after
// OnComplete.
Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto c = live()) c->onKill = std::move(fn);
  return *this;
}

// Controls ---------------------------------------------------------------------------------------

namespace {
// Time controls belong to the outermost sequence.
TweenCore* TopLevel(TweenCore* c, const char* what) {
  // A null core passes through quietly, so a finished handle logs nothing; only a live tween
  // inside a sequence gets the warning.
  if (c && c->parent) {
    Log::Warningf("Tween::{}: this tween is inside a sequence; control the sequence", what);
    return nullptr;
  }
  return c;
}
}  // namespace

void Tween::Pause() {
  // While paused, Step uses up the time it is given and returns 0, so nothing is left over for the
  // caller.
  if (auto c = TopLevel(live(), "Pause")) c->paused = true;
}

void Tween::Play() {
  if (auto c = TopLevel(live(), "Play")) c->paused = false;
}

void Tween::Restart() {
  // The delay is waited out again, but the start values captured the first time are kept, even if
  // the target has moved since.
  if (auto c = TopLevel(live(), "Restart")) c->Restart();
}

void Tween::Rewind() {
  if (auto c = TopLevel(live(), "Rewind")) c->Rewind();
}

void Tween::Complete() {
  // Remaining finite loops are passed through, not skipped: completing a three-loop tween during
  // its first loop fires OnStepComplete three times, then OnComplete.
  if (auto c = TopLevel(live(), "Complete")) c->Complete();
}

void Tween::Kill(bool complete) {
  // Inside a sequence the request to complete is ignored and the tween is just stopped, because
  // its time belongs to the sequence.
  if (auto c = live()) c->Kill(complete && !c->parent);
}

float Tween::Step(float dt) {
  auto c = TopLevel(live(), "Step");
  // With nothing to advance, the whole dt comes back unused. A tween of 1 second at 0.8 given 0.5
  // completes and returns about 0.3.
  return c ? c->Step(dt) : dt;
}

// Shortcuts --------------------------------------------------------------------------------------

Tween Tween::Start(std::shared_ptr<TweenCore> core) {
  // The handle keeps only a weak pointer, so the system must take the core here; otherwise it
  // would be gone when the caller's own pointer is released.
  Tweens().Add(core);
  return Tween(core);
}

Tween Tween::Move(Transform* t, Vec3 end, float duration) {
  // Must come before the call below, whose arguments already use t->life().
  if (!Present(t, "Move")) return {};
  return StartValue<Vec3>(t->life(), [t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, end, duration);
}

Tween Tween::LocalMove(Transform* t, Vec3 end, float duration) {
  if (!Present(t, "LocalMove")) return {};
  return StartValue<Vec3>(t->life(), [t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); },
                          end, duration);
}

Tween Tween::MoveX(Transform* t, float end, float d) { return Present(t, "MoveX") ? MoveAxis(t, 0, end, d, false) : Tween{}; }
Tween Tween::MoveY(Transform* t, float end, float d) { return Present(t, "MoveY") ? MoveAxis(t, 1, end, d, false) : Tween{}; }
Tween Tween::MoveZ(Transform* t, float end, float d) { return Present(t, "MoveZ") ? MoveAxis(t, 2, end, d, false) : Tween{}; }
Tween Tween::LocalMoveX(Transform* t, float end, float d) { return Present(t, "LocalMoveX") ? MoveAxis(t, 0, end, d, true) : Tween{}; }
Tween Tween::LocalMoveY(Transform* t, float end, float d) { return Present(t, "LocalMoveY") ? MoveAxis(t, 1, end, d, true) : Tween{}; }
Tween Tween::LocalMoveZ(Transform* t, float end, float d) { return Present(t, "LocalMoveZ") ? MoveAxis(t, 2, end, d, true) : Tween{}; }

Tween Tween::LocalScale(Transform* t, Vec3 end, float duration) {
  if (!Present(t, "LocalScale")) return {};
  return StartValue<Vec3>(t->life(), [t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, end,
                          duration);
}

Tween Tween::LocalScale(Transform* t, float end, float duration) { return LocalScale(t, Vec3{end, end, end}, duration); }
Tween Tween::LocalScaleX(Transform* t, float end, float d) { return Present(t, "LocalScaleX") ? ScaleAxis(t, 0, end, d) : Tween{}; }
Tween Tween::LocalScaleY(Transform* t, float end, float d) { return Present(t, "LocalScaleY") ? ScaleAxis(t, 1, end, d) : Tween{}; }

Tween Tween::Rotate(Transform* t, Vec3 end, float duration, RotateMode mode) {
  if (!Present(t, "Rotate")) return {};
  // RotateTween also takes the mode, so the core is made here instead of in StartValue, and target
  // and duration have to be set by hand.
  auto core = std::make_shared<RotateTween>([t] { return t->eulerAngles(); },
                                            [t](Vec3 e) { t->SetEulerAngles(e); }, end, mode);
  core->target = t->life();
  core->duration = duration;
  return Start(core);
}

Tween Tween::LocalRotate(Transform* t, Vec3 end, float duration, RotateMode mode) {
  if (!Present(t, "LocalRotate")) return {};
  auto core = std::make_shared<RotateTween>([t] { return t->localEulerAngles(); },
                                            [t](Vec3 e) { t->SetLocalEulerAngles(e); }, end, mode);
  core->target = t->life();
  core->duration = duration;
  return Start(core);
}

Tween Tween::AnchorPos(RectTransform* t, Vec2 end, float duration) {
  if (!Present(t, "AnchorPos")) return {};
  return StartValue<Vec2>(t->life(), [t] { return t->anchoredPosition(); },
                          [t](Vec2 p) { t->SetAnchoredPosition(p); }, end, duration);
}

Tween Tween::AnchorPosX(RectTransform* t, float end, float d) { return Present(t, "AnchorPosX") ? AnchorAxis(t, 0, end, d) : Tween{}; }
Tween Tween::AnchorPosY(RectTransform* t, float end, float d) { return Present(t, "AnchorPosY") ? AnchorAxis(t, 1, end, d) : Tween{}; }

Tween Tween::SizeDelta(RectTransform* t, Vec2 end, float duration) {
  if (!Present(t, "SizeDelta")) return {};
  return StartValue<Vec2>(t->life(), [t] { return t->sizeDelta(); }, [t](Vec2 s) { t->SetSizeDelta(s); }, end,
                          duration);
}

Tween Tween::SizeDeltaY(RectTransform* t, float end, float duration) {
  if (!Present(t, "SizeDeltaY")) return {};
  // The setter reads the current width at each step, so a change to x during the tween is kept.
  return StartValue<float>(
      t->life(), [t] { return t->sizeDelta().y; }, [t](float y) { t->SetSizeDelta({t->sizeDelta().x, y}); }, end,
      duration);
}

Tween Tween::Jump(Transform* t, Vec3 end, float power, int count, float duration, bool local) {
  if (!Present(t, "Jump")) return {};
  // Getter and setter capture the same flag, so the position read and the position written are in
  // one space for the whole tween.
  std::function<Vec3()> get = [t, local] { return local ? t->localPosition() : t->position(); };
  std::function<void(Vec3)> set = [t, local](Vec3 p) { local ? t->SetLocalPosition(p) : t->SetPosition(p); };
  auto core = std::make_shared<JumpTween>(std::move(get), std::move(set), end, power, count);
  core->target = t->life();
  core->duration = duration;
  return Start(core);
}

Tween Tween::ShakePosition(Transform* t, float duration, ShakeSettings s) {
  if (!Present(t, "ShakePosition")) return {};
  return Shake(t, duration, s, [t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); });
}

Tween Tween::ShakeRotation(Transform* t, float duration, ShakeSettings s) {
  if (!Present(t, "ShakeRotation")) return {};
  return Shake(t, duration, s, [t] { return t->localEulerAngles(); }, [t](Vec3 e) { t->SetLocalEulerAngles(e); });
}

Tween Tween::ShakeScale(Transform* t, float duration, ShakeSettings s) {
  if (!Present(t, "ShakeScale")) return {};
  return Shake(t, duration, s, [t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); });
}

// A null token is allowed and binds the tween to nothing. Whatever the functions capture must then
// outlive the tween, or the tween must be killed first.
Tween Tween::To(LifeToken target, std::function<float()> get, std::function<void(float)> set, float end, float d) {
  return StartValue<float>(std::move(target), std::move(get), std::move(set), end, d);
}
Tween Tween::To(LifeToken target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float d) {
  return StartValue<Vec2>(std::move(target), std::move(get), std::move(set), end, d);
}
Tween Tween::To(LifeToken target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float d) {
  return StartValue<Vec3>(std::move(target), std::move(get), std::move(set), end, d);
}
Tween Tween::To(LifeToken target, std::function<Color()> get, std::function<void(Color)> set, Color end, float d) {
  return StartValue<Color>(std::move(target), std::move(get), std::move(set), end, d);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate, LifeToken target) {
  // The callback takes the setter's place, leaving the OnUpdate slot free. Unlike To, an empty
  // function is accepted and the tween still runs its time and its other callbacks.
  auto core = std::make_shared<ValueTween<float>>(nullptr, [fn = std::move(onUpdate)](float v) { if (fn) fn(v); }, to);
  // There is no getter to read a start value from, so it is given before the tween is started.
  core->SetFrom(from, false);
  core->target = std::move(target);
  core->duration = duration;
  return Start(core);
}

// The wait is the duration of a tween whose setter does nothing, and fn sits in the OnComplete
// slot. Calling OnComplete on the returned handle therefore replaces fn. Kill() cancels the call,
// Kill(true) makes it at once, and a dead target means it is not made.
Tween Tween::Delay(float seconds, std::function<void()> fn, bool unscaled, LifeToken target) {
  auto core = std::make_shared<ValueTween<float>>(nullptr, [](float) {}, 1.0f);
  core->target = std::move(target);
  core->duration = seconds;
  core->ease = Ease::Linear;
  core->unscaled = unscaled;
  core->onComplete = std::move(fn);
  return Start(core);
}

// By target --------------------------------------------------------------------------------------

int Tween::KillTweensOf(const LifeToken& target, bool complete) {
  World* w = World::Current();
  // Having no world or no tween system is a normal case here and counts as nothing killed.
  auto s = w ? w->FindSystem<TweenSystem>() : nullptr;
  return s ? s->Kill(target.get(), complete) : 0;
}

int Tween::KillTweensOf(const Component* target, bool complete) {
  World* w = World::Current();
  auto s = w ? w->FindSystem<TweenSystem>() : nullptr;
  return s ? s->Kill(target, complete) : 0;
}

int Tween::KillTweensOf(const Object* target, bool complete) {
  World* w = World::Current();
  auto s = w ? w->FindSystem<TweenSystem>() : nullptr;
  return s ? s->Kill(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
  World* w = World::Current();
  auto s = w ? w->FindSystem<TweenSystem>() : nullptr;
  return s ? s->KillAll(complete) : 0;
}

bool Tween::IsTweening(const Component* target) {
  World* w = World::Current();
  auto s = w ? w->FindSystem<TweenSystem>() : nullptr;
  // Asks by the component's life token, the same one the shortcuts store in the core. The null
  // check has to come first because the token is read from the target here.
  return s && target && s->IsTweening(target->life().get());
}

}  // namespace engine
