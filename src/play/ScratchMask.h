#pragma once
// The reveal surface's mask: one 8-bit value per texel (0 = image shown, 255 = hidden), rows from
// the bottom, as normalised mask coordinates run. Fills and stamps write it directly and keep the
// sum of all values up to date, so the share still set is read in O(1) and is exact: a filled mask
// measures 1, a cleared one 0, and partial coverage its share of texels to the texel.
//
// For images with transparent parts the share can be taken over the opaque texels only: the mask
// keeps a second sum under 0/1 weights derived once from the image's alpha.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

// How a brush stamp combines with the mask: saturating add (Erase) or subtract (Restore).
enum class StampBlend { Add, Subtract };

// A brush image reduced to one coverage byte per pixel (red times alpha), rows from the bottom.
struct BrushCoverage {
  int width = 0, height = 0;
  std::vector<uint8_t> values;
  // Made by From: a unique number that lets masks keep its resampled rows between stamps.
  uint64_t id = 0;
  static BrushCoverage From(const engine::Texture& texture);
};

class ScratchMask {
 public:
  ScratchMask(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Texel (x, y), y from the bottom row.
  uint8_t At(int x, int y) const { return texels_[size_t(y) * size_t(width_) + size_t(x)]; }
  const std::vector<uint8_t>& texels() const { return texels_; }

  void Fill(uint8_t value);
  // Stamps the brush over one rectangle in normalised mask coordinates. A texel is covered when
  // its centre lies inside the rectangle (left and bottom edges in, right and top edges out); its
  // brush pixel is the one under that centre.
  void StampRect(engine::Rect r, const BrushCoverage& brush, StampBlend blend);
  // Replaces the values from a picture's red channel, scaled to the mask by nearest texel.
  void CopyFrom(const engine::Texture& picture);
  // The mask as RGBA (every channel the value), rows top to bottom, as textures hold them.
  std::vector<uint8_t> ToRgba() const;

  // Mean value over all texels, in 0..1.
  float Share() const;
  // Mean value over the texels where the sprite's alpha (sampled at the texel centre) reaches
  // cutOff; 0 when no texel does. Weights are rebuilt only when the sprite or cut-off changes.
  float ShareOver(const std::shared_ptr<engine::Sprite>& sprite, float cutOff);

  // Texels changed since the last call (x, y from the bottom); empty when none.
  engine::RectInt TakeDirty();
  // Counts every write, so a reader can tell whether it has seen the latest contents.
  uint64_t revision() const { return revision_; }

 private:
  template <bool Weighted, StampBlend Blend>
  void StampSpan(engine::Rect r, const BrushCoverage& brush);
  void AddDirty(int x0, int y0, int x1, int y1);
  void RebuildWeights(const std::shared_ptr<engine::Sprite>& sprite, float cutOff);

  int width_, height_;
  std::vector<uint8_t> texels_;
  int64_t sum_ = 0;
  // Weighted share: weights_ (0 or 255 per texel) is empty until asked for.
  std::vector<uint8_t> weights_;
  int64_t weightedSum_ = 0, weightCount_ = 0;
  std::shared_ptr<engine::Sprite> weightSprite_;
  float weightCutOff_ = -1;
  engine::RectInt dirty_;
  uint64_t revision_ = 0;
  // Brush column per covered texel column, and the brush resampled to those columns (every brush
  // row), kept while stamps of one size and phase follow each other.
  std::vector<int> columns_, resampledColumns_;
  std::vector<uint8_t> resampled_;
  uint64_t resampledBrush_ = 0;
};
