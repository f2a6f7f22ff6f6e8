// A frame is drawn again only when something it shows changed: every kind of change to what is
// drawn makes the next frame drawn (and visibly different), and a frame after it rests again.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "../render/RenderTestUtil.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};

// A world sprite with a smaller one over it (the child of an object drawing nothing), a line, idle
// particles, and an overlay canvas with a group, two overlapping images (one through a material)
// and a label.
class StillFrames : public RenderFixture {
 public:
  using RenderFixture::camera;
  using RenderFixture::h;
  using RenderFixture::Solid;

 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    World& w = h.world();
    Object* a = w.CreateObject("A");
    a->transform()->SetPosition({-3, 5, 0});
    sprite = a->AddComponent<SpriteRenderer>();
    sprite->sprite = Solid(32, 32, kRed);
    parent = w.CreateObject("P")->transform();
    parent->SetPosition({-3, 5, 0});
    Object* b = w.CreateObject("B", parent);
    b->transform()->SetLocalPosition({0.5f, 0, 0});
    child = b->AddComponent<SpriteRenderer>();
    child->sprite = Solid(16, 16, kGreen);
    child->sortingOrder = 1;
    line = w.CreateObject("Line")->AddComponent<LineRenderer>();
    line->points = {{-5, 0, 0}, {5, 0, 0}};
    line->startWidth = line->endWidth = 0.5f;
    Object* sparks = w.CreateObject("Sparks");
    sparks->transform()->SetPosition({3, -5, 0});
    particles = sparks->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startSpeed = 0;

    Object* canvasObj = w.CreateObject("Canvas", nullptr, true);
    canvas = canvasObj->AddComponent<Canvas>();
    Object* groupObj = w.CreateObject("Group", canvasObj->transform(), true);
    group = groupObj->AddComponent<CanvasGroup>();
    image = MakeImage(groupObj, "Back", {0, -400}, kBlue);
    front = MakeImage(groupObj, "Front", {60, -400}, Color::White());
    masked = std::make_shared<Texture>(8, 8, kYellow);
    front->material = std::make_shared<Material>();
    front->material->mainTexture = masked;
    Object* labelObj = w.CreateObject("Label", canvasObj->transform(), true);
    labelObj->rectTransform()->SetSizeDelta({800, 200});
    labelObj->rectTransform()->SetAnchoredPosition({0, 600});
    label = labelObj->AddComponent<Text>();
    label->text = "Hello";
    label->fontSize = 80;
  }

  Image* MakeImage(Object* parent, const char* name, Vec2 at, Color c) {
    Object* o = h.world().CreateObject(name, parent->transform(), true);
    o->rectTransform()->SetSizeDelta({300, 300});
    o->rectTransform()->SetAnchoredPosition(at);
    auto* img = o->AddComponent<Image>();
    img->color = c;
    return img;
  }

 public:
  SpriteRenderer *sprite = nullptr, *child = nullptr;
  Transform* parent = nullptr;
  LineRenderer* line = nullptr;
  ParticleSystem* particles = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Image *image = nullptr, *front = nullptr;
  std::shared_ptr<Texture> masked;
  Text* label = nullptr;
};

struct Change {
  const char* what;
  std::function<void(StillFrames&)> change;
};

