/*
 * Places each corner by subtracting the offset, so an offset of half the size centres the quad on
 * the origin; size.z is unused.
 */
#include "play/MeshGenerator.h"

using engine::Vec3;

Mesh MeshGenerator::GenerateQuad(Vec3 size, Vec3 offset) {
  Mesh m;
  m.vertices = {Vec3{0 - offset.x, size.y - offset.y, -offset.z}, Vec3{size.x - offset.x, size.y - offset.y, -offset.z},
                Vec3{size.x - offset.x, -offset.y, -offset.z}, Vec3{-offset.x, -offset.y, -offset.z}};
  m.uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  m.triangles = {0, 1, 2, 2, 3, 0};
  m.colors.assign(4, engine::Color::White());
  return m;
}
