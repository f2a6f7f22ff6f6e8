#include "engine/render/SoftwareTriangles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/render/PixelBlend.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Corners in 1/256 pixel: products of two coordinate differences stay far inside 64 bits.
constexpr int64_t kSub = 256, kHalf = kSub / 2;
constexpr float kMaxPixels = float(1 << 20);

struct Corner {
  int64_t x, y;
  double u, v;  // in texels
  SDL_Color c;
};

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Twice the signed area of a, b, p; positive when p is clockwise of a->b on screen (y down).
int64_t Cross(const Corner& a, const Corner& b, int64_t px, int64_t py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Narrows [lo, hi] to the columns whose centres on row centre py lie inside edge a->b of a
// clockwise triangle. A centre exactly on the edge belongs to it only for top and left edges, so
// of two triangles sharing the edge exactly one draws it.
void ClipToEdge(const Corner& a, const Corner& b, int64_t py, int64_t& lo, int64_t& hi) {
  const bool topLeft = b.y < a.y || (a.y == b.y && a.x < b.x);
  // Cross(a, b, px, py) = A * px + K; px = kSub * column + kHalf.
  const int64_t A = a.y - b.y;
  const int64_t K = (b.x - a.x) * (py - a.y) + (b.y - a.y) * a.x;
  const int64_t need = (topLeft ? 0 : 1) - K - kHalf * A;  // kSub * A * column >= need
  if (A > 0) lo = std::max(lo, CeilDiv(need, kSub * A));
  else if (A < 0) hi = std::min(hi, FloorDiv(need, kSub * A));
  else if (need > 0) hi = lo - 1;
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// One attribute as a plane over the screen: value at pixel centre (x, y) = at + dx * x + dy * y.
struct Plane {
  double at, dx, dy;
};

// Blends a premultiplied pixel, its opacity scaled by fade, into out.
inline void Put(uint32_t& out, uint32_t s, uint32_t fade) {
  if (s == 0) return;  // a clear texel leaves the target as it was, whatever the tint
  if (fade < 255) s = pixel::Scale(s, fade);
  out = (s >> 24) == 255 ? s : pixel::Over(out, s);
}

// Blends texel (tx, ty) into out[x]; tint and fade follow the corners' colours unless uniform.
// Always inlined: it runs once a pixel, and a call per pixel cost more than the blend.
__attribute__((always_inline)) inline void Shade(uint32_t* out, int64_t x, double fy, const uint8_t* texels, int tw,
                                                 int64_t tx, int64_t ty, bool uniform, const Plane pc[4],
                                                 const pixel::Tinter& tinter, float tint[3], uint32_t& fade) {
  const uint8_t* texel = texels + (size_t(ty) * size_t(tw) + size_t(tx)) * 4;
  if (texel[3] == 0) return;
  if (!uniform) {
    double at[4];
    for (int k = 0; k < 4; ++k) at[k] = std::clamp(pc[k].at + pc[k].dx * (double(x) + 0.5) + pc[k].dy * fy, 0.0, 255.0);
    for (int k = 0; k < 3; ++k) tint[k] = float(at[k] / 255);
    fade = uint32_t(at[3] + 0.5);
  }
  Put(out[x], uniform ? tinter(texel) : pixel::Premultiply(texel, tint), fade);
}

void DrawTriangle(SDL_Surface* target, const SDL_Rect& clip, const Texture& texture, Corner c[3]) {
  const int64_t area = Cross(c[0], c[1], c[2].x, c[2].y);
  if (area == 0) return;
  if (area < 0) std::swap(c[1], c[2]);
  const int64_t minY = std::min({c[0].y, c[1].y, c[2].y}), maxY = std::max({c[0].y, c[1].y, c[2].y});
  const int64_t row0 = std::max<int64_t>(clip.y, CeilDiv(minY - kHalf, kSub));
  const int64_t row1 = std::min<int64_t>(clip.y + clip.h - 1, FloorDiv(maxY - kHalf, kSub));
  if (row1 < row0) return;

  const double x0 = double(c[0].x) / kSub, y0 = double(c[0].y) / kSub;
  const double e1x = double(c[1].x) / kSub - x0, e1y = double(c[1].y) / kSub - y0;
  const double e2x = double(c[2].x) / kSub - x0, e2y = double(c[2].y) / kSub - y0;
  const double det = e1x * e2y - e1y * e2x;
  auto plane = [&](double f0, double f1, double f2) {
    const double dx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / det, dy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / det;
    return Plane{f0 - dx * x0 - dy * y0, dx, dy};
  };
  const Plane pu = plane(c[0].u, c[1].u, c[2].u), pv = plane(c[0].v, c[1].v, c[2].v);
  const bool uniform = SameColor(c[0].c, c[1].c) && SameColor(c[1].c, c[2].c);
  Plane pc[4];
  for (int k = 0; k < 4; ++k) {
    auto channel = [k](SDL_Color col) { return double(k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a); };
    pc[k] = plane(channel(c[0].c), channel(c[1].c), channel(c[2].c));
  }

  const int tw = texture.width(), th = texture.height();
  const uint8_t* texels = texture.pixels().data();
  // Clear blocks are skipped unread: a large picture's texels are mostly not in the cache, and
  // reading its clear parts took much of the drawing of a turned picture.
  const uint8_t* blocks = texture.visibleBlocks().data();
  const int bw = texture.blocksPerRow();
  float tint[3] = {c[0].c.r / 255.0f, c[0].c.g / 255.0f, c[0].c.b / 255.0f};
  const pixel::Tinter tinter(tint);
  uint32_t fade = c[0].c.a;
  auto* base = static_cast<uint8_t*>(target->pixels);
  for (int64_t row = row0; row <= row1; ++row) {
    const int64_t py = row * kSub + kHalf;
    // The row's span on the whole target anchors the texel steps, so a clip that starts further
    // in gives exactly the texels a whole draw gives there.
    int64_t first = 0, lastX = int64_t(target->w) - 1;
    ClipToEdge(c[1], c[2], py, first, lastX);
    ClipToEdge(c[2], c[0], py, first, lastX);
    ClipToEdge(c[0], c[1], py, first, lastX);
    const int64_t lo = std::max<int64_t>(first, clip.x), hi = std::min<int64_t>(lastX, int64_t(clip.x) + clip.w - 1);
    if (hi < lo) continue;
    const double fx = double(first) + 0.5, fy = double(row) + 0.5;
    const double u = pu.at + pu.dx * fx + pu.dy * fy, v = pv.at + pv.dx * fx + pv.dy * fy;
    const double n = double(lastX - first);
    auto* out = reinterpret_cast<uint32_t*>(base + size_t(row) * size_t(target->pitch));
    // Texel coordinates step in 32.32 fixed point: exact to far below a texel across any row, and
    // a floor and a clamp in integers instead of doubles. Rows whose coordinates could leave that
    // range (degenerate, nearly edge-on triangles) are clamped per pixel in doubles.
    constexpr double kFix = 4294967296.0, kRange = 1u << 30;
    if (std::fabs(u) < kRange && std::fabs(v) < kRange && std::fabs(u + pu.dx * n) < kRange &&
        std::fabs(v + pv.dx * n) < kRange) {
      const int64_t du = std::llround(pu.dx * kFix), dv = std::llround(pv.dx * kFix);
      int64_t uf = std::llround(u * kFix) + du * (lo - first), vf = std::llround(v * kFix) + dv * (lo - first);
      // Both ends inside the texture, so is every pixel between (the steps are linear): the
      // common row of one colour then needs no clamps.
      const int64_t steps = hi - lo;
      auto inside = [](int64_t f, int64_t size) { return f >= 0 && (f >> 32) < size; };
      if (uniform && inside(uf, tw) && inside(uf + steps * du, tw) && inside(vf, th) && inside(vf + steps * dv, th)) {
        for (int64_t x = lo; x <= hi; ++x, uf += du, vf += dv) {
          const size_t tx = size_t(uf >> 32), ty = size_t(vf >> 32);
          if (!blocks[ty / Texture::kBlock * size_t(bw) + tx / Texture::kBlock]) continue;
          Put(out[x], tinter(texels + (ty * size_t(tw) + tx) * 4), fade);
        }
        continue;
      }
      for (int64_t x = lo; x <= hi; ++x, uf += du, vf += dv)
        Shade(out, x, fy, texels, tw, std::clamp<int64_t>(uf >> 32, 0, tw - 1), std::clamp<int64_t>(vf >> 32, 0, th - 1),
              uniform, pc, tinter, tint, fade);
    } else {
      for (int64_t x = lo; x <= hi; ++x)
        Shade(out, x, fy, texels, tw, int64_t(std::clamp(std::floor(u + pu.dx * double(x - first)), 0.0, double(tw - 1))),
              int64_t(std::clamp(std::floor(v + pv.dx * double(x - first)), 0.0, double(th - 1))), uniform, pc, tinter,
              tint, fade);
    }
  }
}

}  // namespace

void SoftwareTriangles(SDL_Surface* target, const Texture& texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int count) {
  if (!target || !vertices || vertexCount <= 0 || texture.pixels().empty()) return;
  SDL_Rect clip;
  SDL_GetClipRect(target, &clip);
  SDL_Rect whole{0, 0, target->w, target->h};
  if (!SDL_IntersectRect(&clip, &whole, &clip)) return;
  const double tw = texture.width(), th = texture.height();
  for (int t = 0; t + 2 < count; t += 3) {
    Corner c[3];
    int k = 0;
    for (; k < 3; ++k) {
      const int i = indices ? indices[t + k] : t + k;
      if (i < 0 || i >= vertexCount) break;
      const SDL_Vertex& vx = vertices[i];
      const float px = vx.position.x, py = vx.position.y, u = vx.tex_coord.x, v = vx.tex_coord.y;
      if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(u) || !std::isfinite(v) ||
          std::fabs(px) > kMaxPixels || std::fabs(py) > kMaxPixels)
        break;
      c[k] = {std::llround(double(px) * kSub), std::llround(double(py) * kSub), u * tw, v * th, vx.color};
    }
    if (k == 3) DrawTriangle(target, clip, texture, c);
  }
}

}  // namespace engine
