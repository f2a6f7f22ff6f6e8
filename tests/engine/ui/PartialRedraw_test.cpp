// A changed software frame is redrawn only where it changed, onto the kept last frame: over a
// scripted sequence of motion of every kind, each such frame equals the same state drawn in full.
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "../render/RenderTestUtil.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SoftwareBlit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// Texels that differ from their neighbours, so a texel stepped one off shows.
std::shared_ptr<Texture> Checker(int size, Color a, Color b) {
  // Four bytes a texel, row after row, in the order red, green, blue, alpha.
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Neighbours differ both across and down. Every fifth column is also half transparent, so
      // blending over the kept frame is tested as well.
      const Color c = (x + y) % 2 ? a : b;
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = uint8_t(x % 5 == 0 ? 128 : 255);
    }
  return std::make_shared<Texture>(size, size, std::move(px));
}

// Builds a scene with one of each kind of drawable and keeps pointers to them for the tests to
// change. The base's members are made public because the lambdas in the tables below are not
// members and reach the scene through a reference.
class PartialRedraw : public RenderFixture {
 public:
  using RenderFixture::camera;
  using RenderFixture::h;
  using RenderFixture::Solid;

 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    World& w = h.world();
    back = Add(w, "Back", {0, 0, 0}, Sprite::Create(Checker(64, {0.2f, 0.3f, 0.4f, 1}, {0.5f, 0.1f, 0.1f, 1}), {0.5f, 0.5f}, 6));
    mover = Add(w, "Mover", {-4, 4, 0}, Solid(24, 24, {1, 0, 0, 0.7f}));
    spinner = Add(w, "Spinner", {2, -2, 0}, Sprite::Create(Checker(33, {1, 1, 1, 1}, {0, 0.6f, 0, 1}), {0.4f, 0.6f}, 11));
    spinner->sortingOrder = 2;
    mask = Checker(16, {1, 1, 0, 1}, {0, 0, 1, 1});
    // The sprite shares `mask`, which the fixture keeps so that the script can change the texels
    // of a texture already in use.
    stamped = Add(w, "Stamped", {-3, -6, 0}, Sprite::Create(mask, {0.5f, 0.5f}, 8));
    line = w.CreateObject("Line")->AddComponent<LineRenderer>();
    line->startWidth = 0.4f;
    line->endWidth = 0.1f;
    line->startColor = {0, 1, 1, 0.8f};
    Object* sparks = w.CreateObject("Sparks");
    sparks->transform()->SetPosition({0, 3, 0});
    particles = sparks->AddComponent<ParticleSystem>();
    // Particles come only from the script's `Emit` calls, which ties them to known frames.
    particles->playOnAwake = false;
    particles->startSpeed = 4;
    particles->startLifetime = 0.4f;
    particles->sprite = Solid(4, 4, Color::White());

