#pragma once
// Triangle geometry as the reveal surface builds it: positions, texture coordinates, vertex
// colours and triangle indices. The mask draws its quads from the positions.
#include <vector>

#include "engine/core/Math.h"

class Mesh {
 public:
  std::vector<engine::Vec3> vertices;
  std::vector<engine::Vec2> uv;
  std::vector<engine::Color> colors;
  std::vector<int> triangles;

  // Empties the lists and keeps their storage for the next fill.
  void Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
  }
};
