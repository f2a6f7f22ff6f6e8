/*
 * Starts the game's common tweens on images, labels, groups, sprites, transforms and cameras, and
 * hands the engine's tween back so the caller can adjust or kill it. The overloads build on one
 * another: those with a start value write it to the target at once and then call the shorter form,
 * and those with a velocity mostly turn the distance left into a duration through DurationFor.
 * Timed is the step that moves a tween to unscaled time. No record of started tweens is kept here;
 * the presets at the end fix the values of a few ready-made effects.
 */
#include "common/tween/TweenManager.h"

#include <cmath>
#include <vector>

#include "common/tween/TypedText.h"
#include "common/util/LoadSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VXO::Animation {

using engine::Tween;

namespace {
// With unscaled false the tween is passed back untouched and keeps the clock it was created with.
Tween Timed(Tween t, bool unscaled) {
  if (unscaled) t.SetUnscaledTime();
  return t;
}

// A float, Vec2 or Color member of a component, tweened while the component lives.
template <class C, class T> Tween Member(C* target, T C::*field, T to, float duration, bool unscaled) {
  // A missing component is logged and answered with an empty tween, so the methods built on this
  // need no check of their own before calling it.
  if (!target) {
    engine::Log::Error("TweenManager: the tween target is missing");
    return {};
  }
  // Both lambdas hold a plain pointer to the component, so the life handle passed first has to
  // come from that same component; with another one the setter could write to a destroyed target.
  return Timed(Tween::To(target->life(), [target, field] { return target->*field; },
                         [target, field](T v) { target->*field = v; }, to, duration),
               unscaled);
}

// The alpha of a component's colour.
template <class C> Tween Alpha(C* target, float to, float duration, bool unscaled) {
  if (!target) {
    engine::Log::Error("TweenManager: the tween target is missing");
    return {};
  }
  // The setter writes only the alpha, so red, green and blue keep whatever values other code gives
  // them during the fade.
  return Timed(Tween::To(target->life(), [target] { return target->color.a; }, [target](float a) { target->color.a = a; },
                         to, duration),
               unscaled);
}

// SetPosition and Position take the same isLocal flag. A start value, a measured distance and the
// tween itself must all use one space, or the object would jump or move at the wrong speed.
void SetPosition(engine::Transform* t, engine::Vec3 p, bool isLocal) {
  if (isLocal) t->SetLocalPosition(p);
  else t->SetPosition(p);
}
engine::Vec3 Position(const engine::Transform* t, bool isLocal) { return isLocal ? t->localPosition() : t->position(); }
}  // namespace

// The settings object is loaded on the first call and held by the static pointer from then on.
// When the asset is missing, a default-made object takes its place, so the error is logged once
// and loading isn't tried again. The world step runs on every call because the current world can
// change between calls.
TweenManager& TweenManager::Instance() {
  static std::shared_ptr<TweenManager> instance;
  if (!instance) {
    instance = Common::LoadSource::LoadObject<TweenManager>(AssetName);
    if (!instance) {
      engine::Log::Errorf("Create '{}' in Resources: the tween presets settings asset is missing", AssetName);
      instance = std::make_shared<TweenManager>();
    }
  }
  // The engine's tweens need no pool sizes or safety switches; making sure the current world
  // runs them is all the set-up there is.
  if (engine::World* w = engine::World::Current()) w->GetSystem<engine::TweenSystem>();
  return *instance;
}

// Turns a distance and a speed into seconds. The sign of the distance is dropped, so callers can
// pass a plain difference: going from 8 to 2 at velocity 3 gives |-6| / 3 = 2 seconds.
float TweenManager::DurationFor(float distance, float velocity) {
  // Written as a negated comparison so that NaN is caught too, along with zero and negative
  // speeds. It also keeps the division below from running with a zero divisor.
  if (!(velocity > 0)) {
    engine::Log::Warningf("TweenManager: velocity {} is not positive; the tween ends at once", velocity);
    return 0;
  }
  return std::fabs(distance) / velocity;
}

