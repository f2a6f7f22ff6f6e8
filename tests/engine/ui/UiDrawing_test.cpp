#include <cstdio>
#include <functional>
#include <string>

#include "UiTestUtil.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine::test {

using UiDrawing = UiFixture;

TEST_F(UiDrawing, OverlayCanvasIs1920UnitsTallAtAnyPixelSize) {
  Canvas* c = MakeCanvas("Canvas");
  MakeImage("box", c->transform(), {0, 0}, {540, 960}, kRed);
  PixelImage img = Frame();
  EXPECT_NEAR(c->scaleFactor(), 320.0f / 1920.0f, 1e-6f);
  EXPECT_EQ(c->gameObject()->rectTransform()->size(), Vec2(1080, 1920));
  EXPECT_TRUE(Near(At(img, 50, 90), kRed));
  EXPECT_TRUE(Near(At(img, 130, 230), kRed));
  EXPECT_TRUE(Near(At(img, 40, 160), kBlack)) << "the box is half the screen wide";
  EXPECT_TRUE(Near(At(img, 90, 245), kBlack)) << "and half as tall";
  // Anchors stretch a child over the whole canvas.
  Image* full = MakeImage("full", c->transform(), {0, 0}, {0, 0}, kGreen);
  full->rectTransform()->SetAnchors({0, 0}, {1, 1});
  full->transform()->SetSiblingIndex(0);
  img = Frame();
  EXPECT_TRUE(Near(At(img, 2, 2), kGreen));
  EXPECT_TRUE(Near(At(img, 90, 160), kRed)) << "hierarchy order: the box is drawn after";
}

TEST_F(UiDrawing, CameraCanvasMapsCanvasUnitsToWorldUnits) {
  Canvas* c = MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera);
  Image* img = MakeImage("low", c->transform(), {0, -550}, {100, 100}, kRed);
  h.Step();
  Vec3 p = img->transform()->position();
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.y, -550 * 20.0f / 1920.0f, 1e-3f);
  EXPECT_TRUE(Near(Probe(render->Capture(), {0, -550}), kRed));
  // A world sprite with a higher order draws over the canvas; the canvas's own order can beat it.
  Object* s = h.world().CreateObject("pen");
  s->transform()->SetPosition(p);
  auto* sr = s->AddComponent<SpriteRenderer>();
  sr->sprite = Solid(16, 16, kGreen);
  sr->sortingOrder = 1;
  EXPECT_TRUE(Near(Probe(Frame(), {0, -550}), kGreen));
  c->sortingOrder = 2;
  EXPECT_TRUE(Near(Probe(Frame(), {0, -550}), kRed));
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  float amount;
  bool clockwise;
  Vec2 filled, empty;  // probe points in units from the image centre (image is 600 x 600)
};

TEST_F(UiDrawing, EveryFillTypeCoversItsShare) {
  const FillCase cases[] = {
      {"horizontal from left", Image::FillMethod::Horizontal, 0, 0.5f, true, {-150, 0}, {150, 0}},
      {"horizontal from right", Image::FillMethod::Horizontal, 1, 0.5f, true, {150, 0}, {-150, 0}},
      {"vertical from bottom", Image::FillMethod::Vertical, 0, 0.25f, true, {0, -250}, {0, -100}},
      {"vertical from top", Image::FillMethod::Vertical, 1, 0.5f, true, {0, 150}, {0, -150}},
      // From the bottom, clockwise on screen goes to the left first.
      {"radial quarter clockwise", Image::FillMethod::Radial360, 0, 0.25f, true, {-150, -150}, {150, -150}},
      {"radial quarter anticlockwise", Image::FillMethod::Radial360, 0, 0.25f, false, {150, -150}, {-150, -150}},
      {"radial from top, most", Image::FillMethod::Radial360, 2, 0.9f, true, {150, 150}, {-30, 200}},
      {"radial from the right, half", Image::FillMethod::Radial360, 1, 0.5f, true, {0, -200}, {0, 200}},
  };
  Canvas* c = MakeCanvas("Canvas");
  Image* img = MakeImage("fill", c->transform(), {0, 0}, {600, 600}, kRed);
  img->type = Image::Type::Filled;
  for (const FillCase& fc : cases) {
    img->fillMethod = fc.method;
    img->fillOrigin = fc.origin;
    img->fillAmount = fc.amount;
    img->fillClockwise = fc.clockwise;
    PixelImage frame = Frame();
    EXPECT_TRUE(Near(Probe(frame, fc.filled), kRed)) << fc.name;
    EXPECT_TRUE(Near(Probe(frame, fc.empty), kBlack)) << fc.name;
  }
  img->fillAmount = 0;
  EXPECT_TRUE(Near(Probe(Frame(), {0, 0}), kBlack)) << "nothing at zero";
  img->fillAmount = 1;
  img->fillMethod = Image::FillMethod::Radial360;
  PixelImage full = Frame();
  EXPECT_TRUE(Near(Probe(full, {-280, 280}), kRed));
  EXPECT_TRUE(Near(Probe(full, {280, -280}), kRed));
}

