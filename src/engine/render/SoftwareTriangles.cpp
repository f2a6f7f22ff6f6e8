#include "engine/render/SoftwareTriangles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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

// A clockwise triangle's attributes as planes over the screen.
struct Frame {
  double x0, y0, e1x, e1y, e2x, e2y, det;
  explicit Frame(const Corner c[3])
      : x0(double(c[0].x) / kSub),
        y0(double(c[0].y) / kSub),
        e1x(double(c[1].x) / kSub - x0),
        e1y(double(c[1].y) / kSub - y0),
        e2x(double(c[2].x) / kSub - x0),
        e2y(double(c[2].y) / kSub - y0),
        det(e1x * e2y - e1y * e2x) {}
  Plane Of(double f0, double f1, double f2) const {
    const double dx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / det, dy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / det;
    return Plane{f0 - dx * x0 - dy * y0, dx, dy};
  }
};

// Puts the corners in clockwise order; false for a triangle of no area.
bool Clockwise(Corner c[3]) {
  const int64_t area = Cross(c[0], c[1], c[2].x, c[2].y);
  if (area == 0) return false;
  if (area < 0) std::swap(c[1], c[2]);
  return true;
}

// Calls pixel(out, x, fy, tx, ty) for every pixel of clockwise triangle c inside clip, with the
// texel its centre lands on, clamped to the texture. Always inlined with its caller's pixel step:
// it runs once a pixel, and a call per pixel cost more than the blend.
template <class Pixel>
__attribute__((always_inline)) inline void Walk(SDL_Surface* target, const SDL_Rect& clip, int tw, int th,
                                                const Corner c[3], const Pixel& pixel) {
  const int64_t minY = std::min({c[0].y, c[1].y, c[2].y}), maxY = std::max({c[0].y, c[1].y, c[2].y});
  const int64_t row0 = std::max<int64_t>(clip.y, CeilDiv(minY - kHalf, kSub));
  const int64_t row1 = std::min<int64_t>(clip.y + clip.h - 1, FloorDiv(maxY - kHalf, kSub));
  if (row1 < row0) return;
  const Frame frame(c);
  const Plane pu = frame.Of(c[0].u, c[1].u, c[2].u), pv = frame.Of(c[0].v, c[1].v, c[2].v);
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
      // common row then needs no clamps.
      const int64_t steps = hi - lo;
      auto inside = [](int64_t f, int64_t size) { return f >= 0 && (f >> 32) < size; };
      if (inside(uf, tw) && inside(uf + steps * du, tw) && inside(vf, th) && inside(vf + steps * dv, th)) {
        for (int64_t x = lo; x <= hi; ++x, uf += du, vf += dv) pixel(out, x, fy, size_t(uf >> 32), size_t(vf >> 32));
        continue;
      }
      for (int64_t x = lo; x <= hi; ++x, uf += du, vf += dv)
        pixel(out, x, fy, size_t(std::clamp<int64_t>(uf >> 32, 0, tw - 1)), size_t(std::clamp<int64_t>(vf >> 32, 0, th - 1)));
    } else {
      for (int64_t x = lo; x <= hi; ++x)
        pixel(out, x, fy, size_t(std::clamp(std::floor(u + pu.dx * double(x - first)), 0.0, double(tw - 1))),
              size_t(std::clamp(std::floor(v + pv.dx * double(x - first)), 0.0, double(th - 1))));
    }
  }
}

// Clear blocks are skipped unread: a large picture's texels are mostly not in the cache, and
// reading its clear parts took much of the drawing of a turned picture.
struct Source {
  const uint8_t* texels;
  const uint8_t* blocks;
  size_t width, blocksPerRow;
  explicit Source(const Texture& t)
      : texels(t.pixels().data()), blocks(t.visibleBlocks().data()), width(size_t(t.width())),
        blocksPerRow(size_t(t.blocksPerRow())) {}
  // Null where the texel lies in a wholly clear block.
  const uint8_t* At(size_t tx, size_t ty) const {
    if (!blocks[ty / Texture::kBlock * blocksPerRow + tx / Texture::kBlock]) return nullptr;
    return texels + (ty * width + tx) * 4;
  }
};

