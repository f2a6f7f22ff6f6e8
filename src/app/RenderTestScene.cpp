/*
 * Builds a demonstration scene entirely in code, from generated textures and hand-placed objects.
 * One builder fills the world with sprites, a line and particles, the next makes a canvas drawn
 * through the camera, and the last an overlay with text, tappable squares and an input field.
 * Small helpers create the textures and UI objects and return the new component, so that each
 * builder sets only what differs. After that the scene runs by itself: two small components
 * animate it every frame, and listeners on the squares answer the pointer.
 */
#include "app/RenderTestScene.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Text.h"

namespace tracetint {
namespace {
using namespace engine;

// A soft-edged disc, a right-pointing triangle: shapes made in code so the scene needs no files.
std::shared_ptr<Sprite> Disc(int size, Color c) {
  // Four bytes per pixel, red, green, blue and alpha, stored row by row; the index below relies on
  // this layout.
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance is measured from the pixel's centre, hence the halves. Alpha falls from 1 to 0
      // over the last pixel of the radius, which softens the edge. With size 4, r is 2: pixel
      // (1,1) lies 0.71 away and is opaque, (0,1) lies 1.58 away and gets 0.42, and (0,0) at 2.12
      // is clamped to 0.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b);
      p[3] = ToByte(Clamp01(r - d) * c.a);
    }
  // Passing the texture's own size as the last argument keeps the sprite's size independent of its
  // resolution, so the object's scale decides how large it looks.
  return Sprite::Create(std::make_shared<Texture>(size, size, std::move(px)), {0.5f, 0.5f}, float(size));
}

std::shared_ptr<Sprite> Arrow(int size, Color c) {
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Each row is filled from the left edge, and less of it the further it lies from the middle.
      // At size 64, row 32 gives 0.016 and fills pixels 0 to 62, the tip, while row 0 gives 0.984
      // and fills only pixel 0.
      float fy = std::fabs((y + 0.5f) / size - 0.5f) * 2;  // 0 at the middle row
      bool in = (x + 0.5f) / size < 1 - fy;
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = in ? 255 : 0;
    }
  return Sprite::Create(std::make_shared<Texture>(size, size, std::move(px)), {0.5f, 0.5f}, float(size));
}

// Turns its object about z. The step is scaled by the frame time, so the speed doesn't depend on
// the frame rate: at 45 degrees per second a full turn takes 8 seconds.
struct Spin : Component {
  float degreesPerSecond = 45;
  void Update() override {
    transform()->SetLocalEulerAngles({0, 0, transform()->localEulerAngles().z + degreesPerSecond * Time::deltaTime()});
  }
};

// Swings the fill between 0.05 and 0.95, about every 4.2 seconds (2 pi / 1.5). It is computed from
// the absolute time, so all images that carry it move in step. Without an Image on the object it
// does nothing.
struct FillSweep : Component {
  void Update() override {
    if (auto* img = GetComponent<Image>()) img->fillAmount = 0.5f + 0.45f * std::sin(Time::time() * 1.5f);
  }
};

// The last argument of CreateObject asks for a UI object, whose rectTransform() the next lines
// need.
Object* UiObject(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size) {
  Object* o = w.CreateObject(name, parent, true);
  o->rectTransform()->SetSizeDelta(size);
  o->rectTransform()->SetAnchoredPosition(pos);
  return o;
}

Image* AddImage(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size, Color c) {
  auto* img = UiObject(w, name, parent, pos, size)->AddComponent<Image>();
  img->color = c;
  return img;
}

