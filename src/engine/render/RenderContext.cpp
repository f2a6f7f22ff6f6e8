#include "engine/render/RenderContext.h"

#include <SDL.h>

#include "engine/render/Texture.h"

namespace engine {

std::vector<SDL_Vertex>* RenderContext::scratch() {
  static thread_local std::vector<SDL_Vertex> v;
  return &v;
}

void RenderContext::DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || !renderer_) return;
  SDL_Texture* tex = texture ? texture->Bind(renderer_) : nullptr;
  if (texture && !tex) return;
  auto& out = *scratch();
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
  int n = indices.empty() ? int(vertices.size()) : int(indices.size());
  if (!tex) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, tex, out.data(), int(out.size()), idx, n);
  ++drawCalls;
  triangles += n / 3;
}

void RenderContext::DrawQuad(Texture* texture, const Vec3 corners[4], Rect uv, Color color) {
  static thread_local std::vector<Vertex> v(4);
  static const std::vector<int> idx{0, 1, 2, 0, 2, 3};
  float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  v[0] = {corners[0], {u0, v1}, color};
  v[1] = {corners[1], {u0, v0}, color};
  v[2] = {corners[2], {u1, v0}, color};
  v[3] = {corners[3], {u1, v1}, color};
  DrawTriangles(texture, v, idx);
}

}  // namespace engine
