#include "engine/render/SoftwareBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A texture rectangle already scaled to its on-screen size, tinted and premultiplied by alpha,
// so drawing it is one straight pass over the rows. UI pictures rarely change size or colour, so
// most frames find theirs ready; the tint's opacity is applied while drawing, so a fading picture
// is prepared once, not on every frame of its fade.
//
// Each row also keeps where its visible pixels begin and end and the opaque run inside them:
// pictures are mostly clear margins around opaque middles (backgrounds, panels, the picture
// itself), which cost nothing and a copy, so only the soft edges are blended.
struct RowSpan {
  int begin, opaqueBegin, opaqueEnd, end;
};

struct Prepared {
  const Texture* texture;
  unsigned version;
  int srcX, srcY, srcW, srcH;  // in 1/16 texels
  int width, height;
  uint32_t tint;
  bool mirrorX, mirrorY;
  Rect src;  // the rectangle its rows are prepared from
  long long lastUse = 0;
  // Waiting for its rows to be prepared, a slice at the end of each drawn frame.
  bool queued = false;
  int readyRows = 0;  // rows [0, readyRows) of pixels are prepared; the rest draw from texels
  // Null until the first slice. Left uninitialised: every row is written before it is read.
  std::unique_ptr<uint32_t[]> pixels;
  std::vector<RowSpan> rows;
  // Made while its picture was changing size or texels, and when.
  bool fromAnimation = false;
  long long since = 0;
  size_t bytes() const { return pixels ? size_t(width) * size_t(height) * 4 : 0; }
};

struct Cache {
  std::mutex mutex;  // a texture may be let go on the asset loader's thread
  std::list<Prepared> entries;  // most recently used first
  size_t bytes = 0;
  long long frame = 0;
  std::vector<uint32_t> line;  // a row drawn straight from texels, before it is drawn
};
// Never destroyed: textures held by other static caches are let go at exit, after this file's
// statics would be gone, and each one tells the cache to forget it.
Cache& TheCache() {
  static Cache* c = new Cache;
  return *c;
}
constexpr size_t kCacheBytes = 48u << 20;
constexpr size_t kMaxEntryPixels = 4u << 20;  // a full 1080 x 1920 screen fits

// The colour part of a tint, as prepared pictures are keyed by it; its opacity is applied while drawing.
uint32_t PackTint(Color t) { return uint32_t(ToByte(t.r)) | uint32_t(ToByte(t.g)) << 8 | uint32_t(ToByte(t.b)) << 16; }

// What a blit shows of its texture, as entries are keyed by it.
struct Part {
  Part(Rect src, Color t, bool mx, bool my)
      : srcX(int(std::lround(src.x * 16))), srcY(int(std::lround(src.y * 16))), srcW(int(std::lround(src.width * 16))),
        srcH(int(std::lround(src.height * 16))), tint(PackTint(t)), mirrorX(mx), mirrorY(my) {}
  bool Of(const Prepared& p) const {
    return p.tint == tint && p.srcX == srcX && p.srcY == srcY && p.srcW == srcW && p.srcH == srcH &&
           p.mirrorX == mirrorX && p.mirrorY == mirrorY;
  }
  int srcX, srcY, srcW, srcH;
  uint32_t tint;
  bool mirrorX, mirrorY;
};

// The pixels whose centres fall inside a destination: [x0, x1) x [y0, y1).
struct Covered {
  int x0, y0, x1, y1;
};
Covered CoveredBy(Rect dst) {
  return {int(std::ceil(dst.x - 0.5f)), int(std::ceil(dst.y - 0.5f)), int(std::ceil(dst.x + dst.width - 0.5f)),
          int(std::ceil(dst.y + dst.height - 0.5f))};
}

pixel::Tinter TinterOf(uint32_t packed) {
  const float m[3] = {float(packed & 255) / 255, float((packed >> 8) & 255) / 255, float((packed >> 16) & 255) / 255};
  return pixel::Tinter(m);
}

// A premultiplied clear pixel is all zero, so blending it leaves the target as it was; an opaque
// one replaces it.
RowSpan Spans(const uint32_t* row, int n) {
  int begin = 0, end = n;
  while (begin < end && row[begin] == 0) ++begin;
  while (end > begin && row[end - 1] == 0) --end;
  auto opaque = [&](int x) { return (row[x] >> 24) == 255; };
  int ob = begin, oe = end;
  while (ob < oe && !opaque(ob)) ++ob;
  while (oe > ob && !opaque(oe - 1)) --oe;
  for (int x = ob; x < oe; ++x)
    if (!opaque(x)) return {begin, begin, begin, end};  // holes: blend the whole row
  return {begin, ob, oe, end};
}