    Object* canvasObj = w.CreateObject("Canvas", nullptr, true);
    canvasObj->AddComponent<Canvas>();
    Object* groupObj = w.CreateObject("Group", canvasObj->transform(), true);
    group = groupObj->AddComponent<CanvasGroup>();
    fading = MakeImage(groupObj, {0, -300}, {0, 0, 1, 1});
    popping = MakeImage(canvasObj, {200, 500}, {1, 0.5f, 0, 1});
    Object* labelObj = w.CreateObject("Label", canvasObj->transform(), true);
    labelObj->rectTransform()->SetSizeDelta({900, 200});
    labelObj->rectTransform()->SetAnchoredPosition({0, 700});
    label = labelObj->AddComponent<Text>();
    label->fontSize = 90;
  }

 public:
  // Public because the "sprite added" change calls it from outside the class.
  SpriteRenderer* Add(World& w, const char* name, Vec3 at, std::shared_ptr<Sprite> s) {
    Object* o = w.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(s);
    return r;
  }
  Image* MakeImage(Object* parent, Vec2 at, Color c) {
    Object* o = h.world().CreateObject("Image", parent->transform(), true);
    o->rectTransform()->SetSizeDelta({300, 300});
    o->rectTransform()->SetAnchoredPosition(at);
    auto* img = o->AddComponent<Image>();
    img->color = c;
    return img;
  }

  // Frame k of the script: a bit of everything moves, turns, fades, appears or goes.
  void Script(int k) {
    // The pointer is null from the end of frame 20 until a new object takes its place in frame 22.
    if (mover) mover->transform()->SetPosition({-4 + 0.37f * float(k), 4 - 0.21f * float(k), 0});
    spinner->transform()->SetLocalEulerAngles({0, 0, 7.3f * float(k)});
    // Clears a 4x4 block of the shared texture. The corner stays below 12 both ways, so the block
    // fits within the 16x16 texels; the last argument is the length of a row, 4 texels of 4 bytes.
    if (k % 3 == 0) {
      const uint8_t clear[4 * 4 * 4] = {};
      mask->Update({k % 12, (k / 2) % 12, 4, 4}, clear, 4 * 4);
    }
    line->points = {{-5, float(k % 7) - 3, 0}, {0, 1, 0}, {5, -float(k % 5), 0}};
    if (k % 8 == 1) particles->Emit(6);
    // Swings between 0 and 1, so the group's picture passes through nearly invisible and nearly
    // opaque.
    group->alpha = 0.5f + 0.5f * std::sin(0.4f * float(k));
    // Three frames shown, then three hidden.
    popping->gameObject()->SetActive(k % 6 < 3);
    // Changes the text every fourth frame, between a long and a short one, so the shorter text
    // must also clear what the longer one covered.
    if (k % 4 == 0) label->text = k % 8 ? "tap" : "tap to start";
    // The pointer is cleared together with the object, since the next frame's script would
    // otherwise move something destroyed.
    if (k == 20) {
      h.world().DestroyImmediate(mover->gameObject());
      mover = nullptr;
    }
    if (k == 22) mover = Add(h.world(), "Again", {3, 6, 0}, Solid(20, 8, {0, 1, 0, 1}));
  }

 public:
  SpriteRenderer *back = nullptr, *mover = nullptr, *spinner = nullptr, *stamped = nullptr;
  std::shared_ptr<Texture> mask;
  LineRenderer* line = nullptr;
  ParticleSystem* particles = nullptr;
  CanvasGroup* group = nullptr;
  Image *fading = nullptr, *popping = nullptr;
  Text* label = nullptr;
};

// Draws each scripted state twice, first by the partial path and then in full with
// `skipStillFrames` off, and compares every byte. An error left in the kept picture would show in
// that frame or a later one.
TEST_F(PartialRedraw, EveryFrameEqualsTheSameStateDrawnInFull) {
  // There must be a finished frame to draw onto before the first change.
  Frame();
  int partial = 0;
  for (int k = 0; k < 40; ++k) {
    Script(k);
    PixelImage kept = Frame();
    ASSERT_TRUE(render->lastFrameDrawn()) << "frame " << k;
    const auto& rects = render->lastRedrawn();
    long long area = 0;
    for (const SDL_Rect& r : rects) area += (long long)r.w * r.h;
    // Counts the frames whose redrawn rectangles cover less than the whole picture; the others
    // would match a full draw trivially.
    if (area < (long long)kept.width * kept.height) ++partial;
    // The same state drawn again, in full.
    render->skipStillFrames = false;
    render->RenderFrame();
    // Has to be switched back on before the next round, or `Frame` would draw everything and the
    // comparison would mean nothing.
    render->skipStillFrames = true;
    PixelImage full = render->Capture();
    ASSERT_EQ(kept.rgba, full.rgba) << "frame " << k << " drawn in " << rects.size() << " rectangles";
  }
  EXPECT_GT(partial, 20) << "most frames should have been redrawn in part: the test proves little";
}

TEST_F(PartialRedraw, ASmallChangeRedrawsOnlyAroundItself) {
  Frame();
  label->text = "Hi";
  Frame();
  const auto& rects = render->lastRedrawn();
  ASSERT_EQ(rects.size(), 1u);
  // The label's box, not the screen.
  EXPECT_LT(rects[0].w * rects[0].h, 180 * 320 / 4);
  // Rows are counted from the top here, while the label's anchored y of 700 counts upwards from
  // the middle.
  EXPECT_LT(rects[0].y + rects[0].h, 320 / 2) << "the label sits in the top half";
}

// One row of the table below: a name for the report, the change itself and, where the scene needs
// it, a set-up that is drawn first so that it is not part of the change.
struct Change {
  const char* what;
  std::function<void(PartialRedraw&)> change;
  std::function<void(PartialRedraw&)> before = nullptr;  // set-up drawn before the change
};

