/*
 * Holds the properties of one of four built-in effects and does their work on the CPU. The effect
 * chosen at creation decides which setters take hold, and the named accessors pass on to the typed
 * ones. Setting a property draws nothing: Refresh later compares the current picture and mask with
 * those last composed, and has Compose rewrite either the whole output texture or the part the
 * mask reports as changed. That report is emptied when read, so two Mask materials refreshing from
 * one mask would take changes from each other.
 */
#include "play/ScratchMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"

using engine::Sprite;
using engine::Texture;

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
  // The constructor is private, where std::make_shared cannot reach it, so the object is made with
  // new.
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

void ScratchMaterial::Refuse(const char* kind, std::string_view name) const {
  engine::Log::Warningf("ScratchMaterial '{}': no {} property {}", shader_, kind, name);
}

void ScratchMaterial::SetMainSprite(std::shared_ptr<Sprite> sprite) {
  // On the progress effects this name belongs to the mask, so a picture is turned away.
  if (IsProgress()) Refuse("picture", kMainTex);
  else main_ = std::move(sprite);
}

void ScratchMaterial::SetMainTexture(std::shared_ptr<Texture> texture) {
  SetMainSprite(texture ? Sprite::Create(std::move(texture)) : nullptr);
}

void ScratchMaterial::SetSource(std::shared_ptr<Sprite> sprite) {
  if (effect_ == ScratchEffect::MaskProgressCutOff) source_ = std::move(sprite);
  else Refuse("picture", kSourceTex);
}

void ScratchMaterial::SetMask(std::shared_ptr<ScratchMask> mask) {
  if (effect_ == ScratchEffect::Mask || IsProgress()) mask_ = std::move(mask);
  else Refuse("mask", kMaskTex);
}

void ScratchMaterial::SetBlend(StampBlend blend) {
  if (effect_ == ScratchEffect::Brush) blend_ = blend;
  else Refuse("integer", kBlendOp);
}

void ScratchMaterial::SetCutOff(float cutOff) {
  if (effect_ == ScratchEffect::MaskProgressCutOff) cutOff_ = cutOff;
  else Refuse("float", kCutOff);
}

void ScratchMaterial::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  SetSprite(name, texture ? Sprite::Create(std::move(texture)) : nullptr);
}

void ScratchMaterial::SetSprite(std::string_view name, std::shared_ptr<Sprite> sprite) {
  if (name == kMainTex) SetMainSprite(std::move(sprite));
  else if (name == kSourceTex) SetSource(std::move(sprite));
  else Refuse("picture", name);
}

std::shared_ptr<Sprite> ScratchMaterial::GetSprite(std::string_view name) const {
  if (name == kMainTex && !IsProgress()) return main_;
  // No effect check is needed: SetSource stores a sprite only for the cut-off effect, so elsewhere
  // this is null.
  if (name == kSourceTex) return source_;
  return nullptr;
}

std::shared_ptr<Texture> ScratchMaterial::GetTexture(std::string_view name) const {
  auto s = GetSprite(name);
  return s ? s->texture : nullptr;
}

namespace {
// The mask's name: "_MaskTex" on the surface effect, "_MainTex" on the progress effects.
bool NamesMask(ScratchEffect e, std::string_view name) {
  return e == ScratchEffect::Mask ? name == ScratchMaterial::kMaskTex
                                  : e != ScratchEffect::Brush && name == ScratchMaterial::kMainTex;
}
}  // namespace

void ScratchMaterial::SetMask(std::string_view name, std::shared_ptr<ScratchMask> mask) {
  if (NamesMask(effect_, name)) SetMask(std::move(mask));
  else Refuse("mask", name);
}

std::shared_ptr<ScratchMask> ScratchMaterial::GetMask(std::string_view name) const {
  return NamesMask(effect_, name) ? mask_ : nullptr;
}

