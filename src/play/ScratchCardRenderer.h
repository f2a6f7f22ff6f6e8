#pragma once
// The mask of one ScratchCard and the stamps drawn into it. Stamps are rectangles in normalised
// mask coordinates, drawn only when a corner lies inside the unit square; a segment's stamps are
// batched into one mesh and drawn at once, a single dot reuses one quad.
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "play/Mesh.h"
#include "play/ScratchMask.h"

class ScratchCard;

class ScratchCardRenderer {
 public:
  static constexpr const char* MaskTexProperty = "_MaskTex";
  static constexpr const char* MainTexProperty = "_MainTex";
  static constexpr const char* SourceTexProperty = "_SourceTex";
  // Longer segments (in image pixels) are dropped rather than walked stamp by stamp.
  static constexpr float kMaxSegmentLength = 1e6f;
  static constexpr int kMaxMaskSize = 8192;

  explicit ScratchCardRenderer(ScratchCard* card);

  bool IsScratched = false;
  ScratchCard* scratchCard;
  Mesh meshHole;
  std::optional<Mesh> meshLine;  // made by the first segment that draws
  // The unit square of normalised mask coordinates (edges included).
  engine::Rect localBounds{0, 0, 1, 1};
  engine::Vec2 imageSize;

  void SetImageSize(engine::Vec2 size) { imageSize = size; }
  // A new mask of trunc(imageSize / quality) texels for the card, wired into its surface and
  // progress materials. The card's previous mask is dropped (freed once nothing shows it).
  void CreateRenderTexture();
  void ScratchHole(engine::Vec2 position);
  void ScratchLine(engine::Vec2 start, engine::Vec2 end);
  // Sets every texel to the colour's red value (white fills, transparent black clears).
  void FillRenderTextureWithColor(engine::Color color);
  // Drops the stamp geometry; the card owns and releases the mask.
  void Release();

  // The brush rectangle centred on a scratch position, in normalised mask coordinates.
  engine::Rect BrushRect(engine::Vec2 position) const;
  bool IsInsideBounds(const engine::Rect& r) const;

 private:
  void Draw(const Mesh& mesh);
};
