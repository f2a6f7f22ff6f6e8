/*
 * Turns presses into stamps in a mask and shows the result on a surface. Init measures the surface
 * and builds the sampler, renderer and mask. From then on Update runs the sampler, whose callbacks
 * map each point to image pixels and pass the current mask and brush to the renderer. Calls such
 * as ScratchHole skip the sampler but write to the same mask. LateUpdate refreshes the surface
 * material once the frame's strokes are in.
 */
#include "play/ScratchCard.h"

#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"

using engine::Log;
using engine::Vec2;
using engine::Vec3;

ENGINE_COMPONENT(ScratchCard);

ScratchCard::ScratchCard() = default;
ScratchCard::~ScratchCard() = default;

void ScratchCard::SetMode(ScratchMode mode) {
  _mode = mode;
  if (Eraser) Eraser->SetBlend(mode == ScratchMode::Erase ? StampBlend::Add : StampBlend::Subtract);
}

void ScratchCard::SetIsScratched(bool on) {
  if (cardRenderer) cardRenderer->IsScratched = on;
}

int ScratchCard::QualityDivisor() const {
  switch (RenderTextureQuality) {
    case Quality::Low:
    case Quality::Medium:
    // The enumerator's number is itself the divisor: an image 1024 pixels wide gets a mask 512
    // texels wide at Medium and 256 at Low.
    case Quality::High: return int(RenderTextureQuality);
  }
  Log::Warningf("ScratchCard: quality {} is not Low, Medium or High; using High", int(RenderTextureQuality));
  return 1;
}

// Built afresh for each stamp, so a new BrushScale or brush image counts from the next one. A
// 64x64 coverage at scale 0.5 covers 32x32 image pixels. The coverage is borrowed from the eraser,
// not copied.
ScratchBrush ScratchCard::Brush() {
  ScratchBrush b;
  if (Eraser) {
    b.coverage = &Eraser->coverage();
    b.blend = Eraser->blend();
    b.size = {float(b.coverage->width) * BrushScale.x, float(b.coverage->height) * BrushScale.y};
  }
  return b;
}

engine::Camera* ScratchCard::CardCamera() const {
  if (engine::Camera* c = MainCamera.get()) return c;
  return engine::Camera::main();
}

void ScratchCard::Init() {
  // Bounds come first: the renderer is built with imageSize and the triangle from boundsSize.
  GetScratchBounds();
  InitVariables();
  InitTriangle();
}

void ScratchCard::GetScratchBounds() {
  engine::Object* o = Surface ? Surface->gameObject() : nullptr;
  spriteRenderer = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
  rectTransform = o ? o->rectTransform() : nullptr;
  if (spriteRenderer) {
    if (auto main = ScratchSurface ? ScratchSurface->mainSprite() : nullptr)
      imageSize = {main->rect.width, main->rect.height};
    else
      Log::Error("ScratchCard: the surface material has no picture; the image size is kept");
    Vec3 c[4];
    spriteRenderer->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    boundsSize = {x1 - x0, y1 - y0};
    isCanvasOverlay = false;
  } else if (rectTransform) {
    engine::Rect r = rectTransform->rect();
    imageSize = {r.width, r.height};
    // A 200x100 rect at scale 0.01 has an imageSize of 200x100 and a boundsSize of 2x1, so one
    // world unit spans 100 image pixels.
    Vec3 s = Surface->lossyScale();
    boundsSize = {r.width * s.x, r.height * s.y};
    auto* canvas = o->GetComponentInParent<engine::Canvas>();
    isCanvasOverlay = canvas && canvas->overlay();
  } else {
    Log::Error("Can't find Renderer or RectTransform Component!");
  }
}