void ScratchMaterial::SetInt(std::string_view name, int value) {
  // Only 2 means subtract and every other number means add, so 1 is stored as Add and GetInt reads
  // it back as 0.
  if (name == kBlendOp) SetBlend(value == 2 ? StampBlend::Subtract : StampBlend::Add);
  else Refuse("integer", name);
}

int ScratchMaterial::GetInt(std::string_view name) const {
  return name == kBlendOp && effect_ == ScratchEffect::Brush && blend_ == StampBlend::Subtract ? 2 : 0;
}

void ScratchMaterial::SetFloat(std::string_view name, float value) {
  if (name == kCutOff) SetCutOff(value);
  else Refuse("float", name);
}

float ScratchMaterial::GetFloat(std::string_view name) const {
  // Other effects answer 0 here, although cutOff() would still give them the field's default of
  // 0.33.
  return name == kCutOff && effect_ == ScratchEffect::MaskProgressCutOff ? cutOff_ : 0;
}

const BrushCoverage& ScratchMaterial::coverage() {
  auto tex = main_ ? main_->texture : nullptr;
  // The bytes depend on the texture alone, so another sprite on the same texture keeps them. The
  // returned reference is to the member, whose contents change on the first call after a brush
  // swap.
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
  // Fractions of a pixel are cut off, and the minimum of 1 keeps an empty rectangle from asking
  // for a zero-sized texture.
  int w = std::max(1, int(main_->rect.width)), h = std::max(1, int(main_->rect.height));
  bool whole = main_ != composedMain_ || mask_ != composedMask_.lock() || !drawn_->mainTexture;
  if (whole) {
    if (!drawn_->mainTexture || drawn_->mainTexture->width() != w || drawn_->mainTexture->height() != h)
      drawn_->mainTexture = std::make_shared<Texture>(w, h, engine::Color::Clear());
    composedMain_ = main_;
    composedMask_ = mask_;
    // The full redraw below already shows these changes, so they are dropped; otherwise the next
    // Refresh would compose them a second time.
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
  // Solved for p, that formula gives p >= texel / maskSize * size - 0.5, so ceil finds both the
  // first pixel and the one past the last. With 200 pixels over 100 texels, changed texels 10 to
  // 14 give pixels 20 to 29. When the picture is smaller than the mask, a changed texel may be
  // shown by no pixel, and the range comes out empty.
  int px0 = std::max(0, int(std::ceil(d.x * kx - 0.5))), px1 = std::min(w, int(std::ceil((d.x + d.width) * kx - 0.5)));
  int py0 = std::max(0, int(std::ceil(d.y * ky - 0.5))), py1 = std::min(h, int(std::ceil((d.y + d.height) * ky - 0.5)));
  Compose(px0, py0, px1, py1);
}

namespace {
// alpha * (255 - m) / 255, rounded: floor(x / 255) is (x + 1 + (x >> 8)) >> 8 for x < 65536.
inline uint32_t Reveal(uint32_t alpha, uint32_t m) {
  // Adding 127 rounds to nearest, and the largest x, 65152, stays within the shortcut's range. For
  // alpha 200 and m 100, x is 31127 and the result 122, from 121.57.
  uint32_t x = alpha * (255u - m) + 127u;
  return (x + 1 + (x >> 8)) >> 8;
}

// One row where picture pixel k shows mask texel k.
void RevealRow(uint8_t* out, const uint8_t* src, const uint8_t* mask, int n) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi32(255), c127 = _mm_set1_epi32(127),
                one = _mm_set1_epi32(1), rgb = _mm_set1_epi32(0x00FFFFFF);
  for (; k + 4 <= n; k += 4) {
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k * 4));
    uint32_t m4;
    // Copies exactly four mask bytes at any alignment, so the last group does not read past the
    // row; they are then widened to one 32-bit lane per pixel.
    std::memcpy(&m4, mask + k, 4);
    __m128i m = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(m4)), zero), zero);
    // Alpha is the fourth byte in memory and so the top byte of a little-endian lane.
    __m128i a = _mm_srli_epi32(px, 24);
    // Both factors are below 256, so the 16-bit product is the whole 32-bit lane.
    __m128i x = _mm_add_epi32(_mm_mullo_epi16(a, _mm_sub_epi32(c255, m)), c127);
    __m128i r = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, one), _mm_srli_epi32(x, 8)), 8);
    px = _mm_or_si128(_mm_and_si128(px, rgb), _mm_slli_epi32(r, 24));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), px);
  }