TEST_F(UiDrawing, SpriteTextureMaterialAndAspect) {
  Canvas* c = MakeCanvas("Canvas");
  Image* img = MakeImage("pic", c->transform(), {0, 0}, {600, 300}, kWhite);
  img->sprite = Solid(10, 10, kGreen);
  PixelImage f = Frame();
  EXPECT_TRUE(Near(Probe(f, {-280, 0}), kGreen)) << "simple stretches over the rectangle";
  img->preserveAspect = true;
  f = Frame();
  EXPECT_TRUE(Near(Probe(f, {-280, 0}), kBlack)) << "a square sprite keeps its aspect";
  EXPECT_TRUE(Near(Probe(f, {-130, 0}), kGreen));
  img->material = std::make_shared<Material>();
  img->material->mainTexture = std::make_shared<Texture>(4, 4, kBlue);
  EXPECT_TRUE(Near(Probe(Frame(), {0, 0}), kBlue)) << "the material's texture replaces the sprite's";
  img->color = {1, 1, 1, 0};
  EXPECT_TRUE(Near(Probe(Frame(), {0, 0}), kBlack));
}

TEST_F(UiDrawing, SlicedImagesKeepTheirBorderWhileTheMiddleStretches) {
  // 30 x 30 pixels: a 10-pixel red frame around a green middle.
  std::vector<uint8_t> px(30 * 30 * 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
      uint8_t* p = &px[size_t(y * 30 + x) * 4];
      p[0] = edge ? 255 : 0; p[1] = edge ? 0 : 255; p[2] = 0; p[3] = 255;
    }
  auto sprite = Sprite::Create(std::make_shared<Texture>(30, 30, px));
  sprite->border = {10, 10, 10, 10};
  Canvas* c = MakeCanvas("Canvas");
  Image* img = MakeImage("panel", c->transform(), {0, 0}, {600, 300}, kWhite);
  img->sprite = sprite;
  img->type = Image::Type::Sliced;
  // The frame stays 10 canvas units (under 2 pixels) wide; the middle fills the rest.
  PixelImage f = Frame();
  EXPECT_TRUE(Near(Probe(f, {-250, 0}), kGreen));
  EXPECT_TRUE(Near(Probe(f, {0, 120}), kGreen));
  EXPECT_TRUE(Near(Probe(f, {-297, 0}), kRed));
  img->type = Image::Type::Simple;
  EXPECT_TRUE(Near(Probe(Frame(), {-250, 0}), kRed)) << "stretched whole, the frame is a third of the width";
}

