#pragma once
// A smaller copy of part of a picture, for showing it at a fraction of its size: each pixel is
// the average of the source pixels it covers, so thin lines fade instead of breaking up. Pure
// pixel work, safe on any thread.
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace engine {

// area (pixels, from the top-left corner; clamped to the picture) scaled to fit maxWidth x
// maxHeight with its shape kept, never enlarged; empty when the area or the bound is empty.
PixelImage Thumbnail(const PixelImage& picture, RectInt area, int maxWidth, int maxHeight);

}  // namespace engine