// Tint and fade follow the corners' colours. Kept out of line, so the common uniform loop stays
// small enough for its texel step to be inlined.
__attribute__((noinline)) void DrawShaded(SDL_Surface* target, const SDL_Rect& clip, const Texture& texture,
                                          const Corner c[3]) {
  const Source src(texture);
  const Frame frame(c);
  Plane pc[4];
  for (int k = 0; k < 4; ++k) {
    auto channel = [k](SDL_Color col) { return double(k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a); };
    pc[k] = frame.Of(channel(c[0].c), channel(c[1].c), channel(c[2].c));
  }
  Walk(target, clip, texture.width(), texture.height(), c,
       [&](uint32_t* out, int64_t x, double fy, size_t tx, size_t ty) __attribute__((always_inline)) {
         const uint8_t* texel = src.At(tx, ty);
         if (!texel || texel[3] == 0) return;
         double at[4];
         for (int k = 0; k < 4; ++k)
           at[k] = std::clamp(pc[k].at + pc[k].dx * (double(x) + 0.5) + pc[k].dy * fy, 0.0, 255.0);
         float shade[3];
         for (int k = 0; k < 3; ++k) shade[k] = float(at[k] / 255);
         Put(out[x], pixel::Premultiply(texel, shade), uint32_t(at[3] + 0.5));
       });
}

void DrawTriangle(SDL_Surface* target, const SDL_Rect& clip, const Texture& texture, Corner c[3]) {
  if (!Clockwise(c)) return;
  if (!SameColor(c[0].c, c[1].c) || !SameColor(c[1].c, c[2].c)) return DrawShaded(target, clip, texture, c);
  const Source src(texture);
  const float tint[3] = {c[0].c.r / 255.0f, c[0].c.g / 255.0f, c[0].c.b / 255.0f};
  const pixel::Tinter tinter(tint);
  const uint32_t fade = c[0].c.a;
  Walk(target, clip, texture.width(), texture.height(), c,
       [&](uint32_t* out, int64_t x, double, size_t tx, size_t ty) __attribute__((always_inline)) {
         if (const uint8_t* texel = src.At(tx, ty)) Put(out[x], tinter(texel), fade);
       });
}

// Layers drawn through the same triangle, bottom first: each pixel reads the layers from the top
// down to the first opaque one, which hides the rest, and blends those above it onto it. Blending
// them one after another gives the same bytes, as an opaque pixel replaces what lies under it.
struct StackLayer {
  const uint8_t* texels;
  const uint8_t* blocks;
  pixel::Tinter tinter;
  uint32_t fade;
};

// The layers' textures are all the size of first: a texel's place and its block are worked out once.
void DrawStack(SDL_Surface* target, const SDL_Rect& clip, const Texture& first, Corner c[3], const StackLayer* layers,
               int n) {
  if (!Clockwise(c)) return;
  const size_t width = size_t(first.width()), blocksPerRow = size_t(first.blocksPerRow());
  Walk(target, clip, first.width(), first.height(), c, [&](uint32_t* out, int64_t x, double, size_t tx, size_t ty) __attribute__((always_inline)) {
    const size_t block = ty / Texture::kBlock * blocksPerRow + tx / Texture::kBlock, texel = (ty * width + tx) * 4;
    uint32_t s[kMaxTriangleLayers];
    int k = n - 1;
    for (; k >= 0; --k) {
      const StackLayer& l = layers[k];
      uint32_t v = l.blocks[block] ? l.tinter(l.texels + texel) : 0;
      if (v != 0 && l.fade < 255) v = pixel::Scale(v, l.fade);
      s[k] = v;
      if ((v >> 24) == 255) break;
    }
    uint32_t d = k >= 0 ? s[k] : out[x];
    for (int j = k + 1; j < n; ++j)
      if (s[j] != 0) d = pixel::Over(d, s[j]);
    out[x] = d;
  });
}

bool ToCorner(const SDL_Vertex& vx, double tw, double th, Corner& c) {
  const float px = vx.position.x, py = vx.position.y, u = vx.tex_coord.x, v = vx.tex_coord.y;
  if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(u) || !std::isfinite(v) ||
      std::fabs(px) > kMaxPixels || std::fabs(py) > kMaxPixels)
    return false;
  c = {std::llround(double(px) * kSub), std::llround(double(py) * kSub), u * tw, v * th, vx.color};
  return true;
}

bool ClipRect(SDL_Surface* target, SDL_Rect& clip) {
  SDL_GetClipRect(target, &clip);
  SDL_Rect whole{0, 0, target->w, target->h};
  return SDL_IntersectRect(&clip, &whole, &clip);
}