// UI image ------------------------------------------------------------------------------------

Tween TweenManager::TweenFillImageTime(engine::Image* image, float to, float duration, bool u) {
  return Member(image, &engine::Image::fillAmount, to, duration, u);
}
// The start value is written during this call, not when the tween first runs, so the image shows
// it at once even if the caller delays the returned tween.
Tween TweenManager::TweenFillImageTime(engine::Image* image, float start, float to, float duration, bool u) {
  if (image) image->fillAmount = start;
  return TweenFillImageTime(image, to, duration, u);
}
Tween TweenManager::TweenFillImageVelocity(engine::Image* image, float to, float velocity, bool u) {
  // The distance is measured now, from the current fill. From 0.2 to 1 at 0.4 per second gives 2
  // seconds. For a missing image the start equals the target, so the distance is 0 and the error
  // comes from Member.
  float from = image ? image->fillAmount : to;
  return TweenFillImageTime(image, to, DurationFor(to - from, velocity), u);
}
// The start has to be written before the call below, because that call reads the image's current
// fill to work out the duration.
Tween TweenManager::TweenFillImageVelocity(engine::Image* image, float start, float to, float velocity, bool u) {
  if (image) image->fillAmount = start;
  return TweenFillImageVelocity(image, to, velocity, u);
}
Tween TweenManager::TweenChangeAlphaImage(engine::Image* image, float to, float duration, bool u) {
  return Alpha(image, to, duration, u);
}
// Unlike the colour version, this changes only the alpha at the start, so the image keeps its
// tint.
Tween TweenManager::TweenChangeAlphaImage(engine::Image* image, float start, float to, float duration, bool u) {
  if (image) image->color.a = start;
  return Alpha(image, to, duration, u);
}
Tween TweenManager::TweenColorImage(engine::Image* image, Color to, float duration, bool u) {
  // The template arguments are spelled out because the pointer is an Image while the member
  // belongs to Graphic. Left to deduction, the two arguments would give different types for C and
  // the call wouldn't compile.
  return Member<engine::Graphic, Color>(image, &engine::Graphic::color, to, duration, u);
}
Tween TweenManager::TweenColorImage(engine::Image* image, Color start, Color to, float duration, bool u) {
  if (image) image->color = start;
  return TweenColorImage(image, to, duration, u);
}

// Text label ----------------------------------------------------------------------------------