void ScratchCard::InitVariables() {
  cardInput = std::make_unique<ScratchCardInput>();
  cardInput->OnScratchStart = [this] { cardRenderer->IsScratched = false; };
  // The callbacks read RenderTexture and cardRenderer when they run, so a mask made later by
  // ResetRenderTexture is used without wiring them again.
  cardInput->OnScratchHole = [this](Vec2 p) { cardRenderer->ScratchHole(RenderTexture.get(), Brush(), p); };
  cardInput->OnScratchLine = [this](Vec2 a, Vec2 b) { cardRenderer->ScratchLine(RenderTexture.get(), Brush(), a, b); };
  cardInput->OnScratch = [this](Vec2 p) {
    if (engine::Transform* follow = followTrans.get()) return WorldScratchPosition(follow->position());
    return GetScratchPosition(p);
  };
  cardRenderer = std::make_unique<ScratchCardRenderer>(imageSize, QualityDivisor());
  CreateRenderTexture();
}

// The previous mask is dropped, freed once nothing shows it.
void ScratchCard::CreateRenderTexture() {
  RenderTexture = cardRenderer->CreateRenderTexture();
  if (ScratchSurface) ScratchSurface->SetMask(RenderTexture);
  if (Progress) {
    Progress->SetMask(RenderTexture);
    if (Progress->effect() == ScratchEffect::MaskProgressCutOff && ScratchSurface)
      Progress->SetSource(ScratchSurface->mainSprite());
  }
}

