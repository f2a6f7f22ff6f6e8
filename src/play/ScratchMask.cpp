/*
 * Keeps a mask of one byte per texel and blends brush coverage into it, clamped to 0 and 255. Each
 * write also adjusts two running sums, one over all texels and one over those a sprite's alpha
 * lets count, so Share and ShareOver need not walk the mask. Writes widen one dirty rectangle,
 * which TakeDirty hands out and empties. Mask rows run bottom to top, so copies from and to
 * textures flip them.
 */
#include "play/ScratchMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"

using engine::Rect;
using engine::RectInt;

BrushCoverage BrushCoverage::From(const engine::Texture& texture) {
  static uint64_t nextId = 0;
  BrushCoverage b;
  // Ids start at 1 because StampSpan takes 0 as a brush without identity and never reuses a
  // resampled copy for it.
  b.id = ++nextId;
  b.width = texture.width();
  b.height = texture.height();
  b.values.resize(size_t(b.width) * size_t(b.height));
  const auto& px = texture.pixels();
  for (int y = 0; y < b.height; ++y) {
    // Texture rows run top to bottom; coverage rows bottom to top.
    const uint8_t* src = &px[size_t(b.height - 1 - y) * size_t(b.width) * 4];
    uint8_t* dst = &b.values[size_t(y) * size_t(b.width)];
    // Adding 127 rounds to the nearest value: red 100 with alpha 130 gives 51, where plain
    // division would give 50.
    for (int x = 0; x < b.width; ++x) {
      // Red times alpha: a white brush on transparency and a grey brush on black both work.
      dst[x] = uint8_t((unsigned(src[x * 4]) * src[x * 4 + 3] + 127) / 255);
    }
  }
  return b;
}

ScratchMask::ScratchMask(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), texels_(size_t(width_) * size_t(height_), 0) {
  if (width < 1 || height < 1) engine::Log::Warningf("ScratchMask: size {}x{} raised to at least 1x1", width, height);
}

void ScratchMask::AddDirty(int x0, int y0, int x1, int y1) {
  if (x1 <= x0 || y1 <= y0) return;
  ++revision_;
  if (dirty_.empty()) {
    dirty_ = {x0, y0, x1 - x0, y1 - y0};
    return;
  }
  // The far edges are worked out before x and y move, since they are derived from the old ones.
  // Joining x ranges 0-10 and 20-30 gives 0-30, gap included.
  int ax1 = std::max(dirty_.x + dirty_.width, x1), ay1 = std::max(dirty_.y + dirty_.height, y1);
  dirty_.x = std::min(dirty_.x, x0);
  dirty_.y = std::min(dirty_.y, y0);
  dirty_.width = ax1 - dirty_.x;
  dirty_.height = ay1 - dirty_.y;
}

RectInt ScratchMask::TakeDirty() {
  // Taking empties the record, so a second reader would miss these changes.
  RectInt d = dirty_;
  dirty_ = {};
  return d;
}

void ScratchMask::Fill(uint8_t value) {
  std::memset(texels_.data(), value, texels_.size());
  sum_ = int64_t(value) * int64_t(texels_.size());
  weightedSum_ = int64_t(value) * weightCount_;
  AddDirty(0, 0, width_, height_);
}

namespace {
// Blends one row of brush coverage into the mask and returns the change of the plain and the
// weighted sums. Weights are 0 or 255 per texel.
template <bool Weighted, StampBlend Blend>
void BlendRow(uint8_t* m, const uint8_t* b, const uint8_t* w, int n, int64_t& delta, int64_t& weightedDelta) {
  // Shared by both loops: with SSE2 a row of 37 texels takes two steps of 16 and leaves 5 to the
  // scalar loop; without it the scalar loop does all 37.
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i oldSum = zero, newSum = zero, oldW = zero, newW = zero;
  for (; k + 16 <= n; k += 16) {
    __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + k));
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
    // Saturating, like the scalar loop: 200 plus 100 stores 255. The sums therefore compare old
    // and new texels instead of adding up brush values.
    v = Blend == StampBlend::Add ? _mm_adds_epu8(o, v) : _mm_subs_epu8(o, v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + k), v);
    // The difference from zero adds up the bytes, giving one total for each 8-byte half.
    oldSum = _mm_add_epi64(oldSum, _mm_sad_epu8(o, zero));
    newSum = _mm_add_epi64(newSum, _mm_sad_epu8(v, zero));
    if constexpr (Weighted) {
      __m128i wt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + k));
      oldW = _mm_add_epi64(oldW, _mm_sad_epu8(_mm_and_si128(o, wt), zero));
      newW = _mm_add_epi64(newW, _mm_sad_epu8(_mm_and_si128(v, wt), zero));
    }
  }
  auto lanes = [](__m128i a) { return int64_t(_mm_cvtsi128_si64(a)) + int64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a, a))); };
  delta += lanes(newSum) - lanes(oldSum);
  if constexpr (Weighted) weightedDelta += lanes(newW) - lanes(oldW);
