/*
 * Turns triangles and quads into drawing for one of two outputs. With a surface, commands are
 * queued in the DrawList and reach the pixels at Flush or when the render system replays the list;
 * without one they go straight to SDL's renderer. A quad is first tried as an upright rectangle
 * and falls back to two triangles when its corners are not screen-aligned. Both routes use the
 * current view matrix and then turn y over, so the view must be set before drawing.
 */
#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

// The replay comes before SDL's flush because it can leave untextured shapes in the renderer's own
// queue. Clearing the list keeps a second Flush from blending the same commands again.
void RenderContext::Flush() {
  if (surface_) {
    list_.Replay(surface_, renderer_, nullptr);
    list_.Clear();
  }
  if (renderer_) SDL_RenderFlush(renderer_);
}

void RenderContext::Clear(Color c) {
  if (surface_) {
    list_.Fill({0, 0, float(surface_->w), float(surface_->h)}, c, false);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRect(renderer_, nullptr);
}

void RenderContext::DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || !renderer_) return;
  // Headless, textured triangles are drawn by our own rasteriser: SDL's software one reads outside
  // large textures (see SoftwareTriangles.h).
  SDL_Texture* tex = texture && !surface_ ? texture->Bind(renderer_) : nullptr;
  // A texture that cannot be bound drops the whole call, uncounted, instead of showing as plain
  // coloured triangles.
  if (texture && !surface_ && !tex) return;
  auto& out = scratch_;
  out.resize(vertices.size());
  const float h = float(height_);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    Vec3 p = view_.MultiplyPoint(v.position);
    out[i].position = {p.x, h - p.y};  // SDL counts y from the top
    out[i].tex_coord = {v.uv.x, v.uv.y};
    out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
  }
  const int* idx = indices.empty() ? nullptr : indices.data();
  // Without indices every three vertices in a row make a triangle, so 6 vertices count as 2.
  int n = indices.empty() ? int(vertices.size()) : int(indices.size());
  if (surface_) {
    list_.Triangles(texture, out.data(), int(out.size()), idx, n);
  } else {
    if (!tex) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex, out.data(), int(out.size()), idx, n);
  }
  ++drawCalls;
  triangles += n / 3;
}

// A quad turned by 180 degrees still passes and is drawn with both mirror flags set. Turned by 90
// degrees it fails, as its first two corners no longer share an x, and goes to DrawTriangles.
bool RenderContext::AxisAligned(const Vec2 p[4]) {
  auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  return same(p[0].x, p[1].x) && same(p[2].x, p[3].x) && same(p[1].y, p[2].y) && same(p[0].y, p[3].y);
}

bool RenderContext::DrawAxisAligned(Texture* texture, const Vec3 corners[4], Rect uv, Color color) {
  // Most quads (UI images, text, unrotated sprites) land as screen-aligned rectangles; SDL blits
  // those far faster than it rasterises triangles, in software above all.
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = ToPixels(corners[i]);
  if (!AxisAligned(p)) return false;
  bool mirrorX = p[3].x < p[0].x, mirrorY = p[1].y < p[0].y;
  float x0 = std::min(p[0].x, p[3].x), x1 = std::max(p[0].x, p[3].x);
  float y0 = std::min(p[0].y, p[1].y), y1 = std::max(p[0].y, p[1].y);
  SDL_FRect dst{x0, float(height_) - y1, x1 - x0, y1 - y0};
  // True means dealt with: DrawQuad must not try an empty rectangle again as triangles.
  if (dst.w <= 0 || dst.h <= 0) return true;
  const Uint8 r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  if (!texture && surface_) {
    list_.Fill({dst.x, dst.y, dst.w, dst.h}, color, a != 255);
  } else if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRectF(renderer_, &dst);
  } else {
    // Texture coordinates may run backwards (flipped sprites): fold that into the mirror flags.
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // A uv starting at 0.5 with width -0.25 becomes 0.25 to 0.5 with the flag turned over, so a
    // quad mirrored by both corners and uv comes out unmirrored.
    if (u1 < u0) { std::swap(u0, u1); mirrorX = !mirrorX; }
    if (v1 < v0) { std::swap(v0, v1); mirrorY = !mirrorY; }
    const float tw = float(texture->width()), th = float(texture->height());
    if (surface_) {
      // Headless: our own blit writes the target's pixels when the list is replayed.
      list_.Blit(*texture, {u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th}, {dst.x, dst.y, dst.w, dst.h}, color,
                 mirrorX, mirrorY);
      ++drawCalls;
      triangles += 2;
      return true;
    }
    SDL_Texture* tex = texture->Bind(renderer_);
    if (!tex) return true;
    SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)), 0, 0};
    // Taken from rounded edges, not a rounded width, so neighbouring regions of a sheet share
    // their edge: on 100 texels, 0.104 to 0.208 gives 10 to 21, width 11.
    src.w = std::max(1, int(std::lround(u1 * tw)) - src.x);
    src.h = std::max(1, int(std::lround(v1 * th)) - src.y);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    if (flip) SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopyF(renderer_, tex, &src, &dst);
  }
  ++drawCalls;
  triangles += 2;
  return true;
}

void RenderContext::DrawQuad(Texture* texture, const Vec3 corners[4], Rect uv, Color color) {
  if (DrawAxisAligned(texture, corners, uv, color)) return;
  static const std::vector<int> idx{0, 1, 2, 0, 2, 3};
  auto& v = quad_;
  float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  v[0] = {corners[0], {u0, v1}, color};
  v[1] = {corners[1], {u0, v0}, color};
  v[2] = {corners[2], {u1, v0}, color};
  v[3] = {corners[3], {u1, v1}, color};
  DrawTriangles(texture, v, idx);
}

}  // namespace engine