Tween TweenManager::TweenerColorText(engine::Text* text, Color to, float duration, bool u) {
  // Uses the Graphic member as the image version does. The whole colour is tweened, alpha
  // included, so running it together with an alpha tween on the same label makes both write the
  // alpha.
  return Member<engine::Graphic, Color>(text, &engine::Graphic::color, to, duration, u);
}
Tween TweenManager::TweenerColorText(engine::Text* text, Color start, Color to, float duration, bool u) {
  if (text) text->color = start;
  return TweenerColorText(text, to, duration, u);
}
Tween TweenManager::TweenChangeAlphaText(engine::Text* text, float to, float duration, bool u) {
  return Alpha(text, to, duration, u);
}
Tween TweenManager::TweenChangeAlphaText(engine::Text* text, float start, float to, float duration, bool u) {
  if (text) text->color.a = start;
  return Alpha(text, to, duration, u);
}
// Types the string out over the duration. The tween runs a plain fraction from 0 to 1, and each
// update turns it into a number of letters and replaces the label's whole text.
Tween TweenManager::TweenRunTextTime(engine::Text* text, const std::string& st, float duration, bool u) {
  if (!text) {
    engine::Log::Error("TweenManager: the tween target is missing");
    return {};
  }
  // Shared ownership, because the setter lambda outlives this call and may be copied; the text
  // must exist as long as any copy does.
  auto typed = std::make_shared<Common::TypedText>(st);
  // The label is emptied right away, so the old text isn't left showing until the first update.
  text->text.clear();
  // The getter returns a constant 0, so the tween starts at no letters whatever the label holds.
  // The setter rounds down, which shows a letter only once its full share of time has passed: with
  // 8 letters, 0.5 gives 4. The small addition makes up for float error, so a product of 2.99999
  // counts as 3 and the last letter isn't lost at the end.
  Tween t = Tween::To(
      text->life(), [] { return 0.0f; },
      [text, typed](float shown) { text->text = typed->Shown(size_t(std::floor(shown * float(typed->letters()) + 1e-4f))); },
      1.0f, duration);
  // A linear ease keeps the letters coming at an even pace; a curved one would bunch them at one
  // end.
  t.SetEase(engine::Ease::Linear);
  return Timed(t, u);
}
Tween TweenManager::TweenRunTextTime(engine::Text* text, const std::string& start, const std::string& st, float duration,
                                     bool u) {
  if (text) text->text = start;
  return TweenRunTextTime(text, st, duration, u);
}
// The rate is in seconds per letter, not letters per second, so a larger value types more slowly.
// A count of 20 at 0.05 gives 1 second, and an empty count gives a duration of 0.
Tween TweenManager::TweenRunTextVelocity(engine::Text* text, const std::string& st, float secondPerLetter, bool u) {
  return TweenRunTextTime(text, st, float(Common::TypedText::CharacterCount(st)) * secondPerLetter, u);
}
Tween TweenManager::TweenRunTextVelocity(engine::Text* text, const std::string& start, const std::string& st,
                                         float secondPerLetter, bool u) {
  if (text) text->text = start;
  return TweenRunTextVelocity(text, st, secondPerLetter, u);
}

// Group and sprite ------------------------------------------------------------------------------

Tween TweenManager::TweenChangeAlphaGroup(engine::CanvasGroup* group, float to, float duration, bool u) {
  return Member(group, &engine::CanvasGroup::alpha, to, duration, u);
}
Tween TweenManager::TweenChangeAlphaGroup(engine::CanvasGroup* group, float start, float to, float duration, bool u) {
  if (group) group->alpha = start;
  return TweenChangeAlphaGroup(group, to, duration, u);
}
Tween TweenManager::TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRend, float to, float duration, bool u) {
  return Alpha(spriteRend, to, duration, u);
}
// The start alpha is written directly and the rest of the sprite's colour stays, so a tinted
// sprite fades in its own tint.
Tween TweenManager::TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRend, float start, float to, float duration,
                                               bool u) {
  if (spriteRend) spriteRend->color.a = start;
  return Alpha(spriteRend, to, duration, u);
}
// The start colour replaces all four channels, alpha included. A caller who wants to keep the
// sprite's transparency has to put it into both colours.
Tween TweenManager::TweenColorSpriteRend(engine::SpriteRenderer* spriteRend, Color start, Color to, float duration, bool u) {
  if (spriteRend) spriteRend->color = start;
  return Member(spriteRend, &engine::SpriteRenderer::color, to, duration, u);
}

// Scale ---------------------------------------------------------------------------------------