// What is drawn, and in which order, is kept between frames: each change to which renderables
// there are, or where they sort, shows in the next frame as a full draw of the same state shows it.
const Change kChanges[] = {
  {"sprite added", [](PartialRedraw& t) { t.Add(t.h.world(), "New", {3, 3, 0}, PartialRedraw::Solid(16, 16, {0, 1, 0, 1})); }},
  {"sprite destroyed", [](PartialRedraw& t) { t.h.world().DestroyImmediate(t.spinner->gameObject()); }},
  {"sprite's object deactivated", [](PartialRedraw& t) { t.mover->gameObject()->SetActive(false); }},
  {"sprite disabled", [](PartialRedraw& t) { t.stamped->SetEnabled(false); }},
  {"sprite reparented under a moved object",
   [](PartialRedraw& t) {
     // The holder stands away from the origin so that the new parent shifts the sprite; the test
     // demands that each change can be seen.
     Object* holder = t.h.world().CreateObject("Holder");
     holder->transform()->SetPosition({1, -1, 0});
     t.mover->transform()->SetParent(holder->transform(), false);
   }},
  {"sorting order", [](PartialRedraw& t) { t.spinner->sortingOrder = -1; }},
  {"sorting layer", [](PartialRedraw& t) { t.back->sortingLayerName = "Foreground"; }},
  {"image moved into the fading group", [](PartialRedraw& t) { t.popping->transform()->SetParent(t.group->transform(), false); }},
  {"group brought to the front", [](PartialRedraw& t) { t.group->transform()->SetAsLastSibling(); },
   [](PartialRedraw& t) { t.popping->rectTransform()->SetAnchoredPosition({100, -200}); }},
  {"group added", [](PartialRedraw& t) { t.popping->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.3f; }},
  {"canvas deactivated", [](PartialRedraw& t) { t.label->transform()->parent()->gameObject()->SetActive(false); }},
};

class PartialRedrawChange : public PartialRedraw, public ::testing::WithParamInterface<Change> {};

TEST_P(PartialRedrawChange, ShowsAsAFullDrawShowsIt) {
  // A group that is partly transparent makes it visible whether an image belongs to it.
  group->alpha = 0.6f;
  if (GetParam().before) GetParam().before(*this);
  // The first frame draws the set-up and the second must find nothing to do. Only then does the
  // change meet a kept list of renderables and a kept order.
  Frame();
  const PixelImage before = Frame();
  ASSERT_FALSE(render->lastFrameDrawn());
  GetParam().change(*this);
  const PixelImage kept = Frame();
  // Guards the table itself: a change that alters no pixel would pass the comparison below without
  // testing anything.
  EXPECT_NE(kept.rgba, before.rgba) << "the change should show";
  render->skipStillFrames = false;
  render->RenderFrame();
  render->skipStillFrames = true;
  EXPECT_EQ(kept.rgba, render->Capture().rgba);
}

