#pragma once
// A software frame's drawing, kept as commands with the pixels each one can touch, so the frame
// can be drawn again inside a few rectangles only. Each command belongs to the item (see
// DrawState) that was drawing when it was added. Replaying every command clipped to a rectangle
// gives there exactly the pixels an unclipped replay gives: the software primitives decide every
// pixel from the whole shape, never from where the clip starts.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawList {
 public:
  void Fill(Rect dst, Color color, bool blend);
  void Blit(const Texture& texture, Rect src, Rect dst, Color tint, bool mirrorX, bool mirrorY);
  // Textured triangles through our rasteriser, untextured ones (texture null) through SDL's.
  void Triangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int count);
  void BeginItem(const void* key) { item_ = key; }

  // Runs the commands that reach into clip (the whole target when null), in order, onto the
  // software target and its renderer.
  void Replay(SDL_Surface* target, SDL_Renderer* renderer, const SDL_Rect* clip) const;
  // After replaying only inside rects: the pictures on the target but outside every one of them
  // still show, and are counted as drawn for the prepared-picture cache.
  void KeepPicturesOutside(const std::vector<SDL_Rect>& rects, const SDL_Rect& target) const;

  struct ItemBounds {
    const void* key;
    SDL_Rect bounds;  // empty when the item drew nothing
  };
  // Where each item drew, in the order items first drew; unclipped (may reach off the target).
  std::vector<ItemBounds> Bounds() const;
  bool empty() const { return commands_.empty(); }
  void Clear();

 private:
  enum class Kind { Fill, Blit, Triangles, Geometry };
  struct Command {
    Kind kind;
    const void* item;
    SDL_Rect bounds;
    const Texture* texture;
    Rect src, dst;
    Color color;
    bool flagA, flagB;  // Fill: blend; Blit: mirrorX, mirrorY
    int firstVertex, vertexCount, firstIndex, indexCount;
  };
  // Triangle commands b can be drawn with a as layers of one stack (same indices and bounds).
  bool SameMesh(const Command& a, const Command& b) const;
  void Add(Command c) {
    c.item = item_;
    commands_.push_back(c);
  }
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  const void* item_ = nullptr;
};

}  // namespace engine