void ScratchCard::InitTriangle() {
  float w = boundsSize.x, h = boundsSize.y;
  triangle = Triangle({-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {0, 0}, {0, 1}, {1, 1});
}

namespace {
// A card has no mask before Init: using it then is the caller's mistake, not bad content.
bool Usable(const ScratchCard& card) {
  return ENGINE_CHECK(card.cardRenderer, "ScratchCard '{}': used before Init; call Init (after the manager's InitValue) first",
                      card.gameObject() ? card.gameObject()->name() : std::string());
}
}  // namespace

void ScratchCard::FillInstantly() {
  if (!Usable(*this)) return;
  ScratchCardRenderer::FillRenderTextureWithColor(RenderTexture.get(), engine::Color::White());
  // No stroke raised the flag, so it is set by hand; the next Update that does its work lowers it
  // unless a stroke marks the image then.
  cardRenderer->IsScratched = true;
}

void ScratchCard::ClearInstantly() {
  if (!Usable(*this)) return;
  ScratchCardRenderer::FillRenderTextureWithColor(RenderTexture.get(), engine::Color::Clear());
  cardRenderer->IsScratched = true;
}

void ScratchCard::Clear() {
  // Only schedules the clear: the texels keep their values until the next Update does its work,
  // unlike ClearInstantly. SetIsScratched copes with a missing renderer, so this can be called
  // before Init.
  isFirstFrame = true;
  SetIsScratched(true);
}

void ScratchCard::ResetRenderTexture() {
  if (!Usable(*this)) return;
  // The renderer stays, with the image size and divisor from Init, so a changed
  // RenderTextureQuality takes effect only through Init.
  CreateRenderTexture();
  isFirstFrame = true;
  cardRenderer->IsScratched = true;
}

void ScratchCard::ScratchHole(Vec2 position) {
  if (!Usable(*this)) return;
  cardRenderer->ScratchHole(RenderTexture.get(), Brush(), position);
  // Set even when the renderer found the stamp off the image and left the flag alone.
  cardRenderer->IsScratched = true;
}

void ScratchCard::ScratchLine(Vec2 start, Vec2 end) {
  if (!Usable(*this)) return;
  cardRenderer->ScratchLine(RenderTexture.get(), Brush(), start, end);
  cardRenderer->IsScratched = true;
}

std::shared_ptr<engine::Texture> ScratchCard::GetScratchTexture() const {
  if (!RenderTexture) return nullptr;
  return std::make_shared<engine::Texture>(RenderTexture->width(), RenderTexture->height(), RenderTexture->ToRgba());
}

void ScratchCard::SetScratchTexture(const engine::Texture& texture) {
  Init();
  ClearInstantly();
  if (RenderTexture) RenderTexture->CopyFrom(texture);
  SetIsScratched(true);
}

// A screen-overlay canvas lays its surface out in screen pixels, so there a screen point is
// already a point of the surface's world.
Vec2 ScratchCard::GetScratchPosition(Vec2 screenPoint) const {
  Vec3 world{screenPoint.x, screenPoint.y, 0};
  if (!isCanvasOverlay) {
    engine::Camera* cam = CardCamera();
    if (!cam) return {};
    world = cam->ScreenToWorldPoint(world);
  }
  return PlanarScratchPosition(world);
}

Vec2 ScratchCard::WorldScratchPosition(Vec3 world) const {
  if (!isCanvasOverlay) return PlanarScratchPosition(world);
  // An overlay surface lies in screen pixels, so the world point is projected first, with the main
  // camera even when MainCamera is set.
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  Vec3 screen = cam->WorldToScreenPoint(world);
  return PlanarScratchPosition({screen.x, screen.y, 0});
}

Vec2 ScratchCard::PlanarScratchPosition(Vec3 world) const {
  engine::Transform* surface = Surface.get();
  if (!surface || boundsSize.x == 0 || boundsSize.y == 0) return {};
  // InverseTransformPoint takes the scale out and s puts it back, leaving an offset from the
  // surface's origin, which counts as the image's centre. With boundsSize 2x1, imageSize 200x100
  // and scale 0.01, local (50, 0) becomes (150, 50). Points off the image are not clamped; the
  // renderer's overlap test sorts them out.
  Vec3 l = surface->InverseTransformPoint(world);
  Vec3 s = surface->lossyScale();
  return {(l.x * s.x + boundsSize.x / 2) * imageSize.x / boundsSize.x,
          (l.y * s.y + boundsSize.y / 2) * imageSize.y / boundsSize.y};
}

Vec2 ScratchCard::PerspectiveScratchPosition(const engine::Ray& ray) const {
  engine::Transform* surface = Surface.get();
  if (!surface) return {};
  Vec3 normal = surface->forward().Normalized();
  float denom = Vec3::Dot(normal, ray.direction);
  if (std::fabs(denom) < 1e-6f) return {};
  float t = Vec3::Dot(surface->position() - ray.origin, normal) / denom;
  // Written as a negation so that a NaN distance is refused too.
  if (!(t > 0)) return {};
  Vec2 uv = triangle.GetUV(surface->InverseTransformPoint(ray.GetPoint(t)));
  return {uv.x * imageSize.x, uv.y * imageSize.y};
}

void ScratchCard::Update() {
  if (!cardInput || !cardRenderer) return;
  long long frame = world().frameCount();
  if (lastFrameId == frame) return;
  inputOnAtUpdate = InputEnabled;
  cardInput->Update(InputEnabled);
  // The pending clear runs before Scratch, or it would wipe this frame's stamp.
  if (isFirstFrame) {
    ScratchCardRenderer::FillRenderTextureWithColor(RenderTexture.get(), engine::Color::Clear());
    isFirstFrame = false;
  }
  if (cardInput->IsScratching()) cardInput->Scratch();
  else cardRenderer->IsScratched = false;
  lastFrameId = frame;
}

void ScratchCard::LateUpdate() {
  // A pen that took a press after this card's Update switched input on: the press is stamped now,
  // so it shows in this frame's drawing rather than the next.
  if (InputEnabled && !inputOnAtUpdate && lastFrameId == world().frameCount()) {
    // -1 is no frame number, so Update passes its guard once more. The earlier pass read no input,
    // so the press is not sampled twice.
    lastFrameId = -1;
    Update();
  }
  if (ScratchSurface) ScratchSurface->Refresh();
}

void ScratchCard::OnDestroy() {
  cardRenderer.reset();
  cardInput.reset();
  RenderTexture.reset();
}

void ScratchCard::Fields(engine::FieldVisitor& v) {
  v("MainCamera", MainCamera);
  v("Surface", Surface);
  v("RenderTextureQuality", RenderTextureQuality);
  v("followTrans", followTrans);
  v("BrushScale", BrushScale);
  v("InputEnabled", InputEnabled);
  v("_mode", _mode);
}
