#include "play/ScratchCardRenderer.h"

#include <cmath>

#include "engine/core/Log.h"

using engine::Rect;
using engine::Vec2;

ScratchCardRenderer::ScratchCardRenderer(Vec2 size, int quality) : imageSize(size), quality_(quality) {}

std::shared_ptr<ScratchMask> ScratchCardRenderer::CreateRenderTexture() const {
  // Sizes come from scene data: keep the mask between 1 and kMaxMaskSize texels a side.
  auto texels = [&](float v) {
    float t = v / float(quality_);
    if (!(t >= 1) || t > float(kMaxMaskSize)) {
      engine::Log::Warningf("ScratchCardRenderer: image size {} at quality {} is out of range; mask side clamped", v,
                            quality_);
      return t > float(kMaxMaskSize) ? kMaxMaskSize : 1;
    }
    return int(t);
  };
  return std::make_shared<ScratchMask>(texels(imageSize.x), texels(imageSize.y));
}

Rect ScratchCardRenderer::BrushRect(Vec2 p, Vec2 brush) const {
  return {(p.x - brush.x / 2) / imageSize.x, (p.y - brush.y / 2) / imageSize.y, brush.x / imageSize.x,
          brush.y / imageSize.y};
}

// Any overlap counts, edges included: a brush wider than a small region has no corner on it and
// would otherwise never colour it, leaving the step unfinishable.
bool ScratchCardRenderer::IsInsideBounds(const Rect& r) const {
  return r.x <= localBounds.x + localBounds.width && r.x + r.width >= localBounds.x &&
         r.y <= localBounds.y + localBounds.height && r.y + r.height >= localBounds.y;
}

namespace {
void Stamp(ScratchMask* mask, const ScratchBrush& brush, const Rect& r) {
  if (mask && brush.coverage) mask->StampRect(r, *brush.coverage, brush.blend);
}
}  // namespace

void ScratchCardRenderer::ScratchHole(ScratchMask* mask, const ScratchBrush& brush, Vec2 position) {
  Rect r = BrushRect(position, brush.size);
  if (!IsInsideBounds(r)) return;
  Stamp(mask, brush, r);
  IsScratched = true;
}

void ScratchCardRenderer::ScratchLine(ScratchMask* mask, const ScratchBrush& brush, Vec2 start, Vec2 end) {
  float distance = Vec2::Distance(start, end);
  // A point mapped from nowhere (NaN, or far off the picture) must not stall the frame.
  if (!std::isfinite(distance) || distance > kMaxSegmentLength) return;
  int n = int(distance) / quality_;
  if (n <= 0) return;
  Vec2 step = (end - start) / float(n);
  bool drawn = false;
  for (int i = 0; i < n; ++i) {
    Rect r = BrushRect(start + step * float(i), brush.size);
    if (!IsInsideBounds(r)) continue;
    Stamp(mask, brush, r);
    drawn = true;
  }
  if (drawn) IsScratched = true;
}

void ScratchCardRenderer::FillRenderTextureWithColor(ScratchMask* mask, engine::Color color) {
  if (mask) mask->Fill(uint8_t(engine::Clamp01(color.r) * 255.0f + 0.5f));
}
