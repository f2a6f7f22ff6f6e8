#include "play/ScratchMaterial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

using engine::Sprite;
using engine::Texture;

namespace {
constexpr std::string_view kMainTex = "_MainTex";
constexpr std::string_view kMaskTex = "_MaskTex";
constexpr std::string_view kSourceTex = "_SourceTex";
constexpr std::string_view kBlendOp = "_BlendOpValue";
constexpr std::string_view kCutOff = "_CutOff";

bool IsProgress(ScratchEffect e) { return e == ScratchEffect::MaskProgress || e == ScratchEffect::MaskProgressCutOff; }
}  // namespace

std::shared_ptr<ScratchMaterial> ScratchMaterial::Create(const std::string& shader) {
  ScratchEffect e;
  if (shader == kMaskShader) e = ScratchEffect::Mask;
  else if (shader == kBrushShader) e = ScratchEffect::Brush;
  else if (shader == kMaskProgressShader) e = ScratchEffect::MaskProgress;
  else if (shader == kMaskProgressCutOffShader) e = ScratchEffect::MaskProgressCutOff;
  else {
    engine::Log::Errorf("ScratchMaterial: unknown shader '{}'", shader);
    return nullptr;
  }
  return std::shared_ptr<ScratchMaterial>(new ScratchMaterial(shader, e));
}

ScratchMaterial::ScratchMaterial(std::string shader, ScratchEffect effect) : shader_(std::move(shader)), effect_(effect) {}

bool ScratchMaterial::HasProperty(std::string_view name) const {
  if (name == kMainTex) return true;
  switch (effect_) {
    case ScratchEffect::Mask: return name == kMaskTex;
    case ScratchEffect::Brush: return name == kBlendOp;
    case ScratchEffect::MaskProgress: return false;
    case ScratchEffect::MaskProgressCutOff: return name == kSourceTex || name == kCutOff;
  }
  return false;
}

void ScratchMaterial::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  SetSprite(name, texture ? Sprite::Create(std::move(texture)) : nullptr);
}

void ScratchMaterial::SetSprite(std::string_view name, std::shared_ptr<Sprite> sprite) {
  if (name == kMainTex && !IsProgress(effect_)) main_ = std::move(sprite);
  else if (name == kSourceTex && effect_ == ScratchEffect::MaskProgressCutOff) source_ = std::move(sprite);
  else engine::Log::Warningf("ScratchMaterial '{}': no picture property {}", shader_, name);
}

std::shared_ptr<Sprite> ScratchMaterial::GetSprite(std::string_view name) const {
  if (name == kMainTex && !IsProgress(effect_)) return main_;
  if (name == kSourceTex) return source_;
  return nullptr;
}

std::shared_ptr<Texture> ScratchMaterial::GetTexture(std::string_view name) const {
  auto s = GetSprite(name);
  return s ? s->texture : nullptr;
}

void ScratchMaterial::SetMask(std::string_view name, std::shared_ptr<ScratchMask> mask) {
  if ((name == kMaskTex && effect_ == ScratchEffect::Mask) || (name == kMainTex && IsProgress(effect_)))
    mask_ = std::move(mask);
  else
    engine::Log::Warningf("ScratchMaterial '{}': no mask property {}", shader_, name);
}

std::shared_ptr<ScratchMask> ScratchMaterial::GetMask(std::string_view name) const {
  if ((name == kMaskTex && effect_ == ScratchEffect::Mask) || (name == kMainTex && IsProgress(effect_))) return mask_;
  return nullptr;
}

void ScratchMaterial::SetInt(std::string_view name, int value) {
  if (name == kBlendOp && effect_ == ScratchEffect::Brush) blendOp_ = value;
  else engine::Log::Warningf("ScratchMaterial '{}': no integer property {}", shader_, name);
}

int ScratchMaterial::GetInt(std::string_view name) const { return name == kBlendOp ? blendOp_ : 0; }

void ScratchMaterial::SetFloat(std::string_view name, float value) {
  if (name == kCutOff && effect_ == ScratchEffect::MaskProgressCutOff) cutOff_ = value;
  else engine::Log::Warningf("ScratchMaterial '{}': no float property {}", shader_, name);
}

float ScratchMaterial::GetFloat(std::string_view name) const { return name == kCutOff ? cutOff_ : 0; }

