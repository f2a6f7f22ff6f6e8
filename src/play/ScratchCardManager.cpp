/*
 * Prepares a ScratchCard before its Init: InitValue fills the empty material slots, copies the
 * brush scale and mode, and points the card at one of three surface objects. It has to come first
 * because Init measures Surface and hands the new mask to the materials made here. A slot that is
 * already filled is kept, so a changed shader name reaches a material only when its slot is empty.
 */
#include "play/ScratchCardManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using engine::Log;

ENGINE_COMPONENT(ScratchCardManager);

void ScratchCardManager::InitValue() {
  ScratchCard* card = Card.get();
  if (!card) {
    Log::Error("ScratchCard is null!");
    return;
  }
  // The card's own camera wins, then the manager's, then the main one.
  if (!card->MainCamera) card->MainCamera = MainCamera ? MainCamera : engine::Ref<engine::Camera>(engine::Camera::main());
  if (!card->ScratchSurface) {
    card->ScratchSurface = ScratchMaterial::Create(MaskShader);
    if (card->ScratchSurface) card->ScratchSurface->SetMainSprite(ScratchSurfaceSprite.sprite);
  }
  if (!card->Eraser) {
    card->Eraser = ScratchMaterial::Create(BrushShader);
    if (card->Eraser) card->Eraser->SetMainTexture(EraseTexture ? EraseTexture->texture : nullptr);
    // Kept so that SetEraseTexture can change the picture on the very material the card stamps
    // with.
    eraserMaterial = card->Eraser;
  }
  card->BrushScale = EraseTextureScale;
  // Comes after the eraser is made, because SetMode writes the blend into it.
  card->SetMode(Mode);
  if (!card->Progress) {
    if (ScratchSurfaceSpriteHasAlpha) {
      card->Progress = ScratchMaterial::Create(MaskProgressCutOffShader);
      if (card->Progress) card->Progress->SetCutOff(MaskProgressCutOffValue);
    } else {
      card->Progress = ScratchMaterial::Create(MaskProgressShader);
    }
  }
  const auto& drawn = card->ScratchSurface ? card->ScratchSurface->drawn() : nullptr;
  switch (RenderType) {
    case ScratchCardRenderType::ImageSurface:
      // With no object for this type the card keeps the Surface it had.
      if (engine::Object* o = PickSurface(ImageCard.get())) {
        card->Surface = o->transform();
        if (auto* image = o->GetComponent<engine::Image>()) {
          image->sprite = ScratchSurfaceSprite;
          image->material = drawn;
        }
      }
      break;
    case ScratchCardRenderType::SpriteSurface:
      if (engine::Object* o = PickSurface(SpriteCard.get())) {
        card->Surface = o->transform();
        // The world sprite drawer has no material slot yet: it shows the sprite unmasked.
        if (auto* sr = o->GetComponent<engine::SpriteRenderer>()) sr->sprite = ScratchSurfaceSprite;
      }
      break;
    case ScratchCardRenderType::MeshSurface:
      if (engine::Object* o = PickSurface(MeshCard.get())) card->Surface = o->transform();
      break;
  }
}

engine::Object* ScratchCardManager::PickSurface(engine::Object* chosen) {
  // One object may fill several slots; the comparison keeps the chosen one from being switched off
  // through another slot. With nothing chosen, all three go off.
  for (engine::Object* o : {MeshCard.get(), SpriteCard.get(), ImageCard.get()})
    if (o && o != chosen) o->SetActive(false);
  if (chosen) chosen->SetActive(true);
  else Log::Warningf("ScratchCardManager: no surface object for render type {}", int(RenderType));
  return chosen;
}

void ScratchCardManager::SetEraseTexture(std::shared_ptr<engine::Texture> texture) {
  // Has no effect until InitValue has made an eraser. The card asks the eraser for its coverage at
  // every stamp.
  if (eraserMaterial) eraserMaterial->SetMainTexture(std::move(texture));
}

void ScratchCardManager::ResetScratchCard() {
  if (ScratchCard* card = Card.get()) card->ResetRenderTexture();
}

void ScratchCardManager::Fields(engine::FieldVisitor& v) {
  v("MainCamera", MainCamera);
  v("RenderType", RenderType);
  v("ScratchSurfaceSprite", ScratchSurfaceSprite);
  v("ScratchSurfaceSpriteHasAlpha", ScratchSurfaceSpriteHasAlpha);
  v("MaskProgressCutOffValue", MaskProgressCutOffValue);
  v("EraseTexture", EraseTexture);
  v("EraseTextureScale", EraseTextureScale);
  v("InputEnabled", InputEnabled);
  v("Card", Card);
  v("Mode", Mode);
  v("Progress", Progress);
  v("MeshCard", MeshCard);
  v("SpriteCard", SpriteCard);
  v("ImageCard", ImageCard);
  v("MaskShader", MaskShader);
  v("BrushShader", BrushShader);
  v("MaskProgressShader", MaskProgressShader);
  v("MaskProgressCutOffShader", MaskProgressCutOffShader);
}