// Which texel each pixel of the part [ox, ox + width) x [oy, oy + height) of a picture scaled to
// fullW x fullH reads: the nearest to the pixel's centre.
struct Sampling {
  Sampling(const Texture& texture, Rect src, int fullW, int fullH, int ox, int oy, int width, int height,
           bool mirrorX, bool mirrorY)
      : cols(size_t(width)), rows(size_t(height)) {
    const int tw = texture.width(), th = texture.height();
    const double sx = src.width / fullW, sy = src.height / fullH;
    for (int x = 0; x < width; ++x) {
      double f = (x + ox + 0.5) * sx;
      if (mirrorX) f = src.width - f;
      cols[size_t(x)] = std::clamp(int(std::floor(src.x + f)), 0, tw - 1) * 4;
    }
    for (int y = 0; y < height; ++y) {
      double f = (y + oy + 0.5) * sy;
      if (mirrorY) f = src.height - f;
      rows[size_t(y)] = texture.pixels().data() + size_t(std::clamp(int(std::floor(src.y + f)), 0, th - 1)) * size_t(tw) * 4;
    }
  }
  std::vector<int> cols;  // byte offset of the texel in its row
  std::vector<const uint8_t*> rows;
};

// Fills rows [from, to) of p.pixels with the picture scaled to p.width x p.height.
void Prepare(Prepared& p, const Texture& texture, int from, int to) {
  const Sampling at(texture, p.src, p.width, p.height, 0, from, p.width, to - from, p.mirrorX, p.mirrorY);
  const pixel::Tinter tint = TinterOf(p.tint);
  for (int y = from; y < to; ++y) {
    const uint8_t* row = at.rows[size_t(y - from)];
    uint32_t* out = &p.pixels[size_t(y) * size_t(p.width)];
    for (int x = 0; x < p.width; ++x) out[x] = tint(row + at.cols[size_t(x)]);
    p.rows[size_t(y)] = Spans(out, p.width);
  }
}

// Premultiplied source over destination; no branches so the compiler can vectorise it.
__attribute__((optimize("O3"))) void Over(uint32_t* __restrict out, const uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) out[i] = pixel::Over(out[i], src[i]);
}

// The same with the source's opacity scaled by fade (0..255).
__attribute__((optimize("O3"))) void OverFaded(uint32_t* __restrict out, const uint32_t* __restrict src, int n,
                                               uint32_t fade) {
  for (int i = 0; i < n; ++i) {
    out[i] = pixel::Over(out[i], pixel::Scale(src[i], fade));
  }
}

// Draws a prepared row whose pixel 0 lands at screen x x0: its three runs, each cut to [cx0, cx1).
void DrawRow(uint32_t* out, const uint32_t* row, const RowSpan& r, int x0, int cx0, int cx1, uint32_t fade) {
  const uint32_t* in = row - x0;  // indexed by screen x
  auto run = [&](int a, int b, bool copy) {
    a = std::max(a + x0, cx0);
    b = std::min(b + x0, cx1);
    if (b <= a) return;
    if (fade < 255) OverFaded(out + a, in + a, b - a, fade);
    else if (copy) std::memcpy(out + a, in + a, size_t(b - a) * 4);
    else Over(out + a, in + a, b - a);
  };
  run(r.begin, r.opaqueBegin, false);
  run(r.opaqueBegin, r.opaqueEnd, true);
  run(r.opaqueEnd, r.end, false);
}

// Draws the part [cx0, cx1) x [cy0, cy1) of the picture scaled to w x h at (x0, y0) straight from
// its texels: each row's part is prepared into a line of scratch and drawn as a prepared row is,
// to the same bytes. For a picture drawn once at a size (the frames of a size animation, a
// picture too big to keep, one not prepared yet) preparing it whole is wasted work.
void DrawFromTexels(SDL_Surface* target, const Texture& texture, Rect src, int w, int h, int x0, int y0, int cx0,
                    int cx1, int cy0, int cy1, uint32_t packedTint, uint32_t fade, bool mirrorX, bool mirrorY) {
  const Sampling at(texture, src, w, h, cx0 - x0, cy0 - y0, cx1 - cx0, cy1 - cy0, mirrorX, mirrorY);
  const pixel::Tinter tint = TinterOf(packedTint);
  std::vector<uint32_t>& line = TheCache().line;  // the caller holds the cache's lock
  const int n = cx1 - cx0;
  if (line.size() < size_t(n)) line.resize(size_t(n));
  auto* base = static_cast<uint8_t*>(target->pixels);
  for (int y = cy0; y < cy1; ++y) {
    const uint8_t* row = at.rows[size_t(y - cy0)];
    for (int x = 0; x < n; ++x) line[size_t(x)] = tint(row + at.cols[size_t(x)]);
    uint32_t* out = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(target->pitch));
    DrawRow(out, line.data(), Spans(line.data(), n), cx0, cx0, cx1, fade);
  }
}

