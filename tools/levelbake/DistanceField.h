#pragma once
// Texel masks and exact Euclidean distances between texel centres, for the reach proofs: how far
// every texel lies from the nearest texel of a set (two passes of the lower envelope of parabolas).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace levelbake {

struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> on;  // rows from the top, 1 = in the set
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), on(size_t(w) * size_t(h), 0) {}
  uint8_t& at(int x, int y) { return on[size_t(y) * size_t(width) + size_t(x)]; }
  uint8_t at(int x, int y) const { return on[size_t(y) * size_t(width) + size_t(x)]; }
  size_t Count() const;
};

// Distance from every texel to the nearest texel of the set, in texels; a huge value everywhere
// when the set is empty.
std::vector<float> DistanceTo(const Mask& set);

// The texels of `allowed` reachable from (x, y) through 8-connected steps; empty when (x, y) is
// not allowed.
Mask Flood(const Mask& allowed, int x, int y);

}  // namespace levelbake
