#pragma once
// The drawing area in which presses count: placed on a pointer-sensitive object, it tells the game
// controller whether the current press began on that object (GameManager.isTrackingPressPen), so
// a press on a button or panel above it never starts a pen. The UI event phase runs before the
// pens' updates, so the flag is already set when a pen reads the press of the same frame.
#include "engine/core/Component.h"
#include "engine/ui/PointerEventRelay.h"

class TrackingPressPen : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  void OnDown(const engine::PointerEventData& data);
  void OnUp(const engine::PointerEventData& data);
};