Tween TweenManager::TweenScaleTime(engine::Transform* trans, Vec3 to, float duration, bool u) {
  return Timed(Tween::LocalScale(trans, to, duration), u);
}
// The start scale is applied at once, so an object given a start of zero disappears during this
// call and not on the next frame.
Tween TweenManager::TweenScaleTime(engine::Transform* trans, Vec3 start, Vec3 to, float duration, bool u) {
  if (trans) trans->SetLocalScale(start);
  return TweenScaleTime(trans, to, duration, u);
}
Tween TweenManager::TweenScaleY(engine::Transform* trans, float to, float duration, bool u) {
  return Timed(Tween::LocalScaleY(trans, to, duration), u);
}
Tween TweenManager::TweenScaleY(engine::Transform* trans, float start, float to, float duration, bool u) {
  if (trans) {
    // The scale is read back and only y is replaced, so a width or depth set elsewhere is kept.
    Vec3 s = trans->localScale();
    trans->SetLocalScale({s.x, start, s.z});
  }
  return TweenScaleY(trans, to, duration, u);
}
Tween TweenManager::TweenScale(engine::Transform* trans, float to, float duration, bool u) {
  return Timed(Tween::LocalScale(trans, to, duration), u);
}
// A single number sets all three axes, so any uneven scale the object had is lost when the tween
// starts.
Tween TweenManager::TweenScale(engine::Transform* trans, float start, float to, float duration, bool u) {
  if (trans) trans->SetLocalScale({start, start, start});
  return TweenScale(trans, to, duration, u);
}
Tween TweenManager::TweenScaleVelocity(engine::Transform* trans, float to, float velocity, bool u) {
  // The distance is measured on x alone and the other axes get the same duration. A scale of (1,
  // 3, 1) going to 2 at 0.5 per second is given 2 seconds, counted from x.
  float from = trans ? trans->localScale().x : to;
  return TweenScale(trans, to, DurationFor(to - from, velocity), u);
}
// Setting all axes to the start first makes the x measurement in the call below hold for y and z
// as well.
Tween TweenManager::TweenScaleVelocity(engine::Transform* trans, float start, float to, float velocity, bool u) {
  if (trans) trans->SetLocalScale({start, start, start});
  return TweenScaleVelocity(trans, to, velocity, u);
}

// UI rectangle size -----------------------------------------------------------------------------

Tween TweenManager::TweenSizeDelta(engine::RectTransform* rectTrans, Vec2 to, float duration, bool u) {
  return Timed(Tween::SizeDelta(rectTrans, to, duration), u);
}
// The size is written first, so the tween made below begins from it.
Tween TweenManager::TweenSizeDelta(engine::RectTransform* rectTrans, Vec2 start, Vec2 to, float duration, bool u) {
  if (rectTrans) rectTrans->SetSizeDelta(start);
  return TweenSizeDelta(rectTrans, to, duration, u);
}
Tween TweenManager::TweenSizeDeltaY(engine::RectTransform* rectTrans, float to, float duration, bool u) {
  return Timed(Tween::SizeDeltaY(rectTrans, to, duration), u);
}

// Position ------------------------------------------------------------------------------------