void Drop(Cache& c, std::list<Prepared>::iterator it) {
  c.bytes -= it->bytes();
  c.entries.erase(it);
}

// The cache's entry for the picture at this size. A new one has nothing prepared yet: it is drawn
// straight from its texels, which costs about what preparing would, and its rows are prepared a
// slice a frame afterwards, so no one frame prepares every picture a new screen shows. A picture
// drawn at another size, or whose texels changed, since the last frame is animating (a size
// animation, a mask being stamped), and each of its states shows once or dwells for a frame or two
// where the easing is slow: it is not prepared until that state has held for kSoftwareBlitSettledFrames, since
// preparing a state that then moves on costs a draw for nothing. Copies of texels that have since changed can never be
// drawn again, so they are let go as soon as they are seen.
Prepared& Find(const Texture& texture, Rect src, int w, int h, Color tint, bool mirrorX, bool mirrorY) {
  Cache& c = TheCache();
  const Part part(src, tint, mirrorX, mirrorY);
  bool animating = false;
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    const auto next = std::next(it);
    if (it->texture != &texture) {
      it = next;
      continue;
    }
    const bool samePart = part.Of(*it);
    const bool shownLastFrame = samePart && it->lastUse == c.frame - 1;
    if (it->version != texture.version()) {
      animating = animating || shownLastFrame;
      Drop(c, it);
    } else if (samePart && it->width == w && it->height == h) {
      // Held since an earlier frame (not drawn again this frame in another rectangle): prepared
      // from what it shows now, as it would have been had it been prepared at once.
      if (it->lastUse < c.frame && it->readyRows < it->height &&
          (!it->fromAnimation || c.frame - it->since >= kSoftwareBlitSettledFrames)) {
        if (!it->queued && it->readyRows == 0) it->src = src;
        it->queued = true;
      }
      it->lastUse = c.frame;
      if (it != c.entries.begin()) c.entries.splice(c.entries.begin(), c.entries, it);
      return c.entries.front();
    } else if (shownLastFrame && !animating) {
      animating = true;
      Drop(c, it);
    }
    it = next;
  }
  c.entries.push_front({&texture, texture.version(), part.srcX, part.srcY, part.srcW, part.srcH, w, h, part.tint,
                        mirrorX, mirrorY, src, c.frame,
                        !animating, 0, nullptr, {}, animating, c.frame});
  return c.entries.front();
}

// Prepares queued pictures, most recently drawn first, kSoftwareBlitSlicePixels at most (and at
// least a row) per frame.
void PrepareSlices(Cache& c) {
  size_t budget = kSoftwareBlitSlicePixels;
  for (auto it = c.entries.begin(); it != c.entries.end() && budget > 0; ++it) {
    Prepared& p = *it;
    if (!p.queued) continue;
    if (p.version != p.texture->version()) {
      p.queued = false;  // its pixels changed since: no longer drawn at this version
      continue;
    }
    if (!p.pixels) {
      p.pixels.reset(new uint32_t[size_t(p.width) * size_t(p.height)]);
      p.rows.resize(size_t(p.height));
      c.bytes += p.bytes();
      while (c.bytes > kCacheBytes && &c.entries.back() != &p) Drop(c, std::prev(c.entries.end()));
    }
    const int n = std::min(p.height - p.readyRows, std::max(1, int(std::min<size_t>(budget / size_t(p.width), 1 << 20))));
    Prepare(p, *p.texture, p.readyRows, p.readyRows + n);
    p.readyRows += n;
    budget -= std::min(budget, size_t(n) * size_t(p.width));
    p.queued = p.readyRows < p.height;
  }
}

__attribute__((optimize("O3"))) void Fill(uint32_t* __restrict out, int n, uint32_t v) {
  for (int i = 0; i < n; ++i) out[i] = v;
}

// Each channel of x times keep / 255, rounded down as SDL rounds, two channels per multiply:
// (c + 1 + (c >> 8)) >> 8 is c / 255 for c up to 255 * 255, which stays inside its 16 bits.
inline uint32_t ScaleDown(uint32_t x, uint32_t keep) {
  uint32_t rb = (x & 0x00FF00FFu) * keep;
  rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ga = ((x >> 8) & 0x00FF00FFu) * keep;
  ga = (ga + 0x00010001u + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ga;
}

// Each channel: colour (already times its alpha) plus the target's times keep = 255 - alpha; no
// channel can carry into the next, as colour times alpha plus target times the rest is at most 255.
__attribute__((optimize("O3"))) void BlendFill(uint32_t* __restrict out, int n, uint32_t colour, uint32_t keep) {
  for (int i = 0; i < n; ++i) out[i] = colour + ScaleDown(out[i], keep);
}

}  // namespace

