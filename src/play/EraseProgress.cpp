/*
 * Watches a ScratchCard and turns its mask measurements into progress and completion events;
 * Update decides when to measure, UpdateProgress measures and notifies.
 */
#include "play/EraseProgress.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(EraseProgress);

void EraseProgress::Init() {
  initialised_ = true;
  if (ScratchCard* card = Card.get()) scratchMode = card->Mode();
}

void EraseProgress::Start() { Init(); }

void EraseProgress::Update() {
  if (!initialised_) Init();
  ScratchCard* card = Card.get();
  if (!card) return;
  // A mode change swaps the target value, so an earlier completion no longer counts.
  if (card->Mode() != scratchMode) {
    scratchMode = card->Mode();
    isCompleted = false;
  }
  if (card->cardRenderer && card->IsScratched() && !isCompleted) UpdateProgress();
}

void EraseProgress::UpdateProgress() {
  ScratchCard* card = Card.get();
  if (!card || !card->Progress) return;
  currentProgress = card->Progress->Measure();
  OnProgress.Invoke(currentProgress);
  float target = scratchMode == ScratchCard::ScratchMode::Erase ? 1.0f : 0.0f;
  // isCompleted is not tested here, so calling this directly at the target raises OnCompleted
  // again.
  if (currentProgress == target) {
    OnCompleted.Invoke(currentProgress);
    isCompleted = true;
  }
}

void EraseProgress::Fields(engine::FieldVisitor& v) { v("Card", Card); }