// Whether a stack may be drawn a pixel at a time: two triangles that cover no pixel twice (they
// share an edge and lie on its two sides), the same corners on every layer, each layer in one
// colour, and textures of one size, so every layer reads the same texel at a pixel.
bool Stackable(const TriangleLayer* layers, int n, int vertexCount, const int* indices, int count, Corner quad[2][3]) {
  if (n > kMaxTriangleLayers || count != 6) return false;
  const Texture& t0 = *layers[0].texture;
  for (int l = 0; l < n; ++l) {
    const Texture& t = *layers[l].texture;
    if (t.pixels().empty() || t.width() != t0.width() || t.height() != t0.height()) return false;
    for (int i = 0; i < vertexCount; ++i) {
      const SDL_Vertex &a = layers[l].vertices[i], &b = layers[0].vertices[i];
      if (a.position.x != b.position.x || a.position.y != b.position.y || a.tex_coord.x != b.tex_coord.x ||
          a.tex_coord.y != b.tex_coord.y || !SameColor(a.color, layers[l].vertices[0].color))
        return false;
    }
  }
  int idx[6];
  for (int k = 0; k < 6; ++k) {
    idx[k] = indices ? indices[k] : k;
    if (idx[k] < 0 || idx[k] >= vertexCount) return false;
    if (!ToCorner(layers[0].vertices[idx[k]], t0.width(), t0.height(), quad[k / 3][k % 3])) return false;
  }
  // The corner of each triangle off the shared edge, and the edge's two ends.
  int shared[2], off[2] = {-1, -1}, found = 0;
  for (int a = 0; a < 3; ++a) {
    bool inSecond = false;
    for (int b = 3; b < 6; ++b) inSecond = inSecond || idx[b] == idx[a];
    if (inSecond && found < 2) shared[found++] = idx[a];
    else off[0] = idx[a];
  }
  for (int b = 3; b < 6; ++b)
    if (idx[b] != shared[0] && idx[b] != shared[1]) off[1] = idx[b];
  if (found != 2 || off[0] < 0 || off[1] < 0) return false;
  Corner e[4];
  const int which[4] = {shared[0], shared[1], off[0], off[1]};
  for (int k = 0; k < 4; ++k) ToCorner(layers[0].vertices[which[k]], t0.width(), t0.height(), e[k]);
  const int64_t p = Cross(e[0], e[1], e[2].x, e[2].y), q = Cross(e[0], e[1], e[3].x, e[3].y);
  return (p > 0 && q < 0) || (p < 0 && q > 0);
}

}  // namespace

void SoftwareTriangles(SDL_Surface* target, const Texture& texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int count) {
  if (!target || !vertices || vertexCount <= 0 || texture.pixels().empty()) return;
  SDL_Rect clip;
  if (!ClipRect(target, clip)) return;
  for (int t = 0; t + 2 < count; t += 3) {
    Corner c[3];
    int k = 0;
    for (; k < 3; ++k) {
      const int i = indices ? indices[t + k] : t + k;
      if (i < 0 || i >= vertexCount || !ToCorner(vertices[i], texture.width(), texture.height(), c[k])) break;
    }
    if (k == 3) DrawTriangle(target, clip, texture, c);
  }
}

void SoftwareTriangles(SDL_Surface* target, const TriangleLayer* layers, int n, int vertexCount, const int* indices,
                       int count) {
  if (!target || n <= 0 || vertexCount <= 0) return;
  Corner quad[2][3];
  SDL_Rect clip;
  if (n == 1 || !Stackable(layers, n, vertexCount, indices, count, quad) || !ClipRect(target, clip)) {
    for (int l = 0; l < n; ++l) SoftwareTriangles(target, *layers[l].texture, layers[l].vertices, vertexCount, indices, count);
    return;
  }
  std::vector<StackLayer> stack;
  stack.reserve(size_t(n));
  for (int l = 0; l < n; ++l) {
    const SDL_Color col = layers[l].vertices[0].color;
    const float tint[3] = {col.r / 255.0f, col.g / 255.0f, col.b / 255.0f};
    const Texture& t = *layers[l].texture;
    stack.push_back({t.pixels().data(), t.visibleBlocks().data(), pixel::Tinter(tint), col.a});
  }
  for (auto& c : quad) DrawStack(target, clip, *layers[0].texture, c, stack.data(), n);
}

}  // namespace engine
