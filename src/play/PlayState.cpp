/*
 * Clears the shared reveal card, its manager and its meter between uses, skipping whichever of
 * them is absent.
 */
#include "play/PlayState.h"

#include "engine/core/Object.h"
#include "play/EraseProgress.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

void PlayState::ResetCard() {
  if (ScratchCard* card = Card.get()) {
    // Input goes off before the references are dropped, so the card is not left enabled without
    // them.
    card->InputEnabled = false;
    card->MainCamera.reset();
    card->Surface.reset();
    card->Eraser.reset();
    card->Progress.reset();
    card->ScratchSurface.reset();
    card->RenderTexture.reset();
  }
  if (ScratchCardManager* scratch = Scratch.get()) {
    scratch->gameObject()->SetActive(false);
    scratch->ScratchSurfaceSprite = {};
    scratch->ImageCard.reset();
  }
  if (Eraseprocess) Eraseprocess->ResetProgress();
}