#endif
  int d = 0, dw = 0;
  for (; k < n; ++k) {
    int old = m[k];
    int v = Blend == StampBlend::Add ? std::min(255, old + b[k]) : std::max(0, old - b[k]);
    m[k] = uint8_t(v);
    d += v - old;
    if constexpr (Weighted) dw += (v - old) * (w[k] & 1);
  }
  delta += d;
  weightedDelta += dw;
}
}  // namespace

// Clips the rectangle to whole texels, picks the nearest brush texel for each, and blends row by
// row while gathering the change of both sums.
template <bool Weighted, StampBlend Blend>
void ScratchMask::StampSpan(Rect r, const BrushCoverage& brush) {
  // Texel i is covered when its centre i + 0.5 lies in [x0, x1) (mask texels).
  double x0 = double(r.x) * width_, x1 = double(r.x + r.width) * width_;
  double y0 = double(r.y) * height_, y1 = double(r.y + r.height) * height_;
  if (!(x1 > x0) || !(y1 > y0)) return;  // also refuses NaN
  // Clamped before converting, so a huge brush cannot overflow the texel indices.
  auto first = [](double e, int size) { return int(std::ceil(std::clamp(e, -1.0, size + 1.0) - 0.5)); };
  // Subtracting 0.5 and rounding up finds the first texel whose centre is not before the edge: 2.3
  // gives 2, 2.6 gives 3. The end is exclusive, so stamps that meet at an edge share no texel.
  int i0 = std::max(0, first(x0, width_)), i1 = std::min(width_, first(x1, width_));
  int j0 = std::max(0, first(y0, height_)), j1 = std::min(height_, first(y1, height_));
  if (i1 <= i0 || j1 <= j0) return;
  // Brush texels per mask texel: a brush 64 wide over 32 mask texels gives 2, so with x0 at 0 the
  // columns are 1, 3, 5 and so on.
  double su = brush.width / (x1 - x0), sv = brush.height / (y1 - y0);
  const int n = i1 - i0;
  columns_.resize(size_t(n));
  for (int i = i0; i < i1; ++i)
    columns_[size_t(i - i0)] = std::clamp(int((i + 0.5 - x0) * su), 0, brush.width - 1);
  // Rows of n coverage bytes for the covered columns: the brush itself when the columns are
  // consecutive, else the brush resampled (kept for the next stamp of the same size and phase).
  const uint8_t* rows;
  size_t stride;
  // The columns advance evenly, so a spread of n - 1 means every step is one and the brush rows
  // can be read in place.
  bool consecutive = columns_.back() - columns_.front() == n - 1;
  if (consecutive) {
    rows = brush.values.data() + columns_.front();
    stride = size_t(brush.width);
  } else {
    // The copy holds all brush rows, so a stamp that differs only in its vertical position can
    // reuse it.
    if (brush.id == 0 || brush.id != resampledBrush_ || columns_ != resampledColumns_) {
      resampled_.resize(size_t(n) * size_t(brush.height));
      for (int r = 0; r < brush.height; ++r) {
        const uint8_t* b = &brush.values[size_t(r) * size_t(brush.width)];
        uint8_t* out = &resampled_[size_t(r) * size_t(n)];
        for (int k = 0; k < n; ++k) out[k] = b[columns_[size_t(k)]];
      }
      resampledBrush_ = brush.id;
      resampledColumns_ = columns_;
    }
    rows = resampled_.data();
    stride = size_t(n);
  }
  int64_t delta = 0, weightedDelta = 0;
  for (int j = j0; j < j1; ++j) {
    int row = std::clamp(int((j + 0.5 - y0) * sv), 0, brush.height - 1);
    size_t at = size_t(j) * size_t(width_) + size_t(i0);
    BlendRow<Weighted, Blend>(&texels_[at], rows + size_t(row) * stride, Weighted ? &weights_[at] : nullptr, n, delta,
                              weightedDelta);
  }
  sum_ += delta;
  weightedSum_ += weightedDelta;
  AddDirty(i0, j0, i1, j1);
}