const std::vector<Change> kChanges = {
  {"position", [](StillFrames& t) { t.sprite->transform()->SetPosition({-2, 5, 0}); }},
  {"rotation", [](StillFrames& t) { t.sprite->transform()->SetLocalEulerAngles({0, 0, 30}); }},
  {"scale", [](StillFrames& t) { t.sprite->transform()->SetLocalScale({2, 2, 1}); }},
  {"parent's pose moves a child", [](StillFrames& t) { t.parent->SetPosition({3, 5, 0}); }},
  {"sprite colour", [](StillFrames& t) { t.sprite->color = kBlue; }},
  {"sprite", [](StillFrames& t) { t.sprite->sprite = StillFrames::Solid(32, 32, Color::White()); }},
  {"sorting order", [](StillFrames& t) { t.child->sortingOrder = -1; }},
  {"texture pixels",
   [](StillFrames& t) {
     std::vector<uint8_t> white(32 * 32 * 4, 255);
     t.sprite->sprite->texture->Update({0, 0, 32, 32}, white.data(), 32 * 4);
   }},
  {"object deactivated", [](StillFrames& t) { t.child->gameObject()->SetActive(false); }},
  {"component disabled", [](StillFrames& t) { t.sprite->SetEnabled(false); }},
  {"object destroyed", [](StillFrames& t) { t.h.world().DestroyImmediate(t.child->gameObject()); }},
  {"object created",
   [](StillFrames& t) {
     auto* s = t.h.world().CreateObject("New")->AddComponent<SpriteRenderer>();
     s->sprite = StillFrames::Solid(16, 16, Color::White());
   }},
  {"line points", [](StillFrames& t) { t.line->points = {{-5, -2, 0}, {5, 2, 0}}; }},
  {"line colour", [](StillFrames& t) { t.line->startColor = kRed; }},
  {"particles", [](StillFrames& t) { t.particles->Emit(5); }},
  {"image colour", [](StillFrames& t) { t.image->color = kGreen; }},
  {"image fill",
   [](StillFrames& t) {
     t.image->type = Image::Type::Filled;
     t.image->fillAmount = 0.25f;
   }},
  {"image sprite", [](StillFrames& t) { t.image->sprite = StillFrames::Solid(8, 8, kRed); }},
  {"image size", [](StillFrames& t) { t.image->rectTransform()->SetSizeDelta({500, 500}); }},
  {"sibling order", [](StillFrames& t) { t.front->transform()->SetAsFirstSibling(); }},
  {"material colour", [](StillFrames& t) { t.front->material->color = Color::Black(); }},
  {"mask stamp",
   [](StillFrames& t) {
     std::vector<uint8_t> clear(4 * 4 * 4, 0);
     t.masked->Update({0, 0, 4, 4}, clear.data(), 4 * 4);
   }},
  {"group opacity", [](StillFrames& t) { t.group->alpha = 0.5f; }},
  {"text", [](StillFrames& t) { t.label->text = "Bye"; }},
  {"text size", [](StillFrames& t) { t.label->fontSize = 40; }},
  {"camera background", [](StillFrames& t) { t.camera->backgroundColor = Color::White(); }},
  {"camera size", [](StillFrames& t) { t.camera->orthographicSize = 5; }},
  {"camera moved", [](StillFrames& t) { t.camera->transform()->SetPosition({1, 0, -10}); }},
  {"screen size", [](StillFrames&) { Screen::SetSize(200, 320); }},
};

class StillFrameChange : public StillFrames, public ::testing::WithParamInterface<Change> {};

TEST_P(StillFrameChange, DrawsTheNextFrameAndOnlyThatOne) {
  PixelImage before = Frame();
  ASSERT_TRUE(render->lastFrameDrawn());
  Frame();
  ASSERT_FALSE(render->lastFrameDrawn()) << "nothing changed, yet the frame was drawn";
  GetParam().change(*this);
  PixelImage after = Frame();
  EXPECT_TRUE(render->lastFrameDrawn());
  EXPECT_NE(before.rgba, after.rgba) << "the change is not visible: the case proves nothing";
  Frame();
  EXPECT_FALSE(render->lastFrameDrawn()) << "one change keeps every frame after it drawn";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StillFrameChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                           std::string name;
                           for (char c : std::string(info.param.what)) name += std::isalnum((unsigned char)c) ? c : '_';
                           return name;
                         });

TEST_F(StillFrames, AStillFrameKeepsTheLastPicture) {
  PixelImage drawn = Frame();
  long long count = render->framesDrawn();
  PixelImage kept = Frame();
  EXPECT_EQ(render->framesDrawn(), count);
  EXPECT_EQ(drawn.rgba, kept.rgba);
  EXPECT_TRUE(render->SaveScreenshot(std::string(::testing::TempDir()) + "/still_frame.png"));
}

TEST_F(StillFrames, SwitchedOffEveryFrameIsDrawn) {
  render->skipStillFrames = false;
  Frame();
  long long count = render->framesDrawn();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(render->framesDrawn(), count + 3);
}

TEST_F(StillFrames, SettingAValueItAlreadyHasChangesNothing) {
  Frame();
  sprite->transform()->SetPosition(sprite->transform()->position());
  sprite->color = sprite->color;
  image->rectTransform()->SetSizeDelta(image->rectTransform()->sizeDelta());
  label->text = std::string(label->text);
  Frame();
  EXPECT_FALSE(render->lastFrameDrawn());
}

}  // namespace
}  // namespace engine::test
