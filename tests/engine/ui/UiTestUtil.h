#pragma once
// UI test helpers: the drawing fixture (180 x 320 screen, so a canvas is 1080 x 1920 units at one
// pixel per six units) plus builders for canvases and images.
#include "../render/RenderTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine::test {

class UiFixture : public RenderFixture {
 protected:
  Canvas* MakeCanvas(const char* name, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    Object* o = h.world().CreateObject(name, nullptr, true);
    auto* c = o->AddComponent<Canvas>();
    c->renderMode = mode;
    return c;
  }
  // An image centred at pos (canvas units from the parent's centre) of the given size.
  Image* MakeImage(const char* name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
    Object* o = h.world().CreateObject(name, parent, true);
    auto* rt = o->rectTransform();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* img = o->AddComponent<Image>();
    img->color = color;
    return img;
  }
  // Canvas units (from the screen centre) to screen pixels for an overlay canvas.
  static Vec2 Px(Vec2 units) { return {90 + units.x / 6, 160 + units.y / 6}; }
  Color Probe(const PixelImage& img, Vec2 units) {
    Vec2 p = Px(units);
    return At(img, int(p.x), int(p.y));
  }
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};

}  // namespace engine::test