#endif
  // Finishes the last n % 4 pixels, or the whole row without SSE2, with the same rounding, so both
  // paths give equal bytes.
  for (; k < n; ++k) {
    std::memcpy(out + k * 4, src + k * 4, 3);
    out[k * 4 + 3] = uint8_t(Reveal(src[k * 4 + 3], mask[k]));
  }
}
}  // namespace

// The rectangle is half-open and its y counts from the bottom. Refresh has to establish the
// picture's texture and the output texture first, since both are dereferenced here.
void ScratchMaterial::Compose(int px0, int py0, int px1, int py1) {
  if (px1 <= px0 || py1 <= py0) return;
  const Texture& src = *main_->texture;
  int w = drawn_->mainTexture->width(), h = drawn_->mainTexture->height();
  int rw = px1 - px0, rh = py1 - py0;
  scratchPixels_.resize(size_t(rw) * size_t(rh) * 4);
  int sx0 = int(main_->rect.x), sy0 = int(main_->rect.y);
  // Picture and mask of one size with the sprite inside its texture: rows map one to one.
  bool direct = mask_ && mask_->width() == w && mask_->height() == h && sx0 >= 0 && sy0 >= 0 &&
                sx0 + w <= src.width() && sy0 + h <= src.height();
  if (!direct) {
    // Source column and mask column of every output column.
    sourceColumns_.resize(size_t(rw));
    maskColumns_.resize(size_t(rw));
    for (int px = px0; px < px1; ++px) {
      // Kept as a byte offset, four per pixel; a sprite reaching past its texture repeats the edge
      // column.
      sourceColumns_[size_t(px - px0)] = std::clamp(sx0 + px, 0, src.width() - 1) * 4;
      maskColumns_[size_t(px - px0)] = mask_ ? std::min(mask_->width() - 1, int((px + 0.5) * mask_->width() / w)) : 0;
    }
  }
  const auto& sp = src.pixels();
  for (int py = py0; py < py1; ++py) {
    // Rows of the output buffer run top to bottom, as Texture::Update takes them.
    uint8_t* out = &scratchPixels_[size_t(py1 - 1 - py) * size_t(rw) * 4];
    // Source rows also run from the top while sprite y counts from the bottom: in a 256-row
    // texture, sprite row 0 at sy0 = 0 is texture row 255.
    int ty = std::clamp(src.height() - 1 - (sy0 + py), 0, src.height() - 1);
    const uint8_t* row = &sp[size_t(ty) * size_t(src.width()) * 4];
    if (direct) {
      RevealRow(out, row + size_t(sx0 + px0) * 4, &mask_->texels()[size_t(py) * size_t(w) + size_t(px0)], rw);
      continue;
    }
    const uint8_t* maskRow =
        mask_ ? &mask_->texels()[size_t(std::min(mask_->height() - 1, int((py + 0.5) * mask_->height() / h))) *
                                  size_t(mask_->width())]
              : nullptr;
    for (int k = 0; k < rw; ++k, out += 4) {
      const uint8_t* s = row + sourceColumns_[size_t(k)];
      std::memcpy(out, s, 3);
      // Without a mask the value is 0, which leaves the picture's alpha as it was.
      out[3] = uint8_t(Reveal(s[3], maskRow ? maskRow[maskColumns_[size_t(k)]] : 0));
    }
  }
  // The top edge of the rectangle is py1 from the bottom, hence h - py1 from the top: rows 10 to
  // 13 of 100 start at texture row 86.
  drawn_->mainTexture->Update({px0, h - py1, rw, rh}, scratchPixels_.data(), rw * 4);
}