Tween TweenManager::TweenMoveTime(engine::Transform* trans, Vec3 to, float duration, bool isLocal, bool u) {
  // The target is read as local or world coordinates according to isLocal, so the same numbers
  // lead to different places under a moved parent.
  return Timed(isLocal ? Tween::LocalMove(trans, to, duration) : Tween::Move(trans, to, duration), u);
}
Tween TweenManager::TweenMoveTime(engine::Transform* trans, Vec3 start, Vec3 to, float duration, bool isLocal, bool u) {
  if (trans) SetPosition(trans, start, isLocal);
  return TweenMoveTime(trans, to, duration, isLocal, u);
}
Tween TweenManager::TweenMoveVelocity(engine::Transform* trans, Vec3 to, float velocity, bool isLocal, bool u) {
  // A straight-line distance in the space the tween will use: from (0, 0, 0) to (3, 4, 0) is 5
  // units, so a velocity of 2.5 gives 2 seconds.
  float distance = trans ? Vec3::Distance(Position(trans, isLocal), to) : 0;
  return TweenMoveTime(trans, to, DurationFor(distance, velocity), isLocal, u);
}
// The start is set in the chosen space before the shorter form measures from it. In the other
// order the duration would belong to the old position.
Tween TweenManager::TweenMoveVelocity(engine::Transform* trans, Vec3 start, Vec3 to, float velocity, bool isLocal, bool u) {
  if (trans) SetPosition(trans, start, isLocal);
  return TweenMoveVelocity(trans, to, velocity, isLocal, u);
}
Tween TweenManager::TweenMoveVelocityX(engine::Transform* trans, float to, float velocity, bool isLocal, bool u) {
  // Only the x difference counts, since the tween leaves y and z alone. From 2 to 8 at velocity 3
  // gives 2 seconds, however far off the object is on the other axes.
  float from = trans ? Position(trans, isLocal).x : to;
  float d = DurationFor(to - from, velocity);
  return Timed(isLocal ? Tween::LocalMoveX(trans, to, d) : Tween::MoveX(trans, to, d), u);
}
Tween TweenManager::TweenMoveVelocityX(engine::Transform* trans, float start, float to, float velocity, bool isLocal, bool u) {
  if (trans) {
    // The position is read and written back in the same space, so only x jumps to the start.
    Vec3 p = Position(trans, isLocal);
    SetPosition(trans, {start, p.y, p.z}, isLocal);
  }
  return TweenMoveVelocityX(trans, to, velocity, isLocal, u);
}
Tween TweenManager::TweenMoveVelocityY(engine::Transform* trans, float to, float velocity, bool isLocal, bool u) {
  // The counterpart of the x version; the distance is signed here and DurationFor drops the sign,
  // so falling takes as long as rising over the same height.
  float from = trans ? Position(trans, isLocal).y : to;
  float d = DurationFor(to - from, velocity);
  return Timed(isLocal ? Tween::LocalMoveY(trans, to, d) : Tween::MoveY(trans, to, d), u);
}
Tween TweenManager::TweenMoveVelocityY(engine::Transform* trans, float start, float to, float velocity, bool isLocal, bool u) {
  if (trans) {
    // As in the x version, the two other coordinates are read first and put back unchanged.
    Vec3 p = Position(trans, isLocal);
    SetPosition(trans, {p.x, start, p.z}, isLocal);
  }
  return TweenMoveVelocityY(trans, to, velocity, isLocal, u);
}
Tween TweenManager::TweenJumpTime(engine::Transform* trans, Vec3 to, float jumpPower, int numJump, float duration,
                                  bool isLocal, bool u) {
  return Timed(Tween::Jump(trans, to, jumpPower, numJump, duration, isLocal), u);
}
Tween TweenManager::TweenJumpTime(engine::Transform* trans, Vec3 start, Vec3 to, float jumpPower, int numJump,
                                  float duration, bool isLocal, bool u) {
  if (trans) trans->SetPosition(start);
  return TweenJumpTime(trans, to, jumpPower, numJump, duration, isLocal, u);
}
Tween TweenManager::TweenJumpVelocity(engine::Transform* trans, Vec3 to, float jumpPower, int numJump, float velocity,
                                      bool isLocal, bool u) {
  float distance = trans ? Vec3::Distance(trans->position(), to) : 0;
  return TweenJumpTime(trans, to, jumpPower, numJump, DurationFor(distance, velocity), isLocal, u);
}
Tween TweenManager::TweenJumpVelocity(engine::Transform* trans, Vec3 start, Vec3 to, float jumpPower, int numJump,
                                      float velocity, bool isLocal, bool u) {
  if (trans) trans->SetPosition(start);
  return TweenJumpVelocity(trans, to, jumpPower, numJump, velocity, isLocal, u);
}
Tween TweenManager::TweenRotate(engine::Transform* trans, Vec3 to, float duration, int mode, bool isLocal, bool u) {
  // Callers pass the mode as a plain number. One value is recognised as FastBeyond360 and
  // everything else becomes Fast, so an unknown number can't reach the engine as an invalid enum
  // value.
  auto m = engine::RotateMode(mode == int(engine::RotateMode::FastBeyond360) ? mode : int(engine::RotateMode::Fast));
  return Timed(isLocal ? Tween::LocalRotate(trans, to, duration, m) : Tween::Rotate(trans, to, duration, m), u);
}
Tween TweenManager::TweenRotate(engine::Transform* trans, Vec3 start, Vec3 to, float duration, int mode, bool isLocal,
                                bool u) {
  if (trans) {
    // The start angles go to the same space as the target angles, so the turn covers the
    // difference between the two values given.
    if (isLocal) trans->SetLocalEulerAngles(start);
    else trans->SetEulerAngles(start);
  }
  return TweenRotate(trans, to, duration, mode, isLocal, u);
}
Tween TweenManager::TweenShake(engine::Transform* trans, float duration, float strength, int vibrato, float randomness,
                               bool snapping, bool fadeOut, bool u) {
  engine::ShakeSettings s;
  // The one strength is used for all three axes, so the object is also displaced in depth; under a
  // perspective camera this can be seen as a slight change in size.
  s.strength = {strength, strength, strength};
  s.vibrato = vibrato;
  s.randomness = randomness;
  s.snapping = snapping;
  s.fadeOut = fadeOut;
  return Timed(Tween::ShakePosition(trans, duration, s), u);
}