TEST_F(UiDrawing, PicturesFarLargerThanTheScreenStillDraw) {
  Canvas* c = MakeCanvas("Canvas");
  // Left half red, right half blue, zoomed to 3000 x 3000 pixels around the screen centre.
  std::vector<uint8_t> px{255, 0, 0, 255, 0, 0, 255, 255};
  Image* img = MakeImage("zoomed", c->transform(), {0, 0}, {18000, 18000}, kWhite);
  img->sprite = Sprite::Create(std::make_shared<Texture>(2, 1, px));
  PixelImage f = Frame();
  EXPECT_TRUE(Near(At(f, 80, 160), kRed));
  EXPECT_TRUE(Near(At(f, 100, 160), kBlue));
  EXPECT_TRUE(Near(At(f, 0, 0), kRed));
  img->rectTransform()->SetAnchoredPosition({-4500, 0});  // the halves now meet 125 pixels left of the screen
  EXPECT_TRUE(Near(At(Frame(), 90, 160), kBlue)) << "the part on screen follows the picture";
}

TEST_F(UiDrawing, RotatedAndMirroredImages) {
  Canvas* c = MakeCanvas("Canvas");
  Image* bar = MakeImage("bar", c->transform(), {0, 0}, {600, 60}, kRed);
  bar->transform()->SetLocalEulerAngles({0, 0, 90});
  PixelImage f = Frame();
  EXPECT_TRUE(Near(Probe(f, {0, 250}), kRed));
  EXPECT_TRUE(Near(Probe(f, {250, 0}), kBlack));
  // Left half red, right half blue; scale -1 on x mirrors it.
  std::vector<uint8_t> px(2 * 1 * 4);
  px = {255, 0, 0, 255, 0, 0, 255, 255};
  Image* pic = MakeImage("pic", c->transform(), {0, -600}, {600, 300}, kWhite);
  pic->sprite = Sprite::Create(std::make_shared<Texture>(2, 1, px));
  f = Frame();
  EXPECT_TRUE(Near(Probe(f, {-200, -600}), kRed));
  pic->transform()->SetLocalScale({-1, 1, 1});
  f = Frame();
  EXPECT_TRUE(Near(Probe(f, {-200, -600}), kBlue));
}

TEST_F(UiDrawing, NestedGroupAlphasMultiply) {
  Canvas* c = MakeCanvas("Canvas");
  Image* outer = MakeImage("outer", c->transform(), {0, 0}, {0, 0}, {1, 1, 1, 0});
  outer->rectTransform()->SetAnchors({0, 0}, {1, 1});
  outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* inner = MakeImage("inner", outer->transform(), {0, 0}, {300, 300}, kWhite);
  auto* g = inner->gameObject()->AddComponent<CanvasGroup>();
  g->alpha = 0.5f;
  Color px = Probe(Frame(), {0, 0});
  EXPECT_NEAR(px.r, 0.25f, 0.03f);
  EXPECT_NEAR(CanvasGroup::AlphaOf(inner->gameObject()), 0.25f, 1e-6f);
  g->ignoreParentGroups = true;
  EXPECT_NEAR(Probe(Frame(), {0, 0}).r, 0.5f, 0.03f);
}

