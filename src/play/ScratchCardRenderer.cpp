#include "play/ScratchCardRenderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "play/MeshGenerator.h"
#include "play/ScratchCard.h"
#include "play/ScratchMaterial.h"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

ScratchCardRenderer::ScratchCardRenderer(ScratchCard* card)
    : scratchCard(card), meshHole(MeshGenerator::GenerateQuad({0, 0, 0}, {0, 0, 0})) {}

void ScratchCardRenderer::CreateRenderTexture() {
  int q = scratchCard->QualityDivisor();
  // Sizes come from scene data: keep the mask between 1 and kMaxMaskSize texels a side.
  auto texels = [&](float v) {
    float t = v / float(q);
    if (!(t >= 1) || t > float(kMaxMaskSize)) {
      engine::Log::Warningf("ScratchCardRenderer: image size {} at quality {} is out of range; mask side clamped", v, q);
      return t > float(kMaxMaskSize) ? kMaxMaskSize : 1;
    }
    return int(t);
  };
  auto mask = std::make_shared<ScratchMask>(texels(imageSize.x), texels(imageSize.y));
  scratchCard->RenderTexture = mask;
  if (auto& surface = scratchCard->ScratchSurface) surface->SetMask(MaskTexProperty, mask);
  if (auto& progress = scratchCard->Progress) {
    progress->SetMask(MainTexProperty, mask);
    if (progress->HasProperty(SourceTexProperty) && scratchCard->ScratchSurface)
      progress->SetSprite(SourceTexProperty, scratchCard->ScratchSurface->GetSprite(MainTexProperty));
  }
}

Rect ScratchCardRenderer::BrushRect(Vec2 p) const {
  const Vec2 scale = scratchCard->BrushScale;
  float bw = 0, bh = 0;
  if (auto& eraser = scratchCard->Eraser) {
    if (auto tex = eraser->GetTexture(MainTexProperty)) {
      bw = float(tex->width());
      bh = float(tex->height());
    }
  }
  return {(p.x - bw * scale.x / 2) / imageSize.x, (p.y - bh * scale.y / 2) / imageSize.y, bw * scale.x / imageSize.x,
          bh * scale.y / imageSize.y};
}

// Any overlap counts, edges included: a brush wider than a small region has no corner on it and
// would otherwise never colour it, leaving the step unfinishable.
bool ScratchCardRenderer::IsInsideBounds(const Rect& r) const {
  return r.x <= localBounds.x + localBounds.width && r.x + r.width >= localBounds.x &&
         r.y <= localBounds.y + localBounds.height && r.y + r.height >= localBounds.y;
}

void ScratchCardRenderer::Draw(const Mesh& mesh) {
  auto& eraser = scratchCard->Eraser;
  auto& mask = scratchCard->RenderTexture;
  if (!eraser || !mask) return;
  mask->Stamp(mesh, eraser->coverage(), eraser->blend());
}

void ScratchCardRenderer::ScratchHole(Vec2 position) {
  Rect r = BrushRect(position);
  if (!IsInsideBounds(r)) return;
  meshHole.vertices = {Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
                       Vec3{r.x + r.width, r.y, 0}, Vec3{r.x, r.y, 0}};
  Draw(meshHole);
  IsScratched = true;
}

void ScratchCardRenderer::ScratchLine(Vec2 start, Vec2 end) {
  int q = scratchCard->QualityDivisor();
  float distance = Vec2::Distance(start, end);
  // A point mapped from nowhere (NaN, or far off the picture) must not stall the frame.
  if (!std::isfinite(distance) || distance > kMaxSegmentLength) return;
  int n = int(distance) / q;
  if (n <= 0) return;
  Vec2 step = (end - start) / float(n);
  if (!meshLine) meshLine.emplace();
  Mesh& m = *meshLine;
  m.Clear();
  int k = 0;
  for (int i = 0; i < n; ++i) {
    Rect r = BrushRect(start + step * float(i));
    if (!IsInsideBounds(r)) continue;
    m.vertices.insert(m.vertices.end(), {Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
                                         Vec3{r.x + r.width, r.y, 0}, Vec3{r.x, r.y, 0}});
    m.colors.insert(m.colors.end(), 4, engine::Color::White());
    m.uv.insert(m.uv.end(), {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}});
    m.triangles.insert(m.triangles.end(), {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 3, 4 * k});
    ++k;
  }
  if (k == 0) return;
  Draw(m);
  IsScratched = true;
}

void ScratchCardRenderer::FillRenderTextureWithColor(engine::Color color) {
  if (auto& mask = scratchCard->RenderTexture) mask->Fill(uint8_t(engine::Clamp01(color.r) * 255.0f + 0.5f));
}

void ScratchCardRenderer::Release() {
  meshHole.Clear();
  meshLine.reset();
}
