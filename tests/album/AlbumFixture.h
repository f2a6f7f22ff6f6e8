#pragma once
// The album on a small screen-overlay canvas: the album manager with a page template of a 2 x 2
// grid and a slot template (picture, label), the page parent, the two page buttons, a page-turn
// area under the pages, a main camera, and a game controller to replay levels into. The record is
// prepared before the first step, when the album builds itself; picture files are written into the
// test's own storage folder.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../game/GameSandbox.h"
#include "../support/FakePartners.h"
#include "album/ButtonLevelImageGalley.h"
#include "album/FileLib.h"
#include "album/PageGalley.h"
#include "album/SaveImageLevelManager.h"
#include "data/DataStatusGame.h"
#include "engine/platform/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/SwipePage.h"
#include "ui/UIManager.h"

namespace album_test {

using engine::Object;

class AlbumFixture : public GameSandbox {
 protected:
  void SetUp() override {
    GameSandbox::SetUp();
    WriteResource("DataGame.asset.json", {{"dataFileName", "data.vxo"}});
    WriteCatalogue(12);
    h = std::make_unique<engine::testing::Harness>();
    engine::World& w = h->world();
    panels = w.CreateObject("Panels")->AddComponent<FakeGamePanels>();
    panels->Use();
    Object* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    game = w.CreateObject("GameManager")->AddComponent<GameManager>();
    canvas = w.CreateObject("Canvas", nullptr, true)->AddComponent<engine::Canvas>();

    swipe = Rect("SwipeArea", canvas->gameObject(), {0, 0}, {1080, 1920})->AddComponent<SwipePage>();
    swipe->scaleWhenClick = false;
    Object* albumParent = Rect("Album", canvas->gameObject(), {0, 0}, {900, 1500});
    albumParent->GetComponent<engine::Image>()->raycastTarget = false;
    Object* page = Rect("PageSample", albumParent, {0, 0}, {900, 1500}, false);
    page->GetComponent<engine::Image>()->raycastTarget = false;
    page->AddComponent<engine::CanvasGroup>();
    auto* pageComp = page->AddComponent<PageGalley>();
    Object* content = Rect("Content", page, {0, 0}, {10, 10});
    content->GetComponent<engine::Image>()->raycastTarget = false;
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    Object* slotObj = Rect("PictureSample", page, {0, 0}, {300, 500}, false);
    auto* slot = slotObj->AddComponent<ButtonLevelImageGalley>();
    Object* picture = Rect("Picture", slotObj, {0, 0}, {280, 480});
    slot->Picture = picture->GetComponent<engine::Image>();
    slot->Picture->raycastTarget = false;
    Object* noti = Rect("Noti", slotObj, {0, 0}, {280, 480});
    noti->GetComponent<engine::Image>()->raycastTarget = false;
    Object* label = h->world().CreateObject("Label", noti->transform(), true);
    label->AddComponent<engine::Text>();
    slot->Noti = noti;
    pageComp->ImageSample = slot;
    pageComp->Content = content->transform();

    Object* manager = w.CreateObject("AlbumManager", nullptr, true);
    manager->SetActive(false);  // the record is ready before it first activates
    album = manager->AddComponent<SaveImageLevelManager>();
    album->Content = grid;
    album->Contents = content->rectTransform();
    album->SizePage = albumParent->rectTransform();
    album->Album = albumParent->transform();
    album->PageSample = pageComp;
    album->LeftBtn = Rect("LeftBtn", canvas->gameObject(), {-300, -860}, {200, 200});
    album->RightBtn = Rect("RightBtn", canvas->gameObject(), {300, -860}, {200, 200});
  }
  void TearDown() override {
    h.reset();
    GameSandbox::TearDown();
  }

  // A rectangle with a picture and a pointer relay under parent.
  Object* Rect(const std::string& name, Object* parent, engine::Vec2 pos, engine::Vec2 size, bool active = true) {
    Object* o = h->world().CreateObject(name, parent->transform(), true);
    o->rectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(pos);
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::PointerEventRelay>();
    o->SetActive(active);
    return o;
  }

  LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
  // Levels 0 to levels - 1 completed; the catalogue grows to hold them, since the album makes
  // slots only for levels it has.
  void Played(int levels) {
    if (levels > 12) WriteCatalogue(levels);
    auto& played = Record().IDLevelHadPlayed();
    played.clear();
    for (int i = 0; i < levels; ++i) played.push_back(i);
  }
  // A small PNG of one colour, as the capture would store.
  static std::vector<uint8_t> Picture(uint8_t red, int w = 9, int h = 16) {
    engine::PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
      img.rgba[i] = red;
      img.rgba[i + 3] = 255;
    }
    return engine::Png::Encode(img);
  }
  void WritePicture(int id, const std::vector<uint8_t>& bytes) const {
    ASSERT_TRUE(FileLib::SaveFileOnDiskAsync("sample" + std::to_string(id), bytes));
  }
  // The album activates, builds and loads its first page.
  void Start() {
    album->gameObject()->SetActive(true);
    h->StepSeconds(0.2f);
  }
  // A page turn runs its fades to the end.
  void Turn(bool forward) {
    if (forward) album->NextPage();
    else album->PreviousPage();
    h->StepSeconds(0.8f);
  }

  // The centre of a canvas object in screen pixels.
  engine::Vec2 At(const engine::Component* c) const {
    engine::Vec3 p = canvas->ToPixels().MultiplyPoint(c->transform()->position());
    return {p.x, p.y};
  }
  ButtonLevelImageGalley* Slot(int i) const { return album->PictureInGalleys.at(size_t(i)).get(); }
  bool HasPicture(int i) const {
    ButtonLevelImageGalley* s = Slot(i);
    return s->Picture->sprite && !s->Noti->activeSelf();
  }
  std::string Label(int i) const { return Slot(i)->Noti->GetComponentInChildren<engine::Text>(true)->text; }
  std::vector<int> SlotsPerPage() const {
    std::vector<int> out;
    for (auto& p : album->PageGalleys) out.push_back(p->SlotCount());
    return out;
  }
  bool Shown(const engine::Ref<Object>& o) const { return o && o->activeSelf(); }

  std::unique_ptr<engine::testing::Harness> h;
  GameManager* game = nullptr;
  engine::Canvas* canvas = nullptr;
  SwipePage* swipe = nullptr;
  SaveImageLevelManager* album = nullptr;
  FakeGamePanels* panels = nullptr;
  // LoadLevelFromGalley closes the album first.
  int Replays() const { return int(std::count(panels->own.begin(), panels->own.end(), "CloseGalley")); }
};

}  // namespace album_test
