#pragma once
// The stamping of one ScratchCard's mask. It is handed what it draws with on every call (the
// mask, the brush) and keeps only the image size and the quality divisor given at Init. Stamps are
// rectangles in normalised mask coordinates, drawn when they overlap the unit square; a segment is
// a row of stamps q image pixels apart (q the quality divisor), its end point left to the next.
#include <memory>

#include "engine/core/Math.h"
#include "play/ScratchMask.h"

// A brush as one stamp needs it. Without coverage a stamp changes no texel but still counts as
// drawn, as a brush image that is missing or empty does.
struct ScratchBrush {
  const BrushCoverage* coverage = nullptr;
  StampBlend blend = StampBlend::Add;
  engine::Vec2 size;  // in image pixels: the brush image's size times the card's brush scale
};

class ScratchCardRenderer {
 public:
  // Longer segments (in image pixels) are dropped rather than walked stamp by stamp.
  static constexpr float kMaxSegmentLength = 1e6f;
  static constexpr int kMaxMaskSize = 8192;

  // quality: the mask's resolution divisor (1, 2 or 4), also the stamp spacing in image pixels.
  ScratchCardRenderer(engine::Vec2 imageSize, int quality);

  bool IsScratched = false;
  // The unit square of normalised mask coordinates (edges included).
  engine::Rect localBounds{0, 0, 1, 1};
  engine::Vec2 imageSize;

  void SetImageSize(engine::Vec2 size) { imageSize = size; }
  int quality() const { return quality_; }
  // A new mask of trunc(imageSize / quality) texels, each side kept between 1 and kMaxMaskSize.
  std::shared_ptr<ScratchMask> CreateRenderTexture() const;
  // A null mask draws nothing; the stamp still sets IsScratched when it lies on the image.
  void ScratchHole(ScratchMask* mask, const ScratchBrush& brush, engine::Vec2 position);
  void ScratchLine(ScratchMask* mask, const ScratchBrush& brush, engine::Vec2 start, engine::Vec2 end);
  // Sets every texel to the colour's red value (white fills, transparent black clears).
  static void FillRenderTextureWithColor(ScratchMask* mask, engine::Color color);

  // The brush rectangle centred on a scratch position, in normalised mask coordinates.
  engine::Rect BrushRect(engine::Vec2 position, engine::Vec2 brushSize) const;
  bool IsInsideBounds(const engine::Rect& r) const;

 private:
  int quality_;
};
