#pragma once
// Premultiplied RGBA32 pixel arithmetic shared by the software drawing paths, so a rotated picture
// and an upright one blend to the same bytes.
#include <bit>
#include <cstdint>
#include <cstring>

namespace engine::pixel {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

// Each 8-bit channel of x times f / 255, rounded exactly, two channels per multiply.
inline uint32_t Scale(uint32_t x, uint32_t f) {
  uint32_t rb = (x & 0x00FF00FFu) * f + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ga = ((x >> 8) & 0x00FF00FFu) * f + 0x00800080u;
  ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ga;
}

// A straight-alpha texel times a colour (r, g, b in 0..1), premultiplied by its alpha.
inline uint32_t Premultiply(const uint8_t* texel, const float tint[3]) {
  const float a = texel[3] / 255.0f;
  const uint32_t r = uint32_t(texel[0] * tint[0] * a + 0.5f), g = uint32_t(texel[1] * tint[1] * a + 0.5f);
  const uint32_t b = uint32_t(texel[2] * tint[2] * a + 0.5f), A = uint32_t(a * 255 + 0.5f);
  return r | g << 8 | b << 16 | A << 24;
}

// One channel of Premultiply for a tint level of k / 255, in integers: the float formula rounds
// c * k * A / 65025 to nearest everywhere but at one product, which float error lifts over the
// half. Integers spare the browser's build the conversions, which cost it far more than here.
inline uint32_t PremultiplyChannel(uint32_t c, uint32_t kA) {
  const uint32_t p = c * kA;
  return (p + 32512 + (p == 142u * 142u * 208u)) / 65025;
}

// A tint applied to texels to the very bytes Premultiply gives, without floating point where it
// can: clear texels come out clear, opaque ones under a white tint as they are, soft ones under it
// by Scale (the same rounding, two channels a multiply), and tints that are whole levels (all the
// drawing's tints are) by the integer formula. Pictures are mostly clear margins around opaque
// middles, and most are drawn untinted.
class Tinter {
 public:
  explicit Tinter(const float tint[3])
      : m_{tint[0], tint[1], tint[2]}, white_(tint[0] == 1.0f && tint[1] == 1.0f && tint[2] == 1.0f) {
    levels_ = true;
    for (int i = 0; i < 3; ++i) {
      const float t = tint[i];
      k_[i] = t >= 0 && t <= 1 ? uint32_t(t * 255 + 0.5f) : 0;
      levels_ = levels_ && t >= 0 && t <= 1 && float(k_[i]) / 255 == t;
    }
  }
  // Always inlined: it runs once a texel, and a call per texel cost more than the tint.
  __attribute__((always_inline)) uint32_t operator()(const uint8_t* texel) const {
    uint32_t v;
    std::memcpy(&v, texel, 4);  // r | g << 8 | b << 16 | a << 24, as the pixels are little-endian
    const uint32_t a = v >> 24;
    if (a == 0) return 0;
    if (white_) return a == 255 ? v : Scale(v & 0x00FFFFFFu, a) | a << 24;
    if (!levels_) return Premultiply(texel, m_);
    return PremultiplyChannel(v & 255, k_[0] * a) | PremultiplyChannel((v >> 8) & 255, k_[1] * a) << 8 |
           PremultiplyChannel((v >> 16) & 255, k_[2] * a) << 16 | a << 24;
  }

 private:
  float m_[3];
  bool white_;
  bool levels_;
  uint32_t k_[3];
};

// Premultiplied source over destination.
inline uint32_t Over(uint32_t dst, uint32_t src) { return src + Scale(dst, 255 - (src >> 24)); }

}  // namespace engine::pixel