// Anchored position -----------------------------------------------------------------------------

Tween TweenManager::TweenMoveAnchorTime(engine::RectTransform* rt, Vec2 to, float duration, bool u) {
  return Timed(Tween::AnchorPos(rt, to, duration), u);
}
Tween TweenManager::TweenMoveAnchorTime(engine::RectTransform* rt, Vec2 start, Vec2 to, float duration, bool u) {
  if (rt) rt->SetAnchoredPosition(start);
  return TweenMoveAnchorTime(rt, to, duration, u);
}
Tween TweenManager::TweenMoveAnchorVelocity(engine::RectTransform* rt, Vec2 to, float velocity, bool u) {
  // Measured between anchored positions, so the velocity is in the units of the rectangle's layout
  // and not in world units. From (0, 0) to (300, 400) at 250 per second gives 500 / 250 = 2
  // seconds.
  float distance = rt ? Vec2::Distance(rt->anchoredPosition(), to) : 0;
  return TweenMoveAnchorTime(rt, to, DurationFor(distance, velocity), u);
}
// The new anchored position must be in place before the call below, which takes the distance from
// it.
Tween TweenManager::TweenMoveAnchorVelocity(engine::RectTransform* rt, Vec2 start, Vec2 to, float velocity, bool u) {
  if (rt) rt->SetAnchoredPosition(start);
  return TweenMoveAnchorVelocity(rt, to, velocity, u);
}
Tween TweenManager::TweenMoveAnchorTimeX(engine::RectTransform* rt, float to, float duration, bool u) {
  return Timed(Tween::AnchorPosX(rt, to, duration), u);
}
Tween TweenManager::TweenMoveAnchorTimeX(engine::RectTransform* rt, float start, float to, float duration, bool u) {
  // The current y is read back into the new position, so only x jumps to the start.
  if (rt) rt->SetAnchoredPosition({start, rt->anchoredPosition().y});
  return TweenMoveAnchorTimeX(rt, to, duration, u);
}
Tween TweenManager::TweenMoveAnchorVelocityX(engine::RectTransform* rt, float to, float velocity, bool u) {
  // Just the horizontal difference sets the duration: from -100 to 100 at 400 per second gives
  // half a second.
  float from = rt ? rt->anchoredPosition().x : to;
  return TweenMoveAnchorTimeX(rt, to, DurationFor(to - from, velocity), u);
}
Tween TweenManager::TweenMoveAnchorVelocityX(engine::RectTransform* rt, float start, float to, float velocity, bool u) {
  if (rt) rt->SetAnchoredPosition({start, rt->anchoredPosition().y});
  return TweenMoveAnchorVelocityX(rt, to, velocity, u);
}
Tween TweenManager::TweenMoveAnchorTimeY(engine::RectTransform* rt, float to, float duration, bool u) {
  return Timed(Tween::AnchorPosY(rt, to, duration), u);
}
Tween TweenManager::TweenMoveAnchorTimeY(engine::RectTransform* rt, float start, float to, float duration, bool u) {
  // Keeps the current x, so a horizontal tween already running on the same rectangle isn't thrown
  // off by the vertical start.
  if (rt) rt->SetAnchoredPosition({rt->anchoredPosition().x, start});
  return TweenMoveAnchorTimeY(rt, to, duration, u);
}
Tween TweenManager::TweenMoveAnchorVelocityY(engine::RectTransform* rt, float to, float velocity, bool u) {
  // With no rectangle the start equals the target, which makes the distance 0 and avoids reading
  // through a null pointer.
  float from = rt ? rt->anchoredPosition().y : to;
  return TweenMoveAnchorTimeY(rt, to, DurationFor(to - from, velocity), u);
}
Tween TweenManager::TweenMoveAnchorVelocityY(engine::RectTransform* rt, float start, float to, float velocity, bool u) {
  if (rt) rt->SetAnchoredPosition({rt->anchoredPosition().x, start});
  return TweenMoveAnchorVelocityY(rt, to, velocity, u);
}

