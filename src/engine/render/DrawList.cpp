/*
 * Records drawing commands and plays them back in order, in full or limited to a clip rectangle.
 * Each command carries pixel bounds that are generous on purpose, so that Replay can skip what
 * lies outside the clip without losing a pixel. Fills, pictures and textured triangles go to the
 * software routines, untextured triangles to SDL's renderer, and Replay flushes SDL's queue
 * between the two to keep the recorded order. Corners and indices of all triangle commands share
 * two arrays, which the commands address by offset.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/SoftwareBlit.h"
#include "engine/render/SoftwareTriangles.h"

namespace engine {

namespace {

// Far beyond any target, near enough that widths stay inside an int.
constexpr double kFar = 1 << 22;

// Whole pixels around [x0, x1) x [y0, y1), a pixel wider each way than any rounding can reach.
SDL_Rect Around(double x0, double y0, double x1, double y1) {
  // One corner that is not finite makes the box cover the whole range, so the command is not
  // culled by mistake.
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
    return {int(-kFar), int(-kFar), int(2 * kFar), int(2 * kFar)};
  // Clamped first, since converting a double beyond int's range is undefined. For 2.5, 3, 10, 8.2
  // the edges become 1, 2, 11, 10, which gives {1, 2, 10, 8}.
  auto cut = [](double v) { return std::clamp(v, -kFar, kFar); };
  const int l = int(std::floor(cut(x0))) - 1, t = int(std::floor(cut(y0))) - 1;
  const int r = int(std::ceil(cut(x1))) + 1, b = int(std::ceil(cut(y1))) + 1;
  return {l, t, r - l, b - t};
}

bool Meets(const SDL_Rect& a, const SDL_Rect& b) {
  // Edges that merely touch do not meet: a box at x 0 with width 10 is clear of one at x 10.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void DrawList::Fill(Rect dst, Color color, bool blend) {
  // A fill is at least a pixel wide and high, cut toward zero.
  Command c{Kind::Fill, nullptr, {}, nullptr, {}, dst, color, blend, false, 0, 0, 0, 0};
  c.bounds = Around(dst.x, dst.y, dst.x + std::max(dst.width, 1.0f), dst.y + std::max(dst.height, 1.0f));
  Add(c);
}

void DrawList::Blit(const Texture& texture, Rect src, Rect dst, Color tint, bool mirrorX, bool mirrorY) {
  // What the flags mean depends on the kind: blend for a fill, the two mirrors here, and whether
  // there are indices for triangles. The texture is held by pointer, so it must live as long as
  // the command is used.
  Command c{Kind::Blit, nullptr, Around(dst.x, dst.y, dst.x + dst.width, dst.y + dst.height), &texture, src, dst,
            tint, mirrorX, mirrorY, 0, 0, 0, 0};
  Add(c);
}

void DrawList::Triangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                         int count) {
  if (vertexCount <= 0 || count <= 0) return;
  // Starts inside out, so x1 >= x0 below holds only if a finite corner was seen.
  double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  bool finite = true;
  for (int i = 0; i < vertexCount; ++i) {
    const SDL_FPoint p = vertices[i].position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      finite = false;
      continue;
    }
    x0 = std::min(x0, double(p.x));
    y0 = std::min(y0, double(p.y));
    x1 = std::max(x1, double(p.x));
    y1 = std::max(y1, double(p.y));
  }
  // The offsets are read before the arrays grow below. Pointers would not do, as growth can move
  // the arrays. Index values stay relative to the command's own first vertex.
  Command c{texture ? Kind::Triangles : Kind::Geometry, nullptr, {}, texture, {}, {}, {}, indices != nullptr, false,
            int(vertices_.size()), vertexCount, int(indices_.size()), count};
  if (!finite && !texture) {
    // What SDL's rasteriser makes of a corner that is not finite is not known: it may reach anywhere.
    c.bounds = Around(NAN, 0, 0, 0);
  } else if (x1 >= x0) {
    // Ours skips such a triangle.
    c.bounds = Around(x0, y0, x1, y1);
  }
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  if (indices) indices_.insert(indices_.end(), indices, indices + count);
  Add(c);
}

void DrawList::Replay(SDL_Surface* target, SDL_Renderer* renderer, const SDL_Rect* clip) const {
  SDL_SetClipRect(target, clip);
  if (renderer) SDL_RenderSetClipRect(renderer, clip);
  bool sdlQueued = false;
  for (size_t at = 0; at < commands_.size(); ++at) {
    const Command& c = commands_[at];
    if (clip && !Meets(c.bounds, *clip)) continue;
    if (c.kind == Kind::Geometry) {
      if (!renderer) continue;
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, nullptr, &vertices_[size_t(c.firstVertex)], c.vertexCount,
                         c.flagA ? &indices_[size_t(c.firstIndex)] : nullptr, c.indexCount);
      sdlQueued = true;
      continue;
    }
    if (sdlQueued) {
      // Our writes go after what SDL still has queued; its run may have reset the target's clip.
      SDL_RenderFlush(renderer);
      SDL_SetClipRect(target, clip);
      sdlQueued = false;
    }
    switch (c.kind) {
      case Kind::Fill: SoftwareFill(target, c.dst, c.color, c.flagA); break;
      case Kind::Blit: SoftwareBlit(target, *c.texture, c.src, c.dst, c.color, c.flagA, c.flagB); break;
      case Kind::Triangles: {
        // The parts of one picture drawn in a row, on the same corners, go through together.
        TriangleLayer layers[kMaxTriangleLayers];
        int n = 0;
        layers[n++] = {c.texture, &vertices_[size_t(c.firstVertex)]};
        // Advancing at consumes the merged command. It needs no clip test of its own, because its
        // bounds equal those of c.
        while (n < kMaxTriangleLayers && at + 1 < commands_.size() && SameMesh(c, commands_[at + 1])) {
          const Command& next = commands_[++at];
          layers[n++] = {next.texture, &vertices_[size_t(next.firstVertex)]};
        }
        SoftwareTriangles(target, layers, n, c.vertexCount, c.flagA ? &indices_[size_t(c.firstIndex)] : nullptr,
                          c.indexCount);
        break;
      }
      case Kind::Geometry: break;
    }
  }
  // Geometry still queued has to reach the target before the clip is lifted.
  if (sdlQueued) SDL_RenderFlush(renderer);
  if (renderer) SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetClipRect(target, nullptr);
}

void DrawList::KeepPicturesOutside(const std::vector<SDL_Rect>& rects, const SDL_Rect& target) const {
  for (const Command& c : commands_) {
    if (c.kind != Kind::Blit || !Meets(c.bounds, target)) continue;
    // A picture that meets one of the rects is left out, since a Replay clipped to that rect
    // reaches it anyway.
    if (std::none_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) { return Meets(c.bounds, r); }))
      SoftwareBlitKeep(*c.texture, c.src, c.dst, c.color, c.flagA, c.flagB);
  }
}

std::vector<DrawList::ItemBounds> DrawList::Bounds() const {
  std::vector<ItemBounds> out;
  std::unordered_map<const void*, size_t> at;
  for (const Command& c : commands_) {
    // The map holds positions in out, so an item whose commands are scattered still gets one
    // entry, placed where it first appeared.
    auto [it, added] = at.try_emplace(c.item, out.size());
    if (added) out.push_back({c.item, c.bounds});
    SDL_Rect& b = out[it->second].bounds;
    if (c.bounds.w <= 0 || c.bounds.h <= 0) continue;
    // An empty box so far is replaced, not joined. Otherwise {1, 2, 10, 8} and {20, 0, 5, 5} join
    // to {1, 0, 24, 10}.
    if (b.w <= 0 || b.h <= 0) b = c.bounds;
    else SDL_UnionRect(&b, &c.bounds, &b);
  }
  return out;
}

bool DrawList::SameMesh(const Command& a, const Command& b) const {
  const bool sameBounds = a.bounds.x == b.bounds.x && a.bounds.y == b.bounds.y && a.bounds.w == b.bounds.w &&
                          a.bounds.h == b.bounds.h;
  if (b.kind != Kind::Triangles || !sameBounds || a.vertexCount != b.vertexCount || a.flagA != b.flagA ||
      a.indexCount != b.indexCount)
    return false;
  // The indices must match in content, because Replay hands over only those of the first command
  // for all layers.
  return !a.flagA || std::equal(indices_.begin() + a.firstIndex, indices_.begin() + a.firstIndex + a.indexCount,
                                indices_.begin() + b.firstIndex);
}

void DrawList::Clear() {
  // Emptied together with the two arrays below, as the commands hold offsets into them.
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  item_ = nullptr;
}

}  // namespace engine
