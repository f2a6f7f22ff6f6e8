#pragma once
// A built-in scene that exercises the drawing and UI layers: rotated, scaled and mirrored sprites,
// images in every fill type, text, a grid of tappable squares, a digit field, a poly-line and
// particles. Shown by --scene RenderTest and whenever the requested scene cannot be read.
namespace engine {
class World;
}

namespace tracetint {

void BuildRenderTestScene(engine::World& world);

}  // namespace tracetint
