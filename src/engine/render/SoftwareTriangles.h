#pragma once
// Draws textured triangles straight into an RGBA32 surface the way SDL's software renderer means
// to: pixels whose centres lie inside (the top-left rule decides edges, so triangles sharing an
// edge never blend a pixel twice), the nearest texel, colour modulation and alpha blending.
//
// SDL 2.26's own rasteriser multiplies a corner's texel column by the triangle's doubled area in
// 32 bits; once texture width x on-screen area passes 2^29 (an 832-pixel picture drawn about 800
// pixels wide) the product wraps and it reads far outside the texture. Here the edge tests are
// exact 64-bit integers and every texel index is clamped to the texture.
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

class Texture;

// vertices: positions in target pixels from the top-left, texture coordinates 0..1 (v down).
// indices: count entries, three per triangle (null: the vertices in order). Triangles with an
// index outside the vertices, a coordinate that is not finite or a corner more than 2^20 pixels
// away are skipped.
void SoftwareTriangles(SDL_Surface* target, const Texture& texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int count);

// One picture of a stack drawn through the same triangles.
struct TriangleLayer {
  const Texture* texture;
  const SDL_Vertex* vertices;  // vertexCount of them
};

// The most layers drawn through a quad together.
inline constexpr int kMaxTriangleLayers = 8;

// Draws n layers, bottom first, as n calls above would, to the same bytes. A quad whose layers
// share their corners, each layer in one colour, on textures of one size (a picture's parts
// stacked) is drawn a pixel at a time through all of them, so what an opaque layer hides is not read.
void SoftwareTriangles(SDL_Surface* target, const TriangleLayer* layers, int n, int vertexCount, const int* indices,
                       int count);

}  // namespace engine
