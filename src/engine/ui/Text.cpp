/*
 * Turns a string into a white texture with SDL_ttf and draws it as one tinted quad. Draw measures
 * how many target pixels a local unit covers, derives the font size and wrap width from that, and
 * calls Rebuild only when one of the inputs differs from those of the last build. The picture is
 * then scaled back to local units and placed by the alignment.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/DrawState.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Font.h"

namespace engine {

ENGINE_COMPONENT(Text);

void Text::Rebuild(int pixelSize, int wrapPixels) {
  // Recorded before the early returns, so empty text or a failed build is not tried again until an
  // input changes.
  builtText_ = text;
  builtPixels_ = pixelSize;
  builtWrap_ = wrapPixels;
  builtFont_ = font;
  builtBold_ = bold;
  picture_.reset();
  if (text.empty()) return;
  TTF_Font* f = Font::Get(font, pixelSize, bold);
  if (!f) return;
  // The font handle is shared between labels, so style and alignment are set before each render.
  // The default face has its own bold file; only a named font gets its bold from SDL_ttf.
  TTF_SetFontStyle(f, (bold && !font.empty()) ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  int align = TTF_WRAPPED_ALIGN_LEFT;
  int col = int(alignment) % 3;
  if (col == 1) align = TTF_WRAPPED_ALIGN_CENTER;
  if (col == 2) align = TTF_WRAPPED_ALIGN_RIGHT;
  TTF_SetFontWrappedAlign(f, align);
  // White glyphs; the colour is applied when drawing so a colour change needs no re-render.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  Uint32(std::max(wrapPixels, 0)));
  if (!s) {
    Log::Errorf("Text '{}' could not be drawn: {}", text, TTF_GetError());
    return;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return;
  // Copied row by row, because a surface's pitch may be larger than its width times four while the
  // texture data is packed.
  std::vector<uint8_t> px(size_t(rgba->w) * size_t(rgba->h) * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&px[size_t(y) * size_t(rgba->w) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(rgba->w) * 4);
  picture_ = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px));
  picture_->name = "text";
  SDL_FreeSurface(rgba);
}

void Text::Draw(RenderContext& ctx, float groupAlpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // Pixels per local unit on the target, so glyphs are rasterised at the size they are shown.
  const Mat4& m = transform()->LocalToWorld();
  Vec2 o = ctx.ToPixels(m.MultiplyPoint({0, 0, 0}));
  Vec2 up = ctx.ToPixels(m.MultiplyPoint({0, 1, 0}));
  // Length in pixels of one local unit along y. At a scale of 1.5, font size 40 is rendered at 60
  // pixels and a 300 wide rectangle wraps at 450.
  float scale = Vec2::Distance(o, up);
  if (scale <= 1e-4f) return;
  int pixelSize = std::max(1, int(float(fontSize) * scale + 0.5f));
  // A wrap width of 0 makes SDL_ttf break only at newlines.
  int wrapPixels = wrap ? std::max(1, int(r.width * scale)) : 0;
  if (text != builtText_ || pixelSize != builtPixels_ || wrapPixels != builtWrap_ || font != builtFont_ ||
      bold != builtBold_)
    Rebuild(pixelSize, wrapPixels);
  if (!picture_) {
    preferred_ = {};
    return;
  }
  // Back to local units: a picture 90 pixels high at scale 1.5 is 60 units high.
  Vec2 size{float(picture_->width()) / scale, float(picture_->height()) / scale};
  preferred_ = size;
  // The anchors are numbered row by row from the top: MiddleRight is 5, so column 2 and row 1,
  // which puts the text at the right edge and half way down.
  int col = int(alignment) % 3, row = int(alignment) / 3;
  float x = r.x + (r.width - size.x) * (col * 0.5f);
  float y = r.y + r.height - size.y - (r.height - size.y) * (row * 0.5f);
  Vec3 corners[4] = {m.MultiplyPoint({x, y, 0}), m.MultiplyPoint({x, y + size.y, 0}),
                     m.MultiplyPoint({x + size.x, y + size.y, 0}), m.MultiplyPoint({x + size.x, y, 0})};
  ctx.DrawQuad(picture_.get(), corners, {0, 0, 1, 1}, Tint(groupAlpha));
}

void Text::WriteDrawState(DrawState& s) {
  Graphic::WriteDrawState(s);
  s.Add(text);
  s.Add(fontSize);
  s.Add(bold);
  s.Add(font);
  s.Add(alignment);
  s.Add(wrap);
}

void Text::Fields(FieldVisitor& v) {
  v("text", text);
  GraphicFields(v);
  v("fontSize", fontSize);
  v("bold", bold);
  v("font", font);
  v("alignment", alignment);
  v("wrap", wrap);
}

}  // namespace engine