// The canvas keeps its walk of the tree between frames: after each kind of change its graphics,
// their order and the opacity through their groups are what the tree now holds.
TEST_F(UiDrawing, TheCanvasFollowsEveryChangeOfItsTree) {
  struct Tree {
    Canvas* canvas;
    CanvasGroup *groupA, *groupB;
    Image *a, *b, *c;
  };
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    const char* expected;  // name:alpha in drawing order
  };
  const Case cases[] = {
    {"nothing", [](Tree&) {}, "a:0.5 b:0.25 c:1"},
    {"moved into another group", [](Tree& t) { t.b->transform()->SetParent(t.groupA->transform()); },
     "a:0.5 b:0.5 c:1"},
    {"moved to the front", [](Tree& t) { t.c->transform()->SetAsFirstSibling(); }, "c:1 a:0.5 b:0.25"},
    {"group added", [](Tree& t) { t.c->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f; },
     "a:0.5 b:0.25 c:0.5"},
    {"group disabled", [](Tree& t) { t.groupA->SetEnabled(false); }, "a:1 b:0.25 c:1"},
    {"group destroyed",
     [this](Tree& t) {
       h.world().Destroy(t.groupB);
       h.Step();
     },
     "a:0.5 b:1 c:1"},
    {"group's object deactivated", [](Tree& t) { t.groupA->gameObject()->SetActive(false); },
     "b:0.25 c:1"},
    {"image added",
     [this](Tree& t) { MakeImage("d", t.groupB->transform(), {0, 0}, {10, 10}, kRed); },
     "a:0.5 b:0.25 d:0.25 c:1"},
    {"image disabled", [](Tree& t) { t.a->SetEnabled(false); }, "b:0.25 c:1"},
    {"image's object destroyed", [this](Tree& t) { h.world().DestroyImmediate(t.b->gameObject()); },
     "a:0.5 c:1"},
    {"another canvas taken in",
     [this](Tree& t) {
       Canvas* other = MakeCanvas("Other");
       MakeImage("e", other->transform(), {0, 0}, {10, 10}, kRed);
       other->Graphics();
       other->transform()->SetParent(t.groupB->transform());
       EXPECT_FALSE(other->visible()) << "a nested canvas is drawn by the canvas around it";
     },
     "a:0.5 b:0.25 e:0.25 c:1"},
  };
  auto listed = [](const Canvas& canvas) {
    std::string out;
    for (const Canvas::Entry& e : canvas.Graphics()) {
      char alpha[16];
      std::snprintf(alpha, sizeof alpha, "%g", e.alpha);
      out += (out.empty() ? "" : " ") + e.graphic->gameObject()->name() + ":" + alpha;
    }
    return out;
  };
  for (const Case& k : cases) {
    Tree t{MakeCanvas("Canvas"), nullptr, nullptr, nullptr, nullptr, nullptr};
    t.groupA = h.world().CreateObject("A", t.canvas->transform(), true)->AddComponent<CanvasGroup>();
    t.groupA->alpha = 0.5f;
    t.groupB = h.world().CreateObject("B", t.canvas->transform(), true)->AddComponent<CanvasGroup>();
    t.groupB->alpha = 0.25f;
    t.a = MakeImage("a", t.groupA->transform(), {0, 0}, {10, 10}, kRed);
    t.b = MakeImage("b", t.groupB->transform(), {0, 0}, {10, 10}, kRed);
    t.c = MakeImage("c", t.canvas->transform(), {0, 0}, {10, 10}, kRed);
    ASSERT_EQ(listed(*t.canvas), "a:0.5 b:0.25 c:1");
    EXPECT_TRUE(t.canvas->visible());
    k.change(t);
    EXPECT_EQ(listed(*t.canvas), k.expected) << k.what;
    h.world().DestroyImmediate(t.canvas->gameObject());
  }
}

// Columns of the frame that hold text pixels inside the band of rows given.
std::pair<int, int> InkColumns(const PixelImage& img, int y0, int y1) {
  int lo = img.width, hi = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.rgba[(size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4];
      if (p[0] > 128) { lo = std::min(lo, x); hi = std::max(hi, x); }
    }
  return {lo, hi};
}

TEST_F(UiDrawing, TextDrawsInsideItsRectangleByAlignment) {
  Canvas* c = MakeCanvas("Canvas");
  Object* o = h.world().CreateObject("label", c->transform(), true);
  o->rectTransform()->SetSizeDelta({900, 300});
  auto* t = o->AddComponent<Text>();
  t->text = "Level 12";
  t->fontSize = 120;
  t->color = kRed;
  t->alignment = TextAnchor::MiddleLeft;
  Log::Clear();
  PixelImage f = Frame();
  auto [lo, hi] = InkColumns(f, 130, 190);
  ASSERT_LT(lo, hi) << "some text was drawn";
  EXPECT_GE(lo, 90 - 75);
  EXPECT_LT(lo, 30) << "left-aligned starts at the rectangle's left edge";
  EXPECT_LT(hi, 90) << "a short label stays in the left part";
  EXPECT_GT(t->preferredSize().x, 100);
  t->alignment = TextAnchor::MiddleRight;
  auto [lo2, hi2] = InkColumns(Frame(), 130, 190);
  EXPECT_GT(lo2, 90);
  EXPECT_LE(hi2, 90 + 75);
  // Nothing outside the rectangle's rows.
  EXPECT_EQ(InkColumns(render->Capture(), 0, 100).second, -1);
  // UTF-8 text with accents and a colour change.
  t->text = "Bé ơi, giỏi quá!";
  t->color = kWhite;
  auto [lo3, hi3] = InkColumns(Frame(), 100, 220);
  EXPECT_LT(lo3, hi3);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "Text"));
}

