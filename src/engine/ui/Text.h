#pragma once
// A text label drawn with SDL_ttf: UTF-8 text, size in canvas units, colour, alignment within its
// rectangle, word wrap to the rectangle's width. The rendered picture is kept until the text,
// size or scale changes, so a steady label costs one quad per frame.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let taps through to what they sit on
  std::string text;
  int fontSize = 40;
  bool bold = false;
  std::string font;  // "" for the default face
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;

  // Size of the rendered text in canvas units at the last draw (0 before the first).
  Vec2 preferredSize() const { return preferred_; }

  void Draw(RenderContext& ctx, float groupAlpha) override;
  void WriteDrawState(DrawState& s) override;
  void Fields(FieldVisitor& v) override;

 private:
  void Rebuild(int pixelSize, int wrapPixels);
  std::shared_ptr<Texture> picture_;
  std::string builtText_, builtFont_;
  int builtPixels_ = 0, builtWrap_ = -1;
  bool builtBold_ = false;
  Vec2 preferred_;
};

}  // namespace engine
