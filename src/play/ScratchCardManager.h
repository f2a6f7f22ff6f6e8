#pragma once
// Builds the reveal surface's materials and picks the object it draws on. Does nothing by itself;
// the game calls InitValue when it prepares a step, with the card's material slots emptied.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "play/EraseProgress.h"
#include "play/ScratchCard.h"
#include "play/ScratchMaterial.h"

class ScratchCardManager : public engine::Component {
 public:
  enum class ScratchCardRenderType { MeshSurface = 0, SpriteSurface = 1, ImageSurface = 2 };
  static constexpr const char* MaskProgressCutOffField = ScratchMaterial::kCutOff;

  engine::Ref<engine::Camera> MainCamera;
  ScratchCardRenderType RenderType = ScratchCardRenderType::ImageSurface;
  engine::SpriteRef ScratchSurfaceSprite;
  bool ScratchSurfaceSpriteHasAlpha = false;
  float MaskProgressCutOffValue = 0.33f;
  engine::SpriteRef EraseTexture;  // the brush image; its texture is stamped
  engine::Vec2 EraseTextureScale{1, 1};
  bool InputEnabled = true;
  engine::Ref<ScratchCard> Card;
  ScratchCard::ScratchMode Mode = ScratchCard::ScratchMode::Erase;
  engine::Ref<EraseProgress> Progress;
  engine::Ref<engine::Object> MeshCard, SpriteCard, ImageCard;
  std::string MaskShader = ScratchMaterial::kMaskShader;
  std::string BrushShader = ScratchMaterial::kBrushShader;
  std::string MaskProgressShader = ScratchMaterial::kMaskProgressShader;
  std::string MaskProgressCutOffShader = ScratchMaterial::kMaskProgressCutOffShader;
  std::shared_ptr<ScratchMaterial> eraserMaterial;

  void InitValue();
  void SetEraseTexture(std::shared_ptr<engine::Texture> texture);
  void ResetScratchCard();

  void Fields(engine::FieldVisitor& v) override;

 private:
  // Activates the chosen surface object, deactivates the other two and returns the chosen one.
  engine::Object* PickSurface(engine::Object* chosen);
};