// Camera --------------------------------------------------------------------------------------

Tween TweenManager::TweenOrthoCameraSize(engine::Camera* cam, float to, float duration, bool u) {
  // Changes the camera's orthographic size, the half-height of its view, so a smaller target zooms
  // in and a larger one zooms out.
  return Member(cam, &engine::Camera::orthographicSize, to, duration, u);
}
Tween TweenManager::TweenOrthoCameraSize(engine::Camera* cam, float start, float to, float duration, bool u) {
  if (cam) cam->orthographicSize = start;
  return TweenOrthoCameraSize(cam, to, duration, u);
}
Tween TweenManager::TweenOrthoCameraSizeVelocity(engine::Camera* cam, float to, float velocity, bool u) {
  // The velocity is in size units per second: from 5 to 8 at 1.5 gives 2 seconds, and zooming back
  // takes the same time.
  float from = cam ? cam->orthographicSize : to;
  return TweenOrthoCameraSize(cam, to, DurationFor(to - from, velocity), u);
}
Tween TweenManager::TweenOrthoCameraSizeVelocity(engine::Camera* cam, float start, float to, float velocity, bool u) {
  if (cam) cam->orthographicSize = start;
  return TweenOrthoCameraSizeVelocity(cam, to, velocity, u);
}

// Time and plain numbers ----------------------------------------------------------------------

Tween TweenManager::TweenDelay(float delayTime, std::function<void()> callback, bool u) {
  // The time choice goes straight to Delay here instead of through Timed.
  return Tween::Delay(delayTime, std::move(callback), u);
}
// Drives a number and not a component, so no life handle is passed. If onUpdate captures an object
// that may go away first, the caller must kill the returned tween before that happens.
Tween TweenManager::TweenFloatTime(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return Tween::Value(from, to, duration, std::move(onUpdate));
}
// Both ends are given, so the duration depends on nothing but the arguments: from 0 to 100 at 50
// per second gives 2 seconds.
Tween TweenManager::TweenFloatVelocity(float from, float to, float velocity, std::function<void(float)> onUpdate) {
  return TweenFloatTime(from, to, DurationFor(to - from, velocity), std::move(onUpdate));
}
// Works out one value directly, without starting a tween, for callers that keep their own clock.
// The percentage runs from 0 to 1 and is clamped, so 1.5 is treated as 1.
float TweenManager::TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease) {
  return engine::Lerp(from, to, engine::EaseValue(ease, engine::Clamp01(lifetimePercentage)));
}
float TweenManager::TweenEasedValue(float from, float to, float lifetimePercentage,
                                    const std::function<float(float)>& easeCurve) {
  float t = engine::Clamp01(lifetimePercentage);
  // An empty curve falls back to a straight line: from 10 to 20 at 0.25 gives 12.5. The check is
  // needed because calling an empty std::function throws.
  return engine::Lerp(from, to, easeCurve ? easeCurve(t) : t);
}