void SoftwareFill(SDL_Surface* target, Rect dst, Color color, bool blend) {
  if (!target || !std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.width) ||
      !std::isfinite(dst.height))
    return;
  const float limit = 1 << 24;
  const int x0 = int(std::clamp(dst.x, -limit, limit)), y0 = int(std::clamp(dst.y, -limit, limit));
  const int w = std::max(int(std::clamp(dst.width, -limit, limit)), 1);
  const int h = std::max(int(std::clamp(dst.height, -limit, limit)), 1);
  SDL_Rect clip;
  SDL_GetClipRect(target, &clip);
  const int cx0 = std::max(x0, clip.x), cx1 = std::min(x0 + w, clip.x + clip.w);
  const int cy0 = std::max(y0, clip.y), cy1 = std::min(y0 + h, clip.y + clip.h);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  const uint32_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  auto* base = static_cast<uint8_t*>(target->pixels);
  auto row = [&](int y) { return reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(target->pitch)) + cx0; };
  if (!blend) {
    const uint32_t v = r | g << 8 | b << 16 | a << 24;
    for (int y = cy0; y < cy1; ++y) Fill(row(y), cx1 - cx0, v);
    return;
  }
  const uint32_t colour = r * a / 255 | (g * a / 255) << 8 | (b * a / 255) << 16 | a << 24;
  for (int y = cy0; y < cy1; ++y) BlendFill(row(y), cx1 - cx0, colour, 255 - a);
}

void SoftwareBlitEndFrame() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  PrepareSlices(c);
  ++c.frame;
  // Pictures not drawn for a second are let go.
  while (!c.entries.empty() && c.frame - c.entries.back().lastUse > 60) Drop(c, std::prev(c.entries.end()));
}

void SoftwareBlitForget(const Texture* texture) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    auto next = std::next(it);
    if (it->texture == texture) Drop(c, it);
    it = next;
  }
}

size_t SoftwareBlitCacheBytes() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  return c.bytes;
}

size_t SoftwareBlitPendingPixels() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  size_t n = 0;
  for (const Prepared& p : c.entries)
    if (p.queued) n += size_t(p.height - p.readyRows) * size_t(p.width);
  return n;
}

void SoftwareBlitKeep(const Texture& texture, Rect src, Rect dst, Color tint, bool mirrorX, bool mirrorY) {
  if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0 || tint.a <= 0) return;
  const Covered px = CoveredBy(dst);
  const int w = px.x1 - px.x0, h = px.y1 - px.y0;
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  const Part part(src, tint, mirrorX, mirrorY);
  for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
    if (it->texture == &texture && it->version == texture.version() && part.Of(*it) && it->width == w &&
        it->height == h) {
      it->lastUse = c.frame;
      c.entries.splice(c.entries.begin(), c.entries, it);
      return;
    }
}

void SoftwareBlit(SDL_Surface* target, const Texture& texture, Rect src, Rect dst, Color tint, bool mirrorX,
                  bool mirrorY) {
  if (!target || dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0 || tint.a <= 0) return;
  const Covered px = CoveredBy(dst);
  const int x0 = px.x0, x1 = px.x1, y0 = px.y0, y1 = px.y1;
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect clip;
  SDL_GetClipRect(target, &clip);
  int cx0 = std::max(x0, clip.x), cx1 = std::min(x1, clip.x + clip.w);
  int cy0 = std::max(y0, clip.y), cy1 = std::min(y1, clip.y + clip.h);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  std::lock_guard lock(TheCache().mutex);
  const int w = x1 - x0, h = y1 - y0;
  const uint32_t fade = ToByte(tint.a);
  // A picture too big to keep (a zoomed one) draws only its part on screen.
  if (size_t(w) * size_t(h) > kMaxEntryPixels) {
    DrawFromTexels(target, texture, src, w, h, x0, y0, cx0, cx1, cy0, cy1, PackTint(tint), fade, mirrorX, mirrorY);
    return;
  }
  const Prepared* p = &Find(texture, src, w, h, tint, mirrorX, mirrorY);
  // Rows not prepared yet come straight from the texels, to the same bytes.
  const int ready = std::clamp(y0 + p->readyRows, cy0, cy1);
  if (ready < cy1)
    DrawFromTexels(target, texture, p->src, w, h, x0, y0, cx0, cx1, ready, cy1, p->tint, fade, mirrorX, mirrorY);
  cy1 = ready;
  auto* base = static_cast<uint8_t*>(target->pixels);
  for (int y = cy0; y < cy1; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(target->pitch));
    DrawRow(out, &p->pixels[size_t(y - y0) * size_t(p->width)], p->rows[size_t(y - y0)], x0, cx0, cx1, fade);
  }
}

}  // namespace engine
