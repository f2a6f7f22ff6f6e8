#pragma once
// Base of everything the render system draws: world sprites, poly-lines, particles and canvases.
// Drawn by sorting layer, then sorting order, then hierarchy order; screen-overlay canvases come
// last, by their order.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DrawState;
class RenderContext;

class Renderable : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Drawn with the context's view already set to the camera's world-to-pixel matrix.
  virtual void Render(RenderContext& ctx) = 0;
  // Drawn over everything in screen pixels, after the camera's pass.
  virtual bool overlay() const { return false; }
  // False to be skipped this frame (a nested canvas drawn by its parent, an empty sprite).
  virtual bool visible() const { return true; }
  // True when what it draws hides the whole target (a full-screen opaque picture), so whatever is
  // drawn before it need not be. ctx has the view Render would get.
  virtual bool CoversView(const RenderContext&) { return false; }
  // Writes every value Render reads, so a frame whose record equals the last drawn one's need not
  // be drawn. Overrides add their own fields to the base's (pose, sorting). The base begins the
  // renderable's item; a renderable that draws parts of its own may begin an item for each.
  virtual void WriteDrawState(DrawState& s);

 protected:
  // Sorting and world pose.
  void WritePlacement(DrawState& s);
  void SortingFields(FieldVisitor& v);
};

}  // namespace engine
