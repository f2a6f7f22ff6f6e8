#pragma once
// Ready-made tweens over the engine's tween engine: one call starts a tween of a position, scale,
// rotation, colour, opacity, fill amount, size, anchored position, camera size, text or plain
// number, timed either by a duration or by a speed, in game time or (isUsingUnscaleTime) real
// time. Each returns the tween's handle, so the caller can add an ease, loops or a completion.
//
// Forms come in pairs: the short form tweens from the current value; the long form takes `start`
// first, shows it at once, then does what the short form does (velocity forms measure from it).
// A velocity form takes duration = distance / velocity; a velocity of 0 or less finishes at once.
// The ease is the tween engine's default (out-quad) unless stated.
//
// The settings asset itself has no fields; its first access loads it (and makes sure the tween
// engine runs in the current world).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace VXO::Animation {

class TweenManager {
 public:
  static constexpr const char* AssetName = "Tween Manager";
  using Tween = engine::Tween;
  using Vec2 = engine::Vec2;
  using Vec3 = engine::Vec3;
  using Color = engine::Color;

  // The settings asset, loaded on first access (a default one, and an error in the log, when it
  // is missing).
  static TweenManager& Instance();
  void Fields(engine::FieldVisitor&) {}

  // UI image ----------------------------------------------------------------------------------
  static Tween TweenFillImageTime(engine::Image* image, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenFillImageTime(engine::Image* image, float start, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenFillImageVelocity(engine::Image* image, float to, float velocity, bool isUsingUnscaleTime = false);
  static Tween TweenFillImageVelocity(engine::Image* image, float start, float to, float velocity, bool isUsingUnscaleTime = false);
  static Tween TweenChangeAlphaImage(engine::Image* image, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenChangeAlphaImage(engine::Image* image, float start, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenColorImage(engine::Image* image, Color to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenColorImage(engine::Image* image, Color start, Color to, float duration, bool isUsingUnscaleTime = false);

  // Text label --------------------------------------------------------------------------------
  static Tween TweenerColorText(engine::Text* text, Color to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenerColorText(engine::Text* text, Color start, Color to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenChangeAlphaText(engine::Text* text, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenChangeAlphaText(engine::Text* text, float start, float to, float duration, bool isUsingUnscaleTime = false);
  // Types st in letter by letter (markup tags appear whole), linear.
  static Tween TweenRunTextTime(engine::Text* text, const std::string& st, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenRunTextTime(engine::Text* text, const std::string& start, const std::string& st, float duration,
                                bool isUsingUnscaleTime = false);
  // Duration = number of characters of st x secondPerLetter.
  static Tween TweenRunTextVelocity(engine::Text* text, const std::string& st, float secondPerLetter,
                                    bool isUsingUnscaleTime = false);
  static Tween TweenRunTextVelocity(engine::Text* text, const std::string& start, const std::string& st,
                                    float secondPerLetter, bool isUsingUnscaleTime = false);

  // Group and sprite ----------------------------------------------------------------------------
  static Tween TweenChangeAlphaGroup(engine::CanvasGroup* group, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenChangeAlphaGroup(engine::CanvasGroup* group, float start, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRend, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRend, float start, float to, float duration,
                                          bool isUsingUnscaleTime = false);
  static Tween TweenColorSpriteRend(engine::SpriteRenderer* spriteRend, Color start, Color to, float duration,
                                    bool isUsingUnscaleTime = false);

  // Scale -------------------------------------------------------------------------------------
  static Tween TweenScaleTime(engine::Transform* trans, Vec3 to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenScaleTime(engine::Transform* trans, Vec3 start, Vec3 to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenScaleY(engine::Transform* trans, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenScaleY(engine::Transform* trans, float start, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenScale(engine::Transform* trans, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenScale(engine::Transform* trans, float start, float to, float duration, bool isUsingUnscaleTime = false);
  // Duration from the current x scale.
  static Tween TweenScaleVelocity(engine::Transform* trans, float to, float velocity, bool isUsingUnscaleTime = false);
  static Tween TweenScaleVelocity(engine::Transform* trans, float start, float to, float velocity, bool isUsingUnscaleTime = false);

  // UI rectangle size -------------------------------------------------------------------------
  static Tween TweenSizeDelta(engine::RectTransform* rectTrans, Vec2 to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenSizeDelta(engine::RectTransform* rectTrans, Vec2 start, Vec2 to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenSizeDeltaY(engine::RectTransform* rectTrans, float to, float duration, bool isUsingUnscaleTime = false);

  // Position (isLocal: local position rather than world) ------------------------------------
  static Tween TweenMoveTime(engine::Transform* trans, Vec3 to, float duration, bool isLocal, bool isUsingUnscaleTime = false);
  static Tween TweenMoveTime(engine::Transform* trans, Vec3 start, Vec3 to, float duration, bool isLocal,
                             bool isUsingUnscaleTime = false);
  static Tween TweenMoveVelocity(engine::Transform* trans, Vec3 to, float velocity, bool isLocal, bool isUsingUnscaleTime = false);
  static Tween TweenMoveVelocity(engine::Transform* trans, Vec3 start, Vec3 to, float velocity, bool isLocal,
                                 bool isUsingUnscaleTime = false);
  static Tween TweenMoveVelocityX(engine::Transform* trans, float to, float velocity, bool isLocal, bool isUsingUnscaleTime = false);
  static Tween TweenMoveVelocityX(engine::Transform* trans, float start, float to, float velocity, bool isLocal,
                                  bool isUsingUnscaleTime = false);
  static Tween TweenMoveVelocityY(engine::Transform* trans, float to, float velocity, bool isLocal, bool isUsingUnscaleTime = false);
  static Tween TweenMoveVelocityY(engine::Transform* trans, float start, float to, float velocity, bool isLocal,
                                  bool isUsingUnscaleTime = false);
  // Hops; the long form places the start as a world position whatever isLocal is.
  static Tween TweenJumpTime(engine::Transform* trans, Vec3 to, float jumpPower, int numJump, float duration, bool isLocal,
                             bool isUsingUnscaleTime = false);
  static Tween TweenJumpTime(engine::Transform* trans, Vec3 start, Vec3 to, float jumpPower, int numJump, float duration,
                             bool isLocal, bool isUsingUnscaleTime = false);
  // The distance is measured from the world position whatever isLocal is.
  static Tween TweenJumpVelocity(engine::Transform* trans, Vec3 to, float jumpPower, int numJump, float velocity,
                                 bool isLocal, bool isUsingUnscaleTime = false);
  static Tween TweenJumpVelocity(engine::Transform* trans, Vec3 start, Vec3 to, float jumpPower, int numJump,
                                 float velocity, bool isLocal, bool isUsingUnscaleTime = false);
  // Euler angles; mode 0 takes the shortest way.
  static Tween TweenRotate(engine::Transform* trans, Vec3 to, float duration, int mode, bool isLocal,
                           bool isUsingUnscaleTime = false);
  static Tween TweenRotate(engine::Transform* trans, Vec3 start, Vec3 to, float duration, int mode, bool isLocal,
                           bool isUsingUnscaleTime = false);
  static Tween TweenShake(engine::Transform* trans, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true,
                          bool isUsingUnscaleTime = false);

  // Anchored position -------------------------------------------------------------------------
  static Tween TweenMoveAnchorTime(engine::RectTransform* rectTrans, Vec2 to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorTime(engine::RectTransform* rectTrans, Vec2 start, Vec2 to, float duration,
                                   bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorVelocity(engine::RectTransform* rectTrans, Vec2 to, float velocity, bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorVelocity(engine::RectTransform* rectTrans, Vec2 start, Vec2 to, float velocity,
                                       bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorTimeX(engine::RectTransform* rectTrans, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorTimeX(engine::RectTransform* rectTrans, float start, float to, float duration,
                                    bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorVelocityX(engine::RectTransform* rectTrans, float to, float velocity, bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorVelocityX(engine::RectTransform* rectTrans, float start, float to, float velocity,
                                        bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorTimeY(engine::RectTransform* rectTrans, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorTimeY(engine::RectTransform* rectTrans, float start, float to, float duration,
                                    bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorVelocityY(engine::RectTransform* rectTrans, float to, float velocity, bool isUsingUnscaleTime = false);
  static Tween TweenMoveAnchorVelocityY(engine::RectTransform* rectTrans, float start, float to, float velocity,
                                        bool isUsingUnscaleTime = false);

  // Camera ------------------------------------------------------------------------------------
  static Tween TweenOrthoCameraSize(engine::Camera* cam, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenOrthoCameraSize(engine::Camera* cam, float start, float to, float duration, bool isUsingUnscaleTime = false);
  static Tween TweenOrthoCameraSizeVelocity(engine::Camera* cam, float to, float velocity, bool isUsingUnscaleTime = false);
  static Tween TweenOrthoCameraSizeVelocity(engine::Camera* cam, float start, float to, float velocity,
                                            bool isUsingUnscaleTime = false);

  // Time and plain numbers --------------------------------------------------------------------
  static Tween TweenDelay(float delayTime, std::function<void()> callback, bool isUsingUnscaleTime = false);
  // Always game time.
  static Tween TweenFloatTime(float from, float to, float duration, std::function<void(float)> onUpdate);
  static Tween TweenFloatVelocity(float from, float to, float velocity, std::function<void(float)> onUpdate);
  static float TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease);
  static float TweenEasedValue(float from, float to, float lifetimePercentage, const std::function<float(float)>& easeCurve);

  // Control -----------------------------------------------------------------------------------
  // Stops a running tween where it is, without completing it; nothing for a finished one.
  static void KillTween(Tween tween);
  static void KillAllTween();

  // Presets -----------------------------------------------------------------------------------
  static Tween ScaleToShow(engine::Object* obj);
  static Tween ScaleToHide(engine::Object* obj);
  static engine::Sequence ShakeFail(engine::Transform* trans);
  static engine::Sequence ScaleConfirm(engine::Transform* trans, std::function<void()> onComplete);
  static Tween JumpTo(engine::Transform* trans, Vec3 to);
  static engine::Sequence FallToGroundAnim(engine::Transform* trans);

 private:
  static float DurationFor(float distance, float velocity);
};

}  // namespace VXO::Animation
