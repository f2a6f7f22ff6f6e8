#pragma once
// The reveal surface: a picture region shown through a mask that the followed object (a pen)
// uncovers or restores stroke by stroke. Unusable until Init, which builds a new input sampler,
// renderer and mask; the mask is cleared at the first per-frame update after Init, Clear or
// ResetRenderTexture. Stamps, fills and clears land in the mask at once, so a measurement later in
// the same frame sees them. Filling, clearing, stamping or resetting a card before Init is a
// caller's mistake: checked builds stop on it, release builds log it and leave the mask alone.
//
// The card owns the mask and hands it, with the brush, to its renderer for every stamp. A followed
// object's world position goes straight into the surface's local space and from there to image
// pixels; only the pointer, which is a screen point, goes through the card's camera first.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "play/ScratchCardInput.h"
#include "play/ScratchCardRenderer.h"
#include "play/ScratchMask.h"
#include "play/ScratchMaterial.h"
#include "play/Triangle.h"

class ScratchCard : public engine::Component {
 public:
  enum class Quality { Low = 4, Medium = 2, High = 1 };
  enum class ScratchMode { Erase = 0, Restore = 1 };
  static constexpr const char* BlendOpShaderParam = ScratchMaterial::kBlendOp;

  ScratchCard();
  ~ScratchCard() override;

  engine::Ref<engine::Camera> MainCamera;
  engine::Ref<engine::Transform> Surface;
  Quality RenderTextureQuality = Quality::High;
  std::shared_ptr<ScratchMaterial> Eraser;
  std::shared_ptr<ScratchMaterial> Progress;
  std::shared_ptr<ScratchMaterial> ScratchSurface;
  std::shared_ptr<ScratchMask> RenderTexture;
  engine::Ref<engine::Transform> followTrans;
  engine::Vec2 BrushScale{1, 1};
  bool InputEnabled = true;
  ScratchMode _mode = ScratchMode::Erase;

  std::unique_ptr<ScratchCardRenderer> cardRenderer;
  std::unique_ptr<ScratchCardInput> cardInput;
  Triangle triangle;

  // The surface object's parts, looked up by Init.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::RectTransform> rectTransform;

  engine::Vec2 boundsSize;
  engine::Vec2 imageSize;
  bool isCanvasOverlay = false;
  bool isFirstFrame = true;
  long long lastFrameId = -1;
  bool inputOnAtUpdate = false;  // InputEnabled when this frame's Update read the pointer

  ScratchMode Mode() const { return _mode; }
  // Also sets the eraser's blend: add for Erase, subtract for Restore.
  void SetMode(ScratchMode mode);
  bool IsScratching() const { return cardInput && cardInput->IsScratching(); }
  bool IsScratched() const { return cardRenderer && cardRenderer->IsScratched; }
  void SetIsScratched(bool on);
  // RenderTextureQuality as a divisor; a value outside the enumeration counts as High.
  int QualityDivisor() const;
  // The eraser and BrushScale as a stamp takes them.
  ScratchBrush Brush();

  void Init();
  void Initt() { Init(); }
  void FillInstantly();
  void ClearInstantly();
  void Clear();
  void ResetRenderTexture();
  void ScratchHole(engine::Vec2 position);
  void ScratchLine(engine::Vec2 start, engine::Vec2 end);
  // A new picture of the mask (every channel the mask value); null before Init.
  std::shared_ptr<engine::Texture> GetScratchTexture() const;
  // Init, clear, then the picture's red channel becomes the mask.
  void SetScratchTexture(const engine::Texture& texture);

  // A screen point to a scratch position in image pixels, origin at the image's lower left.
  engine::Vec2 GetScratchPosition(engine::Vec2 screenPoint) const;
  // A world point (the followed object's) to a scratch position, without a screen in between
  // unless the surface lies on a screen-overlay canvas.
  engine::Vec2 WorldScratchPosition(engine::Vec3 world) const;

  // Perspective cameras. The engine's cameras are all orthographic, so no card reaches this path:
  // the sizing has only its orthographic rows, and the mappings above never call what follows. It
  // is kept, whole, for a camera with perspective: the ray's hit on the surface plane, through the
  // triangle's texture coordinates, times imageSize; (0, 0) when the ray is parallel to the plane
  // or the hit is at or behind its origin.
  engine::Vec2 PerspectiveScratchPosition(const engine::Ray& ray) const;

  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void GetScratchBounds();
  void InitVariables();
  void InitTriangle();
  void CreateRenderTexture();
  // The surface-space point to image pixels; (0, 0) without a surface or with an empty one.
  engine::Vec2 PlanarScratchPosition(engine::Vec3 world) const;
  engine::Camera* CardCamera() const;
};
