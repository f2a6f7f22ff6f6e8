#pragma once
// The state the mechanics share: the reveal surface and its meter, the pens in use, the tracing
// markers, the level on screen, and the flags through which the pens, the reveal surface, the
// level and the buttons above them coordinate. The game controller owns it (one per scene) and
// keeps the design's names for all of it; the mechanics read it through Current().
//
// What a mechanic needs done above it (the palette, the done button, vibration, the praise word)
// it raises through Events(), which the owner answers, at the moment and in the order it happens.
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class EraseProgress;
class LevelManager;
class PenOutline;
class PlayEvents;
class ScratchCard;
class ScratchCardManager;

class PlayState {
 public:
  // The state of the controller in the scene; null when there is none (or it is gone).
  static PlayState* Current() { return ownerLife_ && ownerLife_->alive ? current_ : nullptr; }

  engine::Ref<EraseProgress> Eraseprocess;
  engine::Ref<ScratchCardManager> Scratch;
  engine::Ref<ScratchCard> Card;
  engine::Ref<PenOutline> PenDrawOutline;  // the tracing pen of the skin in use
  engine::Ref<engine::Transform> PenFillColor;  // the fill pen of the skin in use
  engine::Ref<engine::Transform> StartDrawLine;
  engine::Ref<engine::Transform> EndDrawLine;
  float BrushDrawPenScale = 1;
  float BrushPenFillColorScale = 1;
  engine::Ref<engine::Transform> LimitPosPressPenDrawOutLine, LimitPosPressPenDrawOutLine2;
  engine::Ref<LevelManager> _idCurrentLevel;
  engine::AssetReference EffectParticle;
  bool _isDrawOutline = false;
  bool CanFillColor = false;
  bool CanVibrate = true;
  bool HadPenfillColorPress = false;
  bool IsPressUIButton = false;
  bool IsGameStart = false;
  bool isTrackingPressPen = false;
  bool IsAutoPenFillColor = false;

  LevelManager* IDCurrentLevel() const { return _idCurrentLevel.get(); }
  bool IsDrawOutline() const { return _isDrawOutline; }

  // Detaches the reveal surface from the level: input off, every reference cleared, the surface
  // hidden and its meter reset.
  void ResetCard();

  // What the mechanics raise; answered by the owner.
  PlayEvents& Events() const { return *events_; }

 protected:
  PlayState() = default;
  ~PlayState() = default;
  // `owner`, which holds this state, makes it the current one while it lives; `events` answers
  // for it.
  void MakeCurrent(const engine::Component& owner, PlayEvents& events) {
    ownerLife_ = owner.life();
    current_ = this;
    events_ = &events;
  }

 private:
  static inline engine::LifeToken ownerLife_;
  static inline PlayState* current_ = nullptr;
  PlayEvents* events_ = nullptr;
};