const BrushCoverage& ScratchMaterial::coverage() {
  auto tex = main_ ? main_->texture : nullptr;
  if (tex != coverageOf_) {
    coverageOf_ = tex;
    coverage_ = tex ? BrushCoverage::From(*tex) : BrushCoverage{};
  }
  return coverage_;
}

float ScratchMaterial::Measure() {
  if (!mask_) return 0;
  if (effect_ == ScratchEffect::MaskProgressCutOff) return mask_->ShareOver(source_, cutOff_);
  return mask_->Share();
}

void ScratchMaterial::Refresh() {
  if (effect_ != ScratchEffect::Mask) return;
  if (!main_ || !main_->texture) {
    drawn_->mainTexture.reset();
    composedMain_.reset();
    return;
  }
  int w = std::max(1, int(main_->rect.width)), h = std::max(1, int(main_->rect.height));
  bool whole = main_ != composedMain_ || mask_ != composedMask_.lock() || !drawn_->mainTexture;
  if (whole) {
    if (!drawn_->mainTexture || drawn_->mainTexture->width() != w || drawn_->mainTexture->height() != h)
      drawn_->mainTexture = std::make_shared<Texture>(w, h, engine::Color::Clear());
    composedMain_ = main_;
    composedMask_ = mask_;
    if (mask_) mask_->TakeDirty();
    Compose(0, 0, w, h);
    return;
  }
  if (!mask_) return;
  engine::RectInt d = mask_->TakeDirty();
  if (d.empty()) return;
  // Picture pixel p shows mask texel floor((p + 0.5) * maskSize / size): find the pixels whose
  // texel lies in the changed rectangle.
  double kx = double(w) / mask_->width(), ky = double(h) / mask_->height();
  int px0 = std::max(0, int(std::ceil(d.x * kx - 0.5))), px1 = std::min(w, int(std::ceil((d.x + d.width) * kx - 0.5)));
  int py0 = std::max(0, int(std::ceil(d.y * ky - 0.5))), py1 = std::min(h, int(std::ceil((d.y + d.height) * ky - 0.5)));
  Compose(px0, py0, px1, py1);
}

void ScratchMaterial::Compose(int px0, int py0, int px1, int py1) {
  if (px1 <= px0 || py1 <= py0) return;
  const Texture& src = *main_->texture;
  int w = drawn_->mainTexture->width(), h = drawn_->mainTexture->height();
  int rw = px1 - px0, rh = py1 - py0;
  scratchPixels_.resize(size_t(rw) * size_t(rh) * 4);
  // Source column and mask column of every output column.
  int sx0 = int(main_->rect.x), sy0 = int(main_->rect.y);
  sourceColumns_.resize(size_t(rw));
  maskColumns_.resize(size_t(rw));
  for (int px = px0; px < px1; ++px) {
    sourceColumns_[size_t(px - px0)] = std::clamp(sx0 + px, 0, src.width() - 1) * 4;
    maskColumns_[size_t(px - px0)] = mask_ ? std::min(mask_->width() - 1, int((px + 0.5) * mask_->width() / w)) : 0;
  }
  const auto& sp = src.pixels();
  for (int py = py0; py < py1; ++py) {
    // Rows of the output buffer run top to bottom, as Texture::Update takes them.
    uint8_t* out = &scratchPixels_[size_t(py1 - 1 - py) * size_t(rw) * 4];
    int ty = std::clamp(src.height() - 1 - (sy0 + py), 0, src.height() - 1);
    const uint8_t* row = &sp[size_t(ty) * size_t(src.width()) * 4];
    const uint8_t* maskRow =
        mask_ ? &mask_->texels()[size_t(std::min(mask_->height() - 1, int((py + 0.5) * mask_->height() / h))) *
                                  size_t(mask_->width())]
              : nullptr;
    for (int k = 0; k < rw; ++k, out += 4) {
      const uint8_t* s = row + sourceColumns_[size_t(k)];
      unsigned m = maskRow ? maskRow[maskColumns_[size_t(k)]] : 0;
      out[0] = s[0];
      out[1] = s[1];
      out[2] = s[2];
      out[3] = uint8_t((s[3] * (255u - m) + 127) / 255);
    }
  }
  drawn_->mainTexture->Update({px0, h - py1, rw, rh}, scratchPixels_.data(), rw * 4);
}