TEST_F(UiDrawing, LongTextWrapsToTheRectangleWidth) {
  Canvas* c = MakeCanvas("Canvas");
  Object* o = h.world().CreateObject("label", c->transform(), true);
  o->rectTransform()->SetSizeDelta({500, 900});
  auto* t = o->AddComponent<Text>();
  t->text = "one two three four five six seven eight";
  t->fontSize = 80;
  t->alignment = TextAnchor::MiddleCenter;
  PixelImage f = Frame();
  auto [lo, hi] = InkColumns(f, 80, 240);
  EXPECT_GE(lo, 90 - 42);
  EXPECT_LE(hi, 90 + 42);
  EXPECT_GT(t->preferredSize().y, 200) << "several lines";
}

// Whatever a full-screen opaque picture hides is not drawn at all, and anything short of that
// (see-through, rotated, with a clear texel, a pixel too small) leaves what is under it showing.
struct CoverCase {
  const char* name;
  float alpha = 1, degrees = 0, width = 1080;
  bool clearTexel = false, plain = false;
  bool hides = false;
};

class Cover : public UiFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Cover, OnlyAWholeScreenOpaquePictureHidesWhatIsUnderIt) {
  const CoverCase& k = GetParam();
  camera->backgroundColor = kGreen;
  auto* worldSprite = h.world().CreateObject("world sprite")->AddComponent<SpriteRenderer>();
  worldSprite->sprite = Solid(16, 16, kRed);
  Canvas* c = MakeCanvas("Canvas");
  MakeImage("under", c->transform(), {0, 0}, {900, 1700}, kRed);
  std::vector<uint8_t> blue(4 * 4 * 4);
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  if (k.clearTexel) blue[3] = 0;
  Image* cover = MakeImage("cover", c->transform(), {0, 0}, {k.width, 1920}, {1, 1, 1, k.alpha});
  if (k.plain) cover->color = {0, 0, 1, k.alpha};
  else cover->sprite = Sprite::Create(std::make_shared<Texture>(4, 4, blue));
  cover->transform()->SetLocalEulerAngles({0, 0, k.degrees});
  MakeImage("top", c->transform(), {0, 0}, {120, 120}, kWhite);
  PixelImage f = Frame();
  EXPECT_EQ(render->drawCalls(), k.hides ? 2 : 4) << "world sprite, under, cover, top";
  EXPECT_TRUE(Near(Probe(f, {0, 0}), kWhite));
  const Color corner = At(f, 0, 319);  // top left: where the clear texel, the tilt and the gap are
  if (k.hides) {
    EXPECT_TRUE(Near(Probe(f, {300, 600}), kBlue)) << Probe(f, {300, 600});
    EXPECT_TRUE(Near(corner, kBlue)) << "not even the clear shows: " << corner;
  } else {
    EXPECT_GT(corner.g, 0.3f) << "the clear shows at the corner or through: " << corner;
  }
}

INSTANTIATE_TEST_SUITE_P(UiDrawing, Cover,
                         ::testing::Values(CoverCase{.name = "opaque picture", .hides = true},
                                           CoverCase{.name = "plain rectangle", .plain = true, .hides = true},
                                           CoverCase{.name = "see-through", .alpha = 0.5f},
                                           CoverCase{.name = "rotated", .degrees = 3},
                                           CoverCase{.name = "clear texel", .clearTexel = true},
                                           CoverCase{.name = "a pixel narrower", .width = 1068}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace engine::test