INSTANTIATE_TEST_SUITE_P(Hierarchy, PartialRedrawChange, ::testing::ValuesIn(kChanges), [](const auto& info) {
  // GoogleTest does not accept spaces or punctuation in parameter names, so only letters and
  // digits are kept: "sprite added" becomes "spriteadded". The names must still differ after that.
  std::string name;
  for (const char* p = info.param.what; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

TEST_F(PartialRedraw, PicturesOutsideTheChangedRectanglesStayPrepared) {
  // A speck in the corner, clear of every picture, changes colour every frame for over a second.
  Image* speck = MakeImage(label->transform()->parent()->gameObject(), {-450, 900}, {1, 0, 0, 1});
  speck->rectTransform()->SetSizeDelta({60, 60});
  // A few frames let the prepared pictures settle, so that the byte count taken next is a steady
  // one.
  for (int k = 0; k < 4; ++k) Frame();
  const size_t prepared = SoftwareBlitCacheBytes();
  ASSERT_GT(prepared, 0u);
  for (int k = 0; k < 90; ++k) {
    // The speck starts red and frame 0 turns it blue, so each of the 90 frames has a real change
    // to draw.
    speck->color = k % 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
    Frame();
    // Makes sure the redraw stays in the corner; a wider one would touch the other pictures and
    // keep them in use anyway.
    ASSERT_LT(render->lastRedrawn().at(0).w, 40) << "frame " << k;
  }
  EXPECT_EQ(SoftwareBlitCacheBytes(), prepared) << "the pictures still on screen were let go";
}

TEST_F(PartialRedraw, OrderChangesAndTheCameraRedrawEverything) {
  struct Case {
    const char* what;
    void (*change)(PartialRedraw&);
  };
  const Case cases[] = {
    {"order of things that stay", [](PartialRedraw& t) { t.back->sortingOrder = 5; }},
    {"camera", [](PartialRedraw& t) { t.camera->transform()->SetPosition({0.5f, 0, -10}); }},
    {"background colour", [](PartialRedraw& t) { t.camera->backgroundColor = Color::White(); }},
  };
  for (const Case& c : cases) {
    // Draws the state as it stands, so that the next frame differs by this one change. The changes
    // are not undone and pile up from case to case.
    Frame();
    c.change(*this);
    Frame();
    const auto& rects = render->lastRedrawn();
    ASSERT_EQ(rects.size(), 1u) << c.what;
    // One rectangle of 180 * 320 = 57600 pixels is the whole target.
    EXPECT_EQ(rects[0].w * rects[0].h, 180 * 320) << c.what;
  }
}

TEST_F(PartialRedraw, WhatACoverHidesIsNotDrawnAndShowsWhenUncovered) {
  // An opaque picture over the whole screen, below the label, as the album covers the level.
  Image* cover = MakeImage(label->gameObject()->transform()->parent()->gameObject(), {0, 0}, {1, 1, 1, 1});
  cover->rectTransform()->SetSizeDelta({2000, 2000});
  // The order of these two calls matters: the cover goes above everything in the canvas, then the
  // label goes above the cover.
  cover->transform()->SetAsLastSibling();
  label->transform()->SetAsLastSibling();
  Frame();
  Frame();
  ASSERT_FALSE(render->lastFrameDrawn());
  // Under the cover: the world and the canvas's own graphics.
  Script(5);
  // Step 5 of the script suits this because it leaves the label's text alone (5 is no multiple of
  // 4). The label lies above the cover, so a new text would force a redraw.
  Frame();
  EXPECT_FALSE(render->lastFrameDrawn()) << "only hidden things changed";
  label->text = "over it";
  Frame();
  EXPECT_TRUE(render->lastFrameDrawn());
  EXPECT_LT(render->lastRedrawn().at(0).w, 180) << "the label alone";
  cover->gameObject()->SetActive(false);
  // Everything the script moved while hidden has to appear now, although no frame was drawn when
  // it moved.
  PixelImage shown = Frame();
  render->skipStillFrames = false;
  render->RenderFrame();
  EXPECT_EQ(shown.rgba, render->Capture().rgba) << "what changed under the cover shows";
}

TEST(MergeRects, JoinsOverlapsAndNeighboursAndKeepsAFew) {
  auto area = [](const std::vector<SDL_Rect>& v) {
    long long a = 0;
    for (const SDL_Rect& r : v) a += (long long)r.w * r.h;
    return a;
  };
  // Tests each pair once; rectangles that overlap would have their common pixels drawn twice.
  auto disjoint = [](const std::vector<SDL_Rect>& v) {
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t j = i + 1; j < v.size(); ++j)
        if (SDL_HasIntersection(&v[i], &v[j])) return false;
    return true;
  };
  // Off the target, empty and overlapping.
  auto a = RenderSystem::MergeRects({{-50, -50, 60, 60}, {5, 5, 0, 10}, {500, 10, 10, 10}, {8, 8, 10, 10}}, 400, 400);
  // The first is cut to the target as {0, 0, 10, 10}, the second has no width and the third lies
  // beyond 400. The last overlaps the first from 8 to 10, so the two become one reaching from 0 to
  // 18.
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].x, 0);
  EXPECT_EQ(a[0].w, 18);
  // Far apart stay apart.
  auto b = RenderSystem::MergeRects({{0, 0, 10, 10}, {200, 200, 10, 10}}, 400, 400);
  EXPECT_EQ(b.size(), 2u);
  // A hundred specks become a few rectangles that still cover them and never overlap.
  std::vector<SDL_Rect> specks;
  // The multipliers scatter the specks the same way on every run. A corner is at most 389, so with
  // a size of 3 they all lie inside the target and none is clipped.
  for (int i = 0; i < 100; ++i) specks.push_back({(i * 37) % 390, (i * 53) % 390, 3, 3});
  auto c = RenderSystem::MergeRects(specks, 400, 400);
  EXPECT_LE(c.size(), 8u);
  EXPECT_TRUE(disjoint(c));
  for (const SDL_Rect& s : specks) {
    bool inside = false;
    // A speck must lie wholly inside a single rectangle; being covered by two together does not
    // count.
    for (const SDL_Rect& r : c) inside = inside || (s.x >= r.x && s.y >= r.y && s.x + s.w <= r.x + r.w && s.y + s.h <= r.y + r.h);
    EXPECT_TRUE(inside) << s.x << "," << s.y;
  }
  EXPECT_LE(area(c), 400 * 400);
}

}  // namespace
}  // namespace engine::test
