#pragma once
// Unit quads for the reveal surface's stamps and measurement.
#include "engine/core/Math.h"
#include "play/Mesh.h"

class MeshGenerator {
 public:
  // A quad from -offset to size - offset, corners top-left, top-right, bottom-right, bottom-left,
  // texture coordinates (0, 1), (1, 1), (1, 0), (0, 0), triangles 0 1 2 and 2 3 0, white colours.
  static Mesh GenerateQuad(engine::Vec3 size, engine::Vec3 offset);
};