// Control -------------------------------------------------------------------------------------

void TweenManager::KillTween(Tween tween) {
  if (!tween.IsActive()) return;
  tween.Pause();
  tween.Kill(false);
}

// Reaches beyond the tweens made through this class, since the call goes to the engine and names
// no target.
void TweenManager::KillAllTween() { Tween::KillAll(false); }

// Presets -------------------------------------------------------------------------------------

Tween TweenManager::ScaleToShow(engine::Object* obj) {
  if (!obj) return {};
  // The object drops to zero scale at once and grows to exactly (1, 1, 1), whatever scale it had
  // before. OutBack carries it a little past full size before it settles.
  return TweenScaleTime(obj->transform(), Vec3{0, 0, 0}, Vec3{1, 1, 1}, 0.4f).SetEase(engine::Ease::OutBack);
}

// Snaps to full scale first, then shrinks; InBack makes it swell slightly before it goes. The
// object is left active at zero scale, so a caller who wants it switched off must do that when the
// tween ends.
Tween TweenManager::ScaleToHide(engine::Object* obj) {
  if (!obj) return {};
  return TweenScaleTime(obj->transform(), Vec3{1, 1, 1}, Vec3{0, 0, 0}, 0.4f).SetEase(engine::Ease::InBack);
}

// Tilts to 15 degrees, swings to -15 and returns, in 0.4 seconds. The middle step covers 30
// degrees and gets twice the time, which keeps the average speed at 150 degrees per second
// throughout. It ends at zero local rotation, so a tilt the object had before is lost.
engine::Sequence TweenManager::ShakeFail(engine::Transform* trans) {
  if (!trans) return {};
  engine::Sequence s = engine::Sequence::Create();
  s.Append(Tween::LocalRotate(trans, {0, 0, 15}, 0.1f))
      .Append(Tween::LocalRotate(trans, {0, 0, -15}, 0.2f))
      .Append(Tween::LocalRotate(trans, {0, 0, 0}, 0.1f));
  return s;
}

// A short pulse of 0.3 seconds that ends at scale 1, so it suits objects whose normal scale is 1.
engine::Sequence TweenManager::ScaleConfirm(engine::Transform* trans, std::function<void()> onComplete) {
  if (!trans) return {};
  engine::Sequence s = engine::Sequence::Create();
  s.Append(Tween::LocalScale(trans, Vec3{1.2f, 1.2f, 1.2f}, 0.2f)).Append(Tween::LocalScale(trans, Vec3{1, 1, 1}, 0.1f));
  // The callback is attached only when there is one, because an empty std::function throws when
  // called.
  if (onComplete) s.OnComplete(std::move(onComplete));
  return s;
}

// A single hop of power 3 lasting half a second, with the target in world coordinates.
Tween TweenManager::JumpTo(engine::Transform* trans, Vec3 to) { return Tween::Jump(trans, to, 3, 1, 0.5f, false); }

engine::Sequence TweenManager::FallToGroundAnim(engine::Transform* trans) {
  if (!trans) return {};
  // Earlier tweens on this transform are stopped first; otherwise a squash still running would
  // write the scale at the same time as the new one.
  Tween::KillTweensOf(trans);
  engine::Sequence s = engine::Sequence::Create();
  // Wide and flat, then narrow and tall, then normal, in 0.25 seconds. Since the last step goes to
  // (1, 1, 1), a call that interrupts an earlier squash still ends at full scale.
  s.Append(Tween::LocalScale(trans, Vec3{1.1f, 0.9f, 1}, 0.1f))
      .Append(Tween::LocalScale(trans, Vec3{0.9f, 1.1f, 1}, 0.1f))
      .Append(Tween::LocalScale(trans, Vec3{1, 1, 1}, 0.05f));
  return s;
}

}  // namespace VXO::Animation
