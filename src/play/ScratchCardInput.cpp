/*
 * Turns holds of button 0 into strokes. Update passes the current position to TryScratch, which
 * moves the entry's two end points, and Scratch then raises a dot or a segment from them, so it
 * has to run after Update.
 */
#include "play/ScratchCardInput.h"

#include "engine/input/Input.h"

using engine::Input;
using engine::Vec2;

ScratchCardInput::ScratchCardInput() { isStartPosition.fill(true); }

bool ScratchCardInput::IsScratching() const {
  for (bool s : isScratching)
    if (s) return true;
  return false;
}

Vec2 ScratchCardInput::SamplePosition() const {
  Vec2 pointer = Input::mousePosition().xy();
  return OnScratch ? OnScratch(pointer) : pointer;
}

void ScratchCardInput::Update(bool enabled) {
  if (!enabled) return;
  if (Input::GetMouseButtonDown(0)) {
    // With this flag down TryScratch puts both ends on the new sample, so the stroke opens with a
    // dot and not a line from the previous stroke.
    isScratching[0] = false;
    isStartPosition[0] = true;
  }
  if (Input::GetMouseButton(0)) TryScratch(0, SamplePosition());
  if (Input::GetMouseButtonUp(0)) isScratching[0] = false;
}

void ScratchCardInput::TryScratch(int index, Vec2 scratchPosition) {
  if (index < 0 || index >= MaxTouchCount) return;
  size_t i = size_t(index);
  erasePosition = scratchPosition;
  if (isStartPosition[i]) {
    eraseEndPositions[i] = eraseStartPositions[i];
    eraseStartPositions[i] = erasePosition;
  } else {
    eraseEndPositions[i] = erasePosition;
  }
  isStartPosition[i] = !isStartPosition[i];
  if (!isScratching[i]) {
    eraseEndPositions[i] = eraseStartPositions[i];
    isScratching[i] = true;
  }
}

void ScratchCardInput::Scratch() {
  for (size_t i = 0; i < size_t(MaxTouchCount); ++i) {
    if (!isScratching[i]) continue;
    if (OnScratchStart) OnScratchStart();
    // The length is squared: ends closer than 0.00001 pixels make a dot.
    if ((eraseStartPositions[i] - eraseEndPositions[i]).SqrLength() < 1e-10f) {
      if (OnScratchHole) OnScratchHole(erasePosition);
    } else if (OnScratchLine) {
      OnScratchLine(eraseStartPositions[i], eraseEndPositions[i]);
    }
  }
}
