#pragma once
// What a renderable draws with: the target's SDL renderer and size, and the current view matrix
// (from the space the renderable works in to target pixels, y up). A window draws through SDL's
// renderer; the software target writes pictures into its pixels itself (SoftwareBlit for upright
// rectangles, SoftwareTriangles for the rest) and leaves SDL only untextured shapes; its drawing
// is kept in a DrawList and runs at Flush (or wherever the render system replays the list).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture;

struct Vertex {
  Vec3 position;  // in view space (the space the view matrix maps from)
  Vec2 uv;        // texture coordinates, v down
  Color color;
};

class RenderContext {
 public:
  // surface: the software target's pixels when drawing headless (rectangles are then written
  // straight into it), null for a window.
  RenderContext(SDL_Renderer* renderer, int width, int height, SDL_Surface* surface = nullptr)
      : renderer_(renderer), surface_(surface), width_(width), height_(height) {}
  // Hands every queued command to the target; call before reading its pixels.
  void Flush();
  // What follows is drawn by `key` (see DrawState's items).
  void BeginItem(const void* key) { list_.BeginItem(key); }
  // The software target's drawing since the last Flush.
  DrawList& drawList() { return list_; }
  // Every pixel of the target set to c, without blending.
  void Clear(Color c);
  SDL_Renderer* renderer() const { return renderer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const Mat4& view() const { return view_; }
  void SetView(const Mat4& m) { view_ = m; }
  Vec2 ToPixels(Vec3 p) const { Vec3 q = view_.MultiplyPoint(p); return {q.x, q.y}; }
  // Whether a quad's corners in pixels (bottom-left, top-left, top-right, bottom-right) make a
  // screen-aligned rectangle, to within a hundredth of a pixel.
  static bool AxisAligned(const Vec2 p[4]);

  // texture may be null: solid colour triangles.
  void DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices);
  // corners: bottom-left, top-left, top-right, bottom-right; uv: x, y = top-left, width, height.
  void DrawQuad(Texture* texture, const Vec3 corners[4], Rect uv, Color color);

  int drawCalls = 0;
  int triangles = 0;

 private:
  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  int width_, height_;
  Mat4 view_;
  DrawList list_;
  // Reused from call to call; the context's own, so drawing needs no thread-local storage (which
  // the browser's build cannot give without threads).
  std::vector<SDL_Vertex> scratch_;
  std::vector<Vertex> quad_ = std::vector<Vertex>(4);
  bool DrawAxisAligned(Texture* texture, const Vec3 corners[4], Rect uv, Color color);
};

// Colour as the 8-bit value SDL's vertices carry.
inline unsigned char ToByte(float v) { return (unsigned char)(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace engine
