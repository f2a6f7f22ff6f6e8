/*
 * Shrinks a rectangle of an RGBA picture by averaging blocks of pixels. The area is clipped, one
 * scale is chosen for both axes, and edge tables then assign each kept source row and column to
 * one output row or column. Each output row adds its source rows into a reused accumulator and
 * divides by the pixel count. Empty sizes or a short buffer give an empty image.
 */
#include "engine/render/Thumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

PixelImage Thumbnail(const PixelImage& picture, RectInt area, int maxWidth, int maxHeight) {
  const int x0 = std::clamp(area.x, 0, picture.width), y0 = std::clamp(area.y, 0, picture.height);
  // The lower bound x0 makes a negative width collapse to zero, which the check below rejects. An
  // area at x = -5 with width 20 keeps columns 0 to 14.
  const int x1 = std::clamp(area.x + area.width, x0, picture.width);
  const int y1 = std::clamp(area.y + area.height, y0, picture.height);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || maxWidth <= 0 || maxHeight <= 0 ||
      picture.rgba.size() < size_t(picture.width) * size_t(picture.height) * 4)
    return {};
  const double scale = std::min({1.0, double(maxWidth) / w, double(maxHeight) / h});
  PixelImage out;
  // A thin strip keeps at least one pixel: 1000 x 2 into 100 x 100 scales by 0.1, and the height
  // of 0.2 would round to 0.
  out.width = std::max(1, int(std::lround(w * scale)));
  out.height = std::max(1, int(std::lround(h * scale)));
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  // Source columns [cols[x], cols[x + 1]) make output column x; at least one each.
  auto edges = [](int n, int from, int span) {
    std::vector<int> e(size_t(n) + 1);
    // The product is 64-bit so that it cannot overflow before the division. Ten columns over four
    // outputs give the edges 0, 2, 5, 7, 10.
    for (int i = 0; i <= n; ++i) e[size_t(i)] = from + int(int64_t(i) * span / n);
    for (int i = 1; i <= n; ++i) e[size_t(i)] = std::max(e[size_t(i)], e[size_t(i - 1)] + 1);
    return e;
  };
  const std::vector<int> cols = edges(out.width, x0, w), rows = edges(out.height, y0, h);
  std::vector<uint32_t> sum(size_t(out.width) * 4);
  const size_t stride = size_t(picture.width) * 4;
  for (int oy = 0; oy < out.height; ++oy) {
    std::fill(sum.begin(), sum.end(), 0u);
    const int ry0 = rows[size_t(oy)], ry1 = std::min(rows[size_t(oy) + 1], y1);
    for (int y = ry0; y < ry1; ++y) {
      const uint8_t* row = picture.rgba.data() + size_t(y) * stride;
      for (int ox = 0; ox < out.width; ++ox) {
        const int cx1 = std::min(cols[size_t(ox) + 1], x1);
        uint32_t* s = &sum[size_t(ox) * 4];
        for (int x = cols[size_t(ox)]; x < cx1; ++x) {
          const uint8_t* p = row + size_t(x) * 4;
          s[0] += p[0], s[1] += p[1], s[2] += p[2], s[3] += p[3];
        }
      }
    }
    uint8_t* dst = out.rgba.data() + size_t(oy) * size_t(out.width) * 4;
    for (int ox = 0; ox < out.width; ++ox) {
      const uint32_t n = uint32_t(std::max(1, ry1 - ry0) * std::max(1, std::min(cols[size_t(ox) + 1], x1) - cols[size_t(ox)]));
      // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives 3, not 2.
      for (int c = 0; c < 4; ++c) dst[size_t(ox) * 4 + size_t(c)] = uint8_t((sum[size_t(ox) * 4 + size_t(c)] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace engine
