#pragma once
// Draws a screen-aligned rectangle of a texture straight into an RGBA32 surface: nearest-sample
// scaling, colour modulation and alpha blending as SDL's blend mode does it. SDL's own software
// path for scaled or tinted copies is several times slower; this keeps a headless frame cheap.
#include <cstddef>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

class Texture;

// src: texel rectangle (x, y from the top-left, may be fractional); dst: pixels from the top-left.
void SoftwareBlit(SDL_Surface* target, const Texture& texture, Rect src, Rect dst, Color tint, bool mirrorX,
                  bool mirrorY);
// A solid rectangle as SDL's software renderer fills one: dst (pixels from the top-left) cut to
// whole pixels toward zero, at least one pixel wide and high; colour and alpha written as they are
// without blend, else blended over the target the way SDL blends a fill, to the same bytes. SDL's
// own fill blends pixel by pixel through its generic format path for this pixel layout.
void SoftwareFill(SDL_Surface* target, Rect dst, Color color, bool blend);
// Prepares the next slice of the pictures drawn lately and ages the cache of prepared pictures;
// the render system calls it once per drawn frame. A picture first shows straight from its
// texels; its rows are then prepared (scaled, tinted, premultiplied) this many pixels a frame at
// most, so a new screen's first frames cost what drawing them costs, not preparing every picture.
constexpr size_t kSoftwareBlitSlicePixels = 1u << 19;
// A picture met while it changes size or texels is prepared only after it has held still this many
// frames: eased animations dwell on a size for a frame or two and then move on.
constexpr long long kSoftwareBlitSettledFrames = 4;
void SoftwareBlitEndFrame();
// Counts a blit with these arguments as drawn for the cache's ageing, without drawing it: a frame
// redrawn only in part still shows the pictures outside its rectangles, which must not be let go
// and prepared again when next redrawn.
void SoftwareBlitKeep(const Texture& texture, Rect src, Rect dst, Color tint, bool mirrorX, bool mirrorY);
// Drops prepared pictures of a texture that is going away.
void SoftwareBlitForget(const Texture* texture);
// Bytes the prepared pictures hold: each picture on screen (drawn in the last second) at its
// on-screen size, 4 bytes a pixel, at most 48 MB; a picture changing size is not kept.
size_t SoftwareBlitCacheBytes();
// Pixels of the pictures waiting to be prepared.
size_t SoftwareBlitPendingPixels();

}  // namespace engine
