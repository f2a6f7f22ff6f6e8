/*
 * Measures distances and connected areas on texel masks. DistanceTo runs the one-line transform
 * over the columns and then over the rows of the first result, which gives the exact distance in
 * two dimensions. Flood spreads from one texel through the allowed ones with a stack of its own.
 */
#include "DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace levelbake {
namespace {

// Large but finite: the difference of two unset texels is then a number, where two infinities
// would give NaN.
constexpr float kFar = 1e20f;

// Squared distance transform of one line (Felzenszwalb and Huttenlocher).
void Line(const float* f, int n, float* out, std::vector<int>& v, std::vector<float>& z) {
  // k is the last parabola on the envelope, v holds the parabolas' centres and z the borders
  // between them, so z needs one entry more than the line has texels.
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < n; ++q) {
    float s;
    while (true) {
      const int p = v[size_t(k)];
      // The point where the parabolas of p and q cross. For a line set at 0 and 2 only, they cross
      // at 4 / 4 = 1. If the crossing lies at or before the start of p's stretch, p is nowhere
      // lowest and is dropped.
      s = ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) / (2.0f * float(q - p));
      if (s > z[size_t(k)] || k == 0) break;
      --k;
    }
    if (s <= z[size_t(k)]) s = z[size_t(k)];
    ++k;
    v[size_t(k)] = q;
    z[size_t(k)] = s;
    z[size_t(k) + 1] = std::numeric_limits<float>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[size_t(k) + 1] < float(q)) ++k;
    const int p = v[size_t(k)];
    out[q] = float(q - p) * float(q - p) + f[p];
  }
}

}  // namespace

size_t Mask::Count() const {
  size_t n = 0;
  for (uint8_t b : on) n += b;
  return n;
}

std::vector<float> DistanceTo(const Mask& set) {
  const int w = set.width, h = set.height;
  std::vector<float> d(size_t(w) * size_t(h));
  for (size_t i = 0; i < d.size(); ++i) d[i] = set.on[i] ? 0 : kFar;
  const size_t n = size_t(std::max(w, h));
  std::vector<float> f(n), out(n), z(n + 1);
  std::vector<int> v(n);
  // The columns leave squared distances, which the row pass needs as its input, so the root is
  // taken only at the end: 3 down and 4 across give 9 + 16, then 5.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[size_t(y)] = d[size_t(y) * size_t(w) + size_t(x)];
    Line(f.data(), h, out.data(), v, z);
    for (int y = 0; y < h; ++y) d[size_t(y) * size_t(w) + size_t(x)] = out[size_t(y)];
  }
  for (int y = 0; y < h; ++y) {
    float* row = &d[size_t(y) * size_t(w)];
    Line(row, w, out.data(), v, z);
    for (int x = 0; x < w; ++x) row[x] = std::sqrt(out[size_t(x)]);
  }
  return d;
}

Mask Flood(const Mask& allowed, int x0, int y0) {
  Mask out(allowed.width, allowed.height);
  if (x0 < 0 || y0 < 0 || x0 >= allowed.width || y0 >= allowed.height || !allowed.at(x0, y0)) return out;
  std::vector<std::pair<int, int>> todo{{x0, y0}};
  out.at(x0, y0) = 1;
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= allowed.width || ny >= allowed.height) continue;
        if (!allowed.at(nx, ny) || out.at(nx, ny)) continue;
        // Marked when pushed, not when popped, so no texel enters the stack twice.
        out.at(nx, ny) = 1;
        todo.push_back({nx, ny});
      }
  }
  return out;
}

}  // namespace levelbake