void ScratchMask::StampRect(Rect r, const BrushCoverage& brush, StampBlend blend) {
  if (brush.width <= 0 || brush.height <= 0 || r.width <= 0 || r.height <= 0) return;
  // Weights exist only once ShareOver has been called; until then stamps skip the weighted sum.
  bool weighted = !weights_.empty();
  if (blend == StampBlend::Add)
    weighted ? StampSpan<true, StampBlend::Add>(r, brush) : StampSpan<false, StampBlend::Add>(r, brush);
  else
    weighted ? StampSpan<true, StampBlend::Subtract>(r, brush) : StampSpan<false, StampBlend::Subtract>(r, brush);
}

void ScratchMask::CopyFrom(const engine::Texture& picture) {
  const auto& px = picture.pixels();
  int pw = picture.width(), ph = picture.height();
  sum_ = 0;
  weightedSum_ = 0;
  for (int y = 0; y < height_; ++y) {
    // Samples at the texel's centre, counting from the bottom: with 100 picture rows over 50 mask
    // rows, y 0 gives sy 1, which is texture row 98.
    int sy = std::min(ph - 1, int((y + 0.5) * ph / height_));
    const uint8_t* src = &px[size_t(ph - 1 - sy) * size_t(pw) * 4];
    for (int x = 0; x < width_; ++x) {
      int sx = std::min(pw - 1, int((x + 0.5) * pw / width_));
      uint8_t v = src[sx * 4];
      size_t i = size_t(y) * size_t(width_) + size_t(x);
      texels_[i] = v;
      sum_ += v;
      if (!weights_.empty()) weightedSum_ += int64_t(v) * (weights_[i] & 1);
    }
  }
  AddDirty(0, 0, width_, height_);
}

std::vector<uint8_t> ScratchMask::ToRgba() const {
  std::vector<uint8_t> out(texels_.size() * 4);
  for (int y = 0; y < height_; ++y) {
    const uint8_t* src = &texels_[size_t(y) * size_t(width_)];
    // Flipped the opposite way to CopyFrom, so a copy read back at the same size restores the
    // mask.
    uint8_t* dst = &out[size_t(height_ - 1 - y) * size_t(width_) * 4];
    for (int x = 0; x < width_; ++x) std::memset(dst + x * 4, src[x], 4);
  }
  return out;
}

float ScratchMask::Share() const { return float(double(sum_) / (255.0 * double(texels_.size()))); }

void ScratchMask::RebuildWeights(const std::shared_ptr<engine::Sprite>& sprite, float cutOff) {
  weightSprite_ = sprite;
  weightCutOff_ = cutOff;
  // Without a sprite or its texture every texel counts, and ShareOver then equals Share.
  weights_.assign(texels_.size(), 255);
  if (sprite && sprite->texture) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        engine::Vec2 p{(x + 0.5f) / float(width_), (y + 0.5f) / float(height_)};
        weights_[size_t(y) * size_t(width_) + size_t(x)] = sprite->AlphaAtNormalized(p) >= cutOff ? 255 : 0;
      }
  }
  weightCount_ = 0;
  weightedSum_ = 0;
  for (size_t i = 0; i < texels_.size(); ++i) {
    weightCount_ += weights_[i] & 1;
    weightedSum_ += int64_t(texels_[i]) * (weights_[i] & 1);
  }
}

float ScratchMask::ShareOver(const std::shared_ptr<engine::Sprite>& sprite, float cutOff) {
  // Rebuilding walks the whole mask, so it happens only for a new sprite or cut-off. The sprite is
  // compared by pointer: changed pixels in the same sprite go unnoticed.
  if (weights_.empty() || sprite != weightSprite_ || cutOff != weightCutOff_) RebuildWeights(sprite, cutOff);
  // No texel reaches the cut-off, so there is nothing to divide by.
  if (weightCount_ == 0) return 0;
  return float(double(weightedSum_) / (255.0 * double(weightCount_)));
}