Text* AddText(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size, const char* text, int fontSize,
              Color c) {
  auto* t = UiObject(w, name, parent, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = c;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

void BuildWorld(World& w) {
  Object* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->backgroundColor = {1.0f, 0.96f, 0.88f, 1};

  Object* sun = w.CreateObject("Sun");
  sun->transform()->SetPosition({-3, 5.5f, 0});
  sun->transform()->SetLocalScale({2.5f, 2.5f, 1});
  sun->AddComponent<SpriteRenderer>()->sprite = Disc(128, {1, 0.8f, 0.2f, 1});

  Object* kite = w.CreateObject("Kite");
  kite->transform()->SetPosition({3, 5.5f, 0});
  kite->transform()->SetLocalScale({2.2f, 1.2f, 1});
  auto* kr = kite->AddComponent<SpriteRenderer>();
  // One flat colour is enough here: the uneven scale makes it a 2.2 by 1.2 rectangle, on which the
  // spin can be seen.
  kr->sprite = Sprite::Create(std::make_shared<Texture>(4, 4, Color{0.3f, 0.7f, 1, 1}), {0.5f, 0.5f}, 4);
  kr->sortingOrder = 1;
  kite->AddComponent<Spin>();

  for (int i = 0; i < 2; ++i) {
    Object* a = w.CreateObject(i ? "Arrow Left" : "Arrow Right");
    a->transform()->SetPosition({i ? -2.0f : 2.0f, -0.4f, 0});
    a->transform()->SetLocalScale({1.6f, 1.6f, 1});
    auto* ar = a->AddComponent<SpriteRenderer>();
    ar->sprite = Arrow(64, i ? Color{0.9f, 0.3f, 0.5f, 1} : Color{0.3f, 0.7f, 0.4f, 1});
    // Both textures point right, so the second arrow, at x = -2, is mirrored to point left.
    ar->flipX = i == 1;
  }

  Object* wave = w.CreateObject("Wave");
  auto* line = wave->AddComponent<LineRenderer>();
  // 41 points make 40 segments, 0.24 apart, from x = -4.8 to 4.8; i = 20 lands on x = 0, y = -4.
  // The inclusive bound is what adds the right-hand end.
  for (int i = 0; i <= 40; ++i) {
    float x = -4.8f + 9.6f * float(i) / 40;
    line->points.push_back({x, -4 + 0.8f * std::sin(x * 1.4f), 0});
  }
  line->startWidth = 0.15f;
  line->endWidth = 0.6f;
  line->startColor = {0.2f, 0.4f, 0.9f, 1};
  line->endColor = {0.95f, 0.35f, 0.6f, 1};

  Object* fx = w.CreateObject("Confetti");
  fx->transform()->SetPosition({0, -7.5f, 0});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->looping = true;
  ps->duration = 2;
  ps->emissionRate = 40;
  ps->bursts = {{0, 40}};
  ps->startSpeed = 5;
  ps->startLifetime = 1.6f;
  ps->startSize = 0.35f;
  ps->shapeAngle = 35;
  ps->gravityModifier = 0.4f;
  ps->startColor = {1, 0.55f, 0.1f, 1};
  // Alpha reaches 0 at the end of a particle's life, so particles fade out instead of vanishing at
  // once.
  ps->endColor = {1, 0.2f, 0.6f, 0};
  ps->sizeOverLifetimeEnd = 0.3f;
  ps->sortingOrder = 5;
}

void BuildCameraCanvas(World& w) {
  Object* root = w.CreateObject("Canvas", nullptr, true);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  // Between the kite's order, 1, and the confetti's, 5.
  canvas->sortingOrder = 2;
  const Image::FillMethod methods[] = {Image::FillMethod::Horizontal, Image::FillMethod::Vertical,
                                       Image::FillMethod::Radial360};
  const Color colours[] = {{0.95f, 0.5f, 0.2f, 1}, {0.3f, 0.75f, 0.35f, 1}, {0.55f, 0.35f, 0.85f, 1}};
  for (int i = 0; i < 3; ++i) {
    // Centres at -330, 0 and 330; with images 260 wide this leaves gaps of 70.
    Vec2 pos{-330.0f + 330.0f * float(i), 250};
    // The grey back is created before the coloured image in the same place, so it lies behind and
    // shows where the fill hasn't reached.
    AddImage(w, "Fill Back", root->transform(), pos, {260, 260}, {0.85f, 0.85f, 0.85f, 1});
    Image* img = AddImage(w, "Fill", root->transform(), pos, {260, 260}, colours[i]);
    img->type = Image::Type::Filled;
    img->fillMethod = methods[i];
    // Only a starting value: FillSweep overwrites it on its first update.
    img->fillAmount = 0.7f;
    img->gameObject()->AddComponent<FillSweep>();
  }
  Image* disc = AddImage(w, "Badge", root->transform(), {0, -560}, {500, 160}, Color::White());
  disc->sprite = Disc(64, {0.2f, 0.6f, 0.9f, 1});
  // The rectangle is 500 by 160 but the sprite is square, so keeping the aspect shows a round
  // badge 160 across rather than a stretched one.
  disc->preserveAspect = true;
}

void BuildOverlay(World& w) {
  Object* root = w.CreateObject("Overlay", nullptr, true);
  root->AddComponent<Canvas>()->sortingOrder = 10;
  AddText(w, "Title", root->transform(), {0, 820}, {1000, 180}, "Trace & Tint", 130, {0.15f, 0.25f, 0.55f, 1})->bold = true;
  AddText(w, "Subtitle", root->transform(), {0, 700}, {1000, 90}, "Render test: tap a square, type a level", 52,
          {0.3f, 0.3f, 0.35f, 1});

  Object* grid = UiObject(w, "Grid", root->transform(), {0, -300}, {900, 240});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {130, 110};
  layout->spacing = {20, 20};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Six colours fill one row: 6 * 130 + 5 * 20 = 880, which fits the grid's width of 900. Another
  // colour would start a second row.
  layout->constraintCount = 6;
  layout->centerHorizontally = true;
  const Color palette[] = {{0.95f, 0.3f, 0.3f, 1}, {1, 0.6f, 0.2f, 1}, {1, 0.85f, 0.2f, 1},
                           {0.3f, 0.8f, 0.4f, 1},  {0.3f, 0.6f, 1, 1},  {0.65f, 0.4f, 0.9f, 1}};
  for (const Color& c : palette) {
    Image* cell = AddImage(w, "Square", grid->transform(), {0, 0}, {130, 110}, c);
    auto* relay = cell->gameObject()->AddComponent<PointerEventRelay>();
    // The listeners hold a Ref instead of a raw pointer, so each can check that the image still
    // exists before touching it.
    Ref<Image> ref(cell);
    relay->AddListener(PointerEventType::PointerDown, [ref](const PointerEventData&) {
      if (Image* i = ref.get()) i->transform()->SetLocalScale({1.15f, 1.15f, 1});
    });
    relay->AddListener(PointerEventType::PointerUp, [ref](const PointerEventData&) {
      if (Image* i = ref.get()) i->transform()->SetLocalScale({1, 1, 1});
    });
    // Inverting twice restores the colour, so taps toggle the square: red 0.95 becomes 0.05 and
    // then 0.95 again.
    relay->AddListener(PointerEventType::PointerClick, [ref](const PointerEventData&) {
      if (Image* i = ref.get()) i->color = {1 - i->color.r, 1 - i->color.g, 1 - i->color.b, 1};
    });
  }

  Image* box = AddImage(w, "Level Field", root->transform(), {0, -880}, {420, 110}, {1, 1, 1, 0.9f});
  Text* label = AddText(w, "Text", box->transform(), {0, 0}, {400, 100}, "", 64, {0.1f, 0.1f, 0.1f, 1});
  Text* hint = AddText(w, "Placeholder", box->transform(), {0, 0}, {400, 100}, "Level...", 56, {0.5f, 0.5f, 0.5f, 1});
  // The label and the hint are made first because the field is given both: one shows the typed
  // text, the other stands in for it.
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->textComponent = label;
  field->placeholder = hint->gameObject();
  field->onEndEdit.push_back([](const std::string& s) { Log::Infof("Level field: '{}'", s); });
}
}  // namespace

// Only adds objects and clears nothing, so a second call on the same world would build everything
// again.
void BuildRenderTestScene(World& world) {
  BuildWorld(world);
  BuildCameraCanvas(world);
  BuildOverlay(world);
}

}  // namespace tracetint
